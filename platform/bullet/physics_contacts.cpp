// The physics world's contacts: which pairs of bodies touch after a step
// (enter, stay, exit, with their points), the listeners they go to, and the
// friction and bounciness of a contact from both colliders' materials.
#include <algorithm>
#include <cfloat>

#include "platform/bullet/bullet_math.h"
#include "platform/bullet/physics_world_impl.h"

namespace host {

using bullet::ToBt;
using bullet::ToGlm;

namespace {

// When the two modes differ, the one with the higher enumerator value wins, so the order of
// CombineMode is part of the rule. Values 0.4 and 0.8 give 0.6 under Average and 0.32 under
// Multiply.
float Combine(float a, float b, CombineMode ma, CombineMode mb) {
  switch (std::max(ma, mb)) {
    case CombineMode::Average: return 0.5f * (a + b);
    case CombineMode::Minimum: return std::min(a, b);
    case CombineMode::Multiply: return a * b;
    case CombineMode::Maximum: return std::max(a, b);
  }
  return 0.5f * (a + b);
}

/// Per-pair friction and bounciness from both colliders' materials.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
  auto material = [](const btCollisionObjectWrapper* w) -> const PhysicsMaterial* {
    if (auto* m = static_cast<const PhysicsMaterial*>(w->getCollisionShape()->getUserPointer()))
      return m;
    // A triangle of a mesh: its parent's collider holds the material.
    const btCollisionShape* s = w->getCollisionObject()->getCollisionShape();
    if (s->isCompound()) {
      auto* compound = static_cast<const btCompoundShape*>(s);
      if (compound->getNumChildShapes() > 0)
        return static_cast<const PhysicsMaterial*>(compound->getChildShape(0)->getUserPointer());
    }
    return nullptr;
  };
  // Stands in where no material is found. It is static so that the pointers to it stay valid.
  static const PhysicsMaterial kDefault;
  const PhysicsMaterial* a = material(w0);
  const PhysicsMaterial* b = material(w1);
  if (!a) a = &kDefault;
  if (!b) b = &kDefault;
  cp.m_combinedFriction = Combine(a->friction, b->friction, a->frictionCombine, b->frictionCombine);
  cp.m_combinedRestitution =
      Combine(a->bounciness, b->bounciness, a->bounceCombine, b->bounceCombine);
  return true;
}

}  // namespace

namespace bullet {
// The callback is one global of Bullet's, shared by every world in the process.
void UseColliderMaterials() { gContactAddedCallback = CombineMaterials; }
}  // namespace bullet

