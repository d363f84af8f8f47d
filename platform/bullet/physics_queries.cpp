// The physics world's queries: rays against the bodies (the nearest hit or
// all of them) and the closest point of a collider to a point.
#include <algorithm>
#include <cfloat>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "platform/bullet/bullet_math.h"
#include "platform/bullet/physics_world_impl.h"

namespace host {

using bullet::ToBt;
using bullet::ToGlm;

namespace {

// Sorts p into one of seven regions of the triangle, testing corners and edges first and returning
// at the first match; only a point that projects inside the face reaches the end. d1 to d6 are the
// projections of p, measured from each corner, onto ab and ac, and the later tests reuse them.
glm::vec3 ClosestOnTriangle(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  glm::vec3 ab = b - a, ac = c - a, ap = p - a;
  float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  glm::vec3 bp = p - b;
  float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  // vc is the unscaled weight of corner c, so vc <= 0 puts p beyond edge ab. With a=(0,0,0),
  // b=(4,0,0), c=(0,4,0) and p=(1,-2,0): d1=4, d3=-12, vc=-128, and the fraction 4/16 gives
  // (1,0,0).
  float vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  glm::vec3 cp = p - c;
  float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  float va = d3 * d6 - d5 * d4;
  // d4 - d3 is the projection of p - b onto bc, and d5 - d6 that of p - c onto cb; both being
  // non-negative puts p between the two corners.
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
    return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  // Inside the face the three weights are scaled to sum to one; the weight of a is implied by
  // starting from a.
  float denom = 1.f / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

struct RayFilter {
  bool hitTriggers;
  // Bodies flagged as having no contact response pass only when the caller asked for triggers.
  bool Accept(const btCollisionObject* o) const {
    return hitTriggers || !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
  }
};

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
  ClosestRay(const btVector3& from, const btVector3& to, RayFilter f)
      : ClosestRayResultCallback(from, to), filter(f) {}
  // Filtering here, before the body's shape is tested, keeps a rejected trigger from becoming the
  // nearest hit and hiding a solid body behind it.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ClosestRayResultCallback::needsCollision(proxy) &&
           filter.Accept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    // For a convex child of a compound, the engine stores the child's index in m_triangleIndex. It
    // reports only hits nearer than the best so far, so the last index written belongs to the hit
    // that is kept.
    childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
  }
  RayFilter filter;
  int childIndex = -1;
};

struct AllRays : btCollisionWorld::AllHitsRayResultCallback {
  AllRays(const btVector3& from, const btVector3& to, RayFilter f)
      : AllHitsRayResultCallback(from, to), filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return AllHitsRayResultCallback::needsCollision(proxy) &&
           filter.Accept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    // Pushes one entry per reported hit, as the base class does for its own arrays, so
    // childIndices[i] matches m_collisionObjects[i]. A body can appear more than once, for
    // instance when the ray crosses two of its colliders.
    childIndices.push_back(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
    return AllHitsRayResultCallback::addSingleResult(r, normalInWorld);
  }
  RayFilter filter;
  std::vector<int> childIndices;
};

}  // namespace

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                           std::uint32_t layerMask, RayHit* hit, bool hitTriggers) const {
  // The negated comparison also turns away a NaN distance, and a near-zero direction could not be
  // normalised below.
  if (glm::length(direction) < 1e-9f || !(maxDistance > 0.f)) return false;
  // An infinite distance would make the end point non-finite, so the ray is capped at 1e5. The hit
  // distance must be worked out from this capped length, not from maxDistance.
  float length = std::min(maxDistance, 1e5f);
  btVector3 from = ToBt(origin), to = ToBt(origin + glm::normalize(direction) * length);
  ClosestRay cb(from, to, RayFilter{hitTriggers});
  // With every group bit set, the body's own mask passes if it has any bit at all, which leaves
  // layerMask to decide by the body's group.
  cb.m_collisionFilterGroup = -1;
  cb.m_collisionFilterMask = static_cast<int>(layerMask);
  impl_->world.rayTest(from, to, cb);
  // The user index is read as a body slot only when the object's user pointer is this world's
  // Impl.
  if (!cb.hasHit() || cb.m_collisionObject->getUserPointer() != impl_.get()) return false;
  if (hit) {
    std::uint32_t index = static_cast<std::uint32_t>(cb.m_collisionObject->getUserIndex());
    const BodyData& b = impl_->bodies.slots[index].value;
    hit->body = impl_->BodyHandle(index);
    hit->collider = impl_->ColliderOf(b, cb.childIndex);
    hit->userValue = b.def.userValue;
    hit->layer = b.def.layer;
    hit->point = ToGlm(cb.m_hitPointWorld);
    hit->normal = ToGlm(cb.m_hitNormalWorld.normalized());
    // The fraction runs from 0 at the origin to 1 at the ray's end: 0.25 on a 50-unit ray is 12.5.
    hit->distance = cb.m_closestHitFraction * length;
  }
  return true;
}

