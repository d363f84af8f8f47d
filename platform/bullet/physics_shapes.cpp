// The physics world's colliders: making the engine's shape for each kind,
// attaching colliders to a body, and the body's compound shape, centre of
// mass, inertia and tunnelling guard built from them.
#include <algorithm>
#include <cmath>

#include "platform/bullet/bullet_math.h"
#include "platform/bullet/physics_world_impl.h"
#include "platform/format.h"
#include "platform/log.h"

namespace host {

using bullet::ToBt;
using bullet::ToGlm;

namespace {

constexpr float kPi = 3.14159265358979f;

// Serves as a weight for sharing out the body's mass and placing its centre, so ratios between
// colliders matter more than exact volumes.
float ShapeVolume(const ColliderDef& def) {
  switch (def.shape) {
    case ColliderShape::Capsule: {
      // The height spans the caps: height 2 and radius 0.5 leave a cylinder of length 1, and the
      // volume is about 0.785 + 0.524 = 1.309.
      float r = def.radius, len = std::max(0.f, def.height - 2 * r);
      return kPi * r * r * len + 4.f / 3.f * kPi * r * r * r;
    }
    case ColliderShape::Sphere:
      return 4.f / 3.f * kPi * def.radius * def.radius * def.radius;
    case ColliderShape::Box:
      return def.size.x * def.size.y * def.size.z;
    case ColliderShape::ConvexHull: {
      if (def.points.empty()) return 0.f;
      glm::vec3 lo = def.points[0], hi = def.points[0];
      // A hull counts as the box around its points, measured in its own frame, which is at least
      // as large as the hull itself.
      for (auto p : def.points) lo = glm::min(lo, p), hi = glm::max(hi, p);
      glm::vec3 e = hi - lo;
      return e.x * e.y * e.z;
    }
    case ColliderShape::TriangleMesh:
      // A mesh takes no mass while another collider of the body has volume.
      return 0.f;
  }
  return 0.f;
}

/// Smallest half-extent: the scale at which a body can tunnel.
float ShapeThickness(const ColliderDef& def) {
  switch (def.shape) {
    case ColliderShape::Capsule:
    case ColliderShape::Sphere:
      return def.radius;
    case ColliderShape::Box:
      return 0.5f * std::min(def.size.x, std::min(def.size.y, def.size.z));
    // Hulls and meshes use a fixed thickness instead of being measured.
    default:
      return 0.1f;
  }
}

}  // namespace

// The thinnest live collider sets the guard for the whole body, since it is the first that could
// pass through something in one step.
void PhysicsWorld::Impl::ApplyContinuous(BodyData& b) {
  float thickness = 0.f;
  for (ColliderId c : b.colliders)
    if (const ColliderData* cd = colliders.Get(c)) {
      float t = ShapeThickness(cd->def);
      // Zero stands for "none seen yet", so the first collider sets the value and later ones can
      // only lower it.
      thickness = thickness == 0.f ? t : std::min(thickness, t);
    }
  if (b.def.continuousCollision && thickness > 0.f) {
    // The sweep starts once a step moves the body further than the threshold. A sphere of radius
    // 0.5 with a box 0.4 thick gives thickness 0.2, so threshold 0.1 and swept radius 0.16, which
    // stays inside the thinnest part.
    b.body->setCcdMotionThreshold(thickness * 0.5f);
    b.body->setCcdSweptSphereRadius(thickness * 0.8f);
  } else {
    // A zero threshold turns the engine's sweep off.
    b.body->setCcdMotionThreshold(0);
  }
}

// Works in two passes: the first finds the volume-weighted centre, the second places each child
// relative to it and sums the inertia about it. The engine body sits at the centre of mass, while
// callers see the body's own frame.
void PhysicsWorld::Impl::RebuildShape(BodyData& b) {
  // The pose must be read before b.com changes, because the engine body stands at pose * com with
  // the old value.
  btTransform pose = b.body ? CurrentPose(b) : PoseTransform(b.def.position, b.def.rotation);
  std::vector<ColliderData*> list;
  // Children are added in the order of b.colliders. ColliderOf depends on child i being
  // b.colliders[i], which holds while every handle in the list is live.
  for (ColliderId c : b.colliders)
    if (ColliderData* cd = colliders.Get(c)) list.push_back(cd);
  float totalVolume = 0.f;
  glm::vec3 com(0.f);
  for (ColliderData* cd : list) {
    float v = ShapeVolume(cd->def);
    totalVolume += v;
    // A box of volume 1 at x = 0 and one of volume 3 at x = 2 put the centre at 6 / 4 = 1.5.
    com += v * cd->def.center;
  }
  com = totalVolume > 0.f ? com / totalVolume : glm::vec3(0.f);
  // A static body does not turn about its mass, so its engine transform stays at the body's own
  // origin.
  if (b.def.isStatic) com = glm::vec3(0.f);
  b.com = ToBt(com);

  b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(list.size()));
  btMatrix3x3 inertia(0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (ColliderData* cd : list) {
    btTransform local(ToBt(glm::normalize(cd->def.rotation)), ToBt(cd->def.center - com));
    b.compound->addChildShape(local, cd->shape.get());
    // Volumes 1 and 3 split a mass of 8 into 2 and 6. When no collider has volume, as with meshes
    // alone, the mass is split equally.
    float share = totalVolume > 0.f ? ShapeVolume(cd->def) / totalVolume
                                    : 1.f / static_cast<float>(list.size());
    float m = b.def.mass * share;
    btVector3 diag(0, 0, 0);
    // Bullet's triangle mesh shapes do not support computing inertia, so a mesh leaves diag at
    // zero.
    if (cd->def.shape != ColliderShape::TriangleMesh) cd->shape->calculateLocalInertia(m, diag);
    btMatrix3x3 r = local.getBasis();
    // Turns the child's diagonal inertia from its own axes into the body's: R * D * R^T.
    btMatrix3x3 child = r.scaled(diag) * r.transpose();
    btVector3 d = local.getOrigin();
    // Parallel axis theorem, |d|^2 * I - d * d^T, for a child away from the centre of mass. With m
    // = 2 and d = (0, 3, 0) it adds 18 about x and z and nothing about y.
    btMatrix3x3 shift(d.dot(d) - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(),
                      d.dot(d) - d.y() * d.y(), -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(),
                      d.dot(d) - d.z() * d.z());
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) inertia[i][j] += child[i][j] + m * shift[i][j];
  }
  // The engine body takes its inertia as three diagonal values, so only these entries are passed
  // on.
  btVector3 localInertia(inertia[0][0], inertia[1][1], inertia[2][2]);
  if (list.empty()) {
    // Two fifths of mass times radius squared: a mass of 10 gives 1 on each axis.
    btScalar s = btScalar(0.4) * b.def.mass * btScalar(0.25);  // a 0.5-radius ball
    localInertia = btVector3(s, s, s);
  }
  btCollisionShape* shape = b.compound.get();
  // Without colliders the body gets an empty shape. BodyData owns it because the engine body keeps
  // only a raw pointer.
  if (list.empty()) {
    if (!b.empty) b.empty = std::make_unique<btEmptyShape>();
    shape = b.empty.get();
  }
  bool movable = !b.def.isStatic && !b.def.isKinematic;
  // The engine treats zero mass as immovable, so a movable body with mass 0 is raised to 1e-6 to
  // stay dynamic.
  btScalar mass = movable ? btScalar(std::max(b.def.mass, 1e-6f)) : btScalar(0);
  btTransform center = pose * btTransform(btQuaternion::getIdentity(), b.com);
  if (!b.body) {
    b.motion = std::make_unique<btDefaultMotionState>(center);
    btRigidBody::btRigidBodyConstructionInfo info(mass, b.motion.get(), shape,
                                                  movable ? localInertia : btVector3(0, 0, 0));
    b.body = std::make_unique<btRigidBody>(info);
  } else {
    bool wasIn = b.inWorld;
    // The world holds bounds and contact pairs made for the old shape, so the body leaves it for
    // the change and returns only if it was there before.
    RemoveFromWorld(b);
    b.body->setCollisionShape(shape);
    b.body->setMassProps(mass, movable ? localInertia : btVector3(0, 0, 0));
    // All three transforms move to the new centre together; one left behind would still describe
    // the old centre of mass.
    b.body->setWorldTransform(center);
    b.body->setInterpolationWorldTransform(center);
    b.motion->setWorldTransform(center);
    if (wasIn) AddToWorld(b);
  }
  // setMassProps changes only the local inertia; the world-space tensor has to be recomputed from
  // it and the orientation.
  b.body->updateInertiaTensor();
  ApplyMotionFlags(b);
}