// Compares this step's manifolds with the remembered pairs and appends enter, stay and exit events
// to contacts. Each call counts as one step, since seenStep is compared with stepCount, so it must
// run once per step.
void PhysicsWorld::Impl::ScanContacts() {
  BT_PROFILE("contact scan");
  ++stepCount;
  int n = dispatcher.getNumManifolds();
  for (int m = 0; m < n; ++m) {
    btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    int points = manifold->getNumContacts();
    const btCollisionObject* o0 = manifold->getBody0();
    const btCollisionObject* o1 = manifold->getBody1();
    // A user index names a slot only on bodies that CreateBody marked with this world.
    if (o0->getUserPointer() != this || o1->getUserPointer() != this) continue;
    std::uint32_t i0 = static_cast<std::uint32_t>(o0->getUserIndex());
    std::uint32_t i1 = static_cast<std::uint32_t>(o1->getUserIndex());
    // Bullet may list a pair in either order. Putting the lower slot first gives it one key, and
    // the generations keep a reused slot from continuing its predecessor's contact.
    bool swap = i0 > i1;
    if (swap) std::swap(i0, i1), std::swap(o0, o1);
    auto key = std::make_tuple(i0, bodies.slots[i0].generation, i1, bodies.slots[i1].generation);
    // Bullet keeps manifolds for pairs whose bounds overlap without touching; these have no
    // points.
    if (points == 0) continue;
    float nearest = FLT_MAX;
    int nearestPoint = 0;
    for (int p = 0; p < points; ++p) {
      float d = manifold->getContactPoint(p).getDistance();
      if (d < nearest) nearest = d, nearestPoint = p;
    }
    auto it = pairs.find(key);
    bool known = it != pairs.end();
    // Two thresholds stop a contact from flickering. With an enter distance of 0 and an exit
    // distance of 0.01, a gap of 0.005 starts no contact but keeps an existing one.
    if (!(known ? nearest <= def.exitDistance : nearest <= def.enterDistance)) continue;
    const BodyData& a = bodies.slots[i0].value;
    const BodyData& b = bodies.slots[i1].value;
    if (!known) {
      PairState s;
      // Everything an exit event needs is copied here, so it can still be built after a body has
      // been destroyed.
      s.a = BodyHandle(i0);
      s.b = BodyHandle(i1);
      const btManifoldPoint& cp = manifold->getContactPoint(nearestPoint);
      // m_index0 belongs to the manifold's first body, so after a swap the indices trade places as
      // well.
      s.colliderA = ColliderOf(a, swap ? cp.m_index1 : cp.m_index0);
      s.colliderB = ColliderOf(b, swap ? cp.m_index0 : cp.m_index1);
      s.userA = a.def.userValue;
      s.userB = b.def.userValue;
      s.layerA = a.def.layer;
      s.layerB = b.def.layer;
      s.trigger = a.trigger || b.trigger;
      it = pairs.emplace(key, s).first;
    }
    PairState& s = it->second;
    if (s.seenStep == stepCount) continue;  // a second manifold of the same pair
    s.seenStep = stepCount;
    ContactEvent e = MakeEvent(s, known ? (s.trigger ? ContactKind::TriggerStay : ContactKind::CollisionStay)
                                        : (s.trigger ? ContactKind::TriggerEnter : ContactKind::CollisionEnter));
    e.relativeVelocity = ToGlm(a.body->getLinearVelocity() - b.body->getLinearVelocity());
    // Reuses a buffer emptied by ClearContacts, whose capacity saves an allocation. Triggers
    // report no points and take none.
    if (!s.trigger && !sparePoints.empty()) {
      e.points = std::move(sparePoints.back());
      sparePoints.pop_back();
    }
    if (!s.trigger) {
      for (int p = 0; p < points; ++p) {
        const btManifoldPoint& cp = manifold->getContactPoint(p);
        if (cp.getDistance() > def.exitDistance) continue;
        ContactPoint out;
        out.point = ToGlm((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * btScalar(0.5));
        // Bullet's normal points from its second body to its first. Negating it after a swap keeps
        // it pointing from b to a.
        out.normal = ToGlm(swap ? -cp.m_normalWorldOnB : cp.m_normalWorldOnB);
        out.separation = cp.getDistance();
        out.impulse = cp.getAppliedImpulse();
        e.points.push_back(out);
      }
    }
    contacts.push_back(std::move(e));
  }
  for (auto it = pairs.begin(); it != pairs.end();) {
    // The engine drops the points of a resting contact now and then, for
    // a step: a pair whose bounds still touch ends only when it was
    // missing for two steps running.
    const PairState& p = it->second;
    // A pair last seen in step 10 is kept silently in step 11 if the bounds touch, and exits in
    // step 12 if still missing.
    const bool pointDropped = p.seenStep + 1 == stepCount && BoundsTouch(p.a, p.b);
    if (p.seenStep == stepCount || pointDropped) {
      ++it;
      continue;
    }
    contacts.push_back(MakeEvent(it->second, it->second.trigger ? ContactKind::TriggerExit
                                                                : ContactKind::CollisionExit));
    it = pairs.erase(it);
  }
}

// Moves the point buffers to sparePoints before dropping the events, so the next scan can take
// them.
void PhysicsWorld::Impl::ClearContacts() {
  for (ContactEvent& e : contacts)
    if (e.points.capacity() > 0) {
      e.points.clear();
      sparePoints.push_back(std::move(e.points));
    }
  contacts.clear();
}

// A body that is gone or out of the world never touches, so its pairs end without the extra step
// of grace. Growing one box by exitDistance is enough to allow that gap between the two.
bool PhysicsWorld::Impl::BoundsTouch(BodyId a, BodyId b) const {
  const BodyData* ba = bodies.Get(a);
  const BodyData* bb = bodies.Get(b);
  if (!ba || !bb || !ba->inWorld || !bb->inWorld) return false;
  btVector3 minA, maxA, minB, maxB;
  ba->body->getAabb(minA, maxA);
  bb->body->getAabb(minB, maxB);
  const btVector3 grow(def.exitDistance, def.exitDistance, def.exitDistance);
  return TestAabbAgainstAabb2(minA - grow, maxA + grow, minB, maxB);
}

// Reads nothing but the pair's stored state. Points and relative velocity keep their defaults, and
// ScanContacts fills them for enter and stay only.
ContactEvent PhysicsWorld::Impl::MakeEvent(const PairState& s, ContactKind kind) {
  ContactEvent e;
  e.kind = kind;
  e.bodyA = s.a;
  e.bodyB = s.b;
  e.colliderA = s.colliderA;
  e.colliderB = s.colliderB;
  e.userA = s.userA;
  e.userB = s.userB;
  e.layerA = s.layerA;
  e.layerB = s.layerB;
  return e;
}

void PhysicsWorld::SetContactListener(ContactListener listener) {
  impl_->contactListener = std::move(listener);
}
void PhysicsWorld::SetJointBreakListener(JointBreakListener listener) {
  impl_->breakListener = std::move(listener);
}
// Refers to the live list, which ScanContacts and ClearContacts change; copy what must last
// longer.
const std::vector<ContactEvent>& PhysicsWorld::LastContacts() const { return impl_->contacts; }
const std::vector<JointBreakEvent>& PhysicsWorld::LastJointBreaks() const { return impl_->breaks; }

}  // namespace host