std::vector<RayHit> PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 direction,
                                             float maxDistance, std::uint32_t layerMask,
                                             bool hitTriggers) const {
  std::vector<RayHit> hits;
  if (glm::length(direction) < 1e-9f || !(maxDistance > 0.f)) return hits;
  float length = std::min(maxDistance, 1e5f);
  btVector3 from = ToBt(origin), to = ToBt(origin + glm::normalize(direction) * length);
  AllRays cb(from, to, RayFilter{hitTriggers});
  cb.m_collisionFilterGroup = -1;
  cb.m_collisionFilterMask = static_cast<int>(layerMask);
  impl_->world.rayTest(from, to, cb);
  for (int i = 0; i < cb.m_collisionObjects.size(); ++i) {
    const btCollisionObject* o = cb.m_collisionObjects[i];
    // Unlike Raycast, an object without this world's pointer is only skipped, and the remaining
    // hits still count.
    if (o->getUserPointer() != impl_.get()) continue;
    std::uint32_t index = static_cast<std::uint32_t>(o->getUserIndex());
    const BodyData& b = impl_->bodies.slots[index].value;
    RayHit h;
    h.body = impl_->BodyHandle(index);
    h.collider = impl_->ColliderOf(b, cb.childIndices[i]);
    h.userValue = b.def.userValue;
    h.layer = b.def.layer;
    h.point = ToGlm(cb.m_hitPointWorld[i]);
    h.normal = ToGlm(cb.m_hitNormalWorld[i].normalized());
    h.distance = cb.m_hitFractions[i] * length;
    hits.push_back(h);
  }
  // The engine reports hits in the order it visits the bodies, so nearest-first order has to be
  // made here.
  std::sort(hits.begin(), hits.end(), [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
  return hits;
}

namespace {

/// Closest point of a capsule, sphere or box in its own frame; `p` itself
/// when it is inside.
glm::vec3 ClosestOnPrimitive(const ColliderDef& c, glm::vec3 p) {
  switch (c.shape) {
    case ColliderShape::Box:
      return glm::clamp(p, -0.5f * c.size, 0.5f * c.size);
    case ColliderShape::Sphere: {
      float d = glm::length(p);
      // Returning p when it is inside also avoids dividing by zero at the centre.
      return d <= c.radius ? p : p * (c.radius / d);
    }
    case ColliderShape::Capsule: {
      int k = static_cast<int>(c.axis);
      // The height includes both caps, so the core segment is shorter by a radius at each end.
      // With height 2 and radius 0.5, half is 0.5; a point 3 up the axis clamps to 0.5 and lands
      // at 0.5 + 0.5 = 1. A height below two radii leaves a sphere.
      float half = std::max(0.f, 0.5f * c.height - c.radius);
      glm::vec3 core(0.f);
      core[k] = std::clamp(p[k], -half, half);
      glm::vec3 d = p - core;
      float length = glm::length(d);
      return length <= c.radius ? p : core + d * (c.radius / length);
    }
    default:
      return p;
  }
}

}  // namespace

glm::vec3 PhysicsWorld::ClosestPoint(ColliderId id, glm::vec3 point) const {
  const ColliderData* c = impl_->colliders.Get(id);
  // A stale id gives the point back, the same answer as for a point inside a solid collider.
  if (!c) return point;
  const BodyData& b = impl_->bodies.slots[c->body].value;
  // CurrentPose is the frame of the body, not of its centre of mass, so the collider's centre is
  // used without the shift that RebuildShape applies to the compound's children.
  btTransform world = impl_->CurrentPose(b) *
                      btTransform(ToBt(glm::normalize(c->def.rotation)), ToBt(c->def.center));
  switch (c->def.shape) {
    case ColliderShape::Box:
    case ColliderShape::Sphere:
    case ColliderShape::Capsule:
      // Exact: the engine's shapes carry a rounding margin that would cut
      // the corners of a box.
      return ToGlm(world * ToBt(ClosestOnPrimitive(c->def, ToGlm(world.invXform(ToBt(point))))));
    case ColliderShape::TriangleMesh: {
      glm::vec3 best = point;
      float bestDistance = FLT_MAX;
      // Tests each triangle in world space, so the cost grows with the mesh. A mesh has no inside
      // here: a point it encloses still gets a point on the surface.
      for (std::size_t t = 0; t + 2 < c->def.indices.size(); t += 3) {
        glm::vec3 v[3];
        for (int k = 0; k < 3; ++k) v[k] = ToGlm(world * ToBt(c->def.points[c->def.indices[t + k]]));
        glm::vec3 q = ClosestOnTriangle(point, v[0], v[1], v[2]);
        float d = glm::length(q - point);
        if (d < bestDistance) bestDistance = d, best = q;
      }
      return best;
    }
    case ColliderShape::ConvexHull:
      break;
  }
  btGjkEpaSolver2::sResults results;
  auto* convex = static_cast<const btConvexShape*>(c->shape.get());
  // The point is passed as a sphere of radius zero.
  btGjkEpaSolver2::SignedDistance(ToBt(point), 0, convex, world, results);
  // A point inside the hull is not separated from it and comes back unchanged, as with the
  // primitives.
  if (results.status != btGjkEpaSolver2::sResults::Separated) return point;
  // The witness lies on the hull grown by its margin; the hull's own
  // surface is one margin further in.
  return ToGlm(results.witnesses[0] - results.normal * convex->getMargin());
}

}  // namespace host