// Builds the shape and whatever storage it points into. On false the collider may be half built,
// and the caller has to discard it, as AttachCollider does by freeing the slot.
bool PhysicsWorld::Impl::MakeShape(ColliderData& c) {
  const ColliderDef& d = c.def;
  switch (d.shape) {
    case ColliderShape::Capsule: {
      // The engine's capsule takes the length between the cap centres, not the full height.
      float len = std::max(0.f, d.height - 2 * d.radius);
      if (d.axis == Axis::X) c.shape = std::make_unique<btCapsuleShapeX>(d.radius, len);
      else if (d.axis == Axis::Z) c.shape = std::make_unique<btCapsuleShapeZ>(d.radius, len);
      else c.shape = std::make_unique<btCapsuleShape>(d.radius, len);
      break;
    }
    case ColliderShape::Sphere:
      c.shape = std::make_unique<btSphereShape>(d.radius);
      break;
    case ColliderShape::Box:
      c.shape = std::make_unique<btBoxShape>(ToBt(d.size * 0.5f));
      break;
    case ColliderShape::ConvexHull: {
      // Fewer than four points cannot enclose a volume.
      if (d.points.size() < 4) return false;
      auto hull = std::make_unique<btConvexHullShape>();
      // The false puts off the bounds update, so recalcLocalAabb does it once instead of after
      // each point.
      for (auto p : d.points) hull->addPoint(ToBt(p), false);
      hull->recalcLocalAabb();
      c.shape = std::move(hull);
      break;
    }
    case ColliderShape::TriangleMesh: {
      if (d.points.empty() || d.indices.size() < 3 || d.indices.size() % 3 != 0) return false;
      // The indices are checked first because the tree build below reads vertices through them.
      for (auto i : d.indices)
        if (i >= d.points.size()) return false;
      // The engine's vertex array keeps pointers to these buffers and does not copy them. They
      // must not be resized while the shape exists.
      for (auto p : d.points) c.meshVertices.insert(c.meshVertices.end(), {p.x, p.y, p.z});
      for (auto i : d.indices) c.meshIndices.push_back(static_cast<int>(i));
      c.meshArray = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(c.meshIndices.size() / 3), c.meshIndices.data(), 3 * sizeof(int),
          static_cast<int>(d.points.size()), c.meshVertices.data(), 3 * sizeof(btScalar));
      c.shape = std::make_unique<btBvhTriangleMeshShape>(c.meshArray.get(), true);
      break;
    }
  }
  if (d.shape == ColliderShape::Capsule || d.shape == ColliderShape::Sphere)
    if (!(d.radius > 0.f)) return false;
  c.material = std::make_unique<PhysicsMaterial>(d.material);
  c.shape->setUserPointer(c.material.get());
  return true;
}

// Adds the collider to the body's list without touching the engine body, so RebuildShape has to
// follow, as in AddCollider. bodyIndex is used unchecked and must be a live slot.
ColliderId PhysicsWorld::Impl::AttachCollider(std::uint32_t bodyIndex, const ColliderDef& def) {
  BodyData& b = bodies.slots[bodyIndex].value;
  if (def.shape == ColliderShape::TriangleMesh && !b.def.isStatic && !b.def.isKinematic) {
    Log::Error("[PhysicsWorld.AddCollider] a triangle mesh needs a static or kinematic body");
    return {};
  }
  std::uint32_t index = colliders.Allocate();
  ColliderData& c = colliders.slots[index].value;
  c.body = bodyIndex;
  c.def = def;
  if (!MakeShape(c)) {
    Log::Error(Format("[PhysicsWorld.AddCollider] bad collider (shape {0})",
                      static_cast<int>(def.shape)));
    colliders.Free(index);
    return {};
  }
  // The first collider decides whether the body is a trigger; a later one that disagrees is still
  // attached, with a warning.
  if (!b.triggerDecided) {
    b.trigger = def.isTrigger;
    b.triggerDecided = true;
  } else if (b.trigger != def.isTrigger) {
    Log::Warning("[PhysicsWorld.AddCollider] a body's colliders are all triggers or all solid; "
                 "this one follows the body");
  }
  ColliderId id = colliders.HandleOf<ColliderId>(index);
  b.colliders.push_back(id);
  return id;
}

ColliderId PhysicsWorld::Impl::ColliderOf(const BodyData& b, int childIndex) const {
  // With a single collider the index is ignored, because for a triangle mesh the engine's ray
  // result can carry a triangle number there. With several, an index out of range falls back to
  // the first collider.
  if (b.colliders.size() == 1) return b.colliders[0];
  if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < b.colliders.size())
    return b.colliders[childIndex];
  return b.colliders.empty() ? ColliderId{} : b.colliders[0];
}

bool PhysicsWorld::IsValid(ColliderId id) const { return impl_->colliders.Get(id) != nullptr; }

ColliderId PhysicsWorld::AddCollider(BodyId id, const ColliderDef& def) {
  Impl& w = *impl_;
  BodyData* b = w.bodies.Get(id);
  if (!b) return {};
  ColliderId c = w.AttachCollider(id.index, def);
  if (!c.IsNull()) w.RebuildShape(*b);
  return c;
}

std::vector<ColliderId> PhysicsWorld::Colliders(BodyId id) const {
  const BodyData* b = impl_->bodies.Get(id);
  return b ? b->colliders : std::vector<ColliderId>{};
}

BodyId PhysicsWorld::ColliderBody(ColliderId id) const {
  const ColliderData* c = impl_->colliders.Get(id);
  return c ? impl_->BodyHandle(c->body) : BodyId{};
}

}  // namespace host
