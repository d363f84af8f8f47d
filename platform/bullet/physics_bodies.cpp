// The physics world's bodies: creating and destroying them, adding them to
// the engine's world and taking them out, their pose, speed, forces, mass,
// motion flags and layer.
#include <algorithm>
#include <cmath>

#include "platform/bullet/bullet_math.h"
#include "platform/bullet/physics_world_impl.h"
#include "platform/format.h"
#include "platform/log.h"

namespace host {

using bullet::ToBt;
using bullet::ToGlm;

btTransform PhysicsWorld::Impl::PoseTransform(glm::vec3 p, glm::quat q) {
  return btTransform(ToBt(glm::normalize(q)), ToBt(p));
}

// Bullet places a body by its centre of mass, callers by its pose. The offset b.com is in the
// body's own axes, so it is turned by q before being added to p: with p (1,0,0), com (0,1,0) and a
// quarter turn about z, the centre lands at (0,0,0).
btTransform PhysicsWorld::Impl::CenterTransform(const BodyData& b, glm::vec3 p, glm::quat q) const {
  return PoseTransform(p, q) * btTransform(btQuaternion::getIdentity(), b.com);
}

// SetPose writes only the motion state of a kinematic body, so its world transform lags behind
// until the next step. Reading the motion state here makes a new pose visible at once.
btTransform PhysicsWorld::Impl::CurrentCenter(const BodyData& b) const {
  if (b.body->isKinematicObject()) {
    btTransform t;
    b.motion->getWorldTransform(t);
    return t;
  }
  return b.body->getWorldTransform();
}

// Undoes CenterTransform. The offset carries no rotation of its own, so negating it is the whole
// inverse.
btTransform PhysicsWorld::Impl::CurrentPose(const BodyData& b) const {
  return CurrentCenter(b) * btTransform(btQuaternion::getIdentity(), -b.com);
}

// Does nothing for a body that is already in or is disabled, so callers need not check first.
// CreateBody and SetLayer keep the layer in range, which both the shift and the layerRows lookup
// rely on; layer 3 gives group 8.
void PhysicsWorld::Impl::AddToWorld(BodyData& b) {
  if (b.inWorld || !b.def.enabled) return;
  int group = 1 << b.def.layer;
  int mask = static_cast<int>(layerRows[b.def.layer]);
  world.addRigidBody(b.body.get(), group, mask);
  // Adding a body can hand it the world's gravity, so the zero has to be set after the add.
  if (!b.def.useGravity) b.body->setGravity(btVector3(0, 0, 0));
  b.inWorld = true;
}

// Leaves def.enabled alone, so SetLayer can take a body out and put it back with AddToWorld.
void PhysicsWorld::Impl::RemoveFromWorld(BodyData& b) {
  if (!b.inWorld) return;
  world.removeRigidBody(b.body.get());
  b.inWorld = false;
}

// Derives the whole motion state of the Bullet body from b.def. Setters change def first and then
// call this, so nothing set directly on the body for these properties survives.
void PhysicsWorld::Impl::ApplyMotionFlags(BodyData& b) {
  btRigidBody& rb = *b.body;
  // The old kind is cleared first; otherwise a body that stops being kinematic would keep the
  // flag.
  int flags = rb.getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  // Bullet calls the contact-added callback, which combines the materials, only for pairs where a
  // body carries this flag.
  flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  // Static wins when a definition asks for both static and kinematic.
  if (b.def.isStatic) flags |= btCollisionObject::CF_STATIC_OBJECT;
  else if (b.def.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  rb.setCollisionFlags(flags);
  if (!b.def.isStatic) rb.forceActivationState(DISABLE_DEACTIVATION);
  // Bullet scales speed by (1 - damping)^h, so a damping of 1 - e^-drag yields a decay of
  // e^(-drag*h) whatever the step length. Drag 1 becomes damping 0.632, and after half a second
  // 0.607 of the speed is left. Negative drag counts as none.
  rb.setDamping(1.f - std::exp(-std::max(0.f, b.def.drag)),
                1.f - std::exp(-std::max(0.f, b.def.angularDrag)));
  std::uint8_t f = b.def.freeze;
  // A factor of 0 cancels forces and impulses along that world axis. It does not stop speed the
  // body already has, which is why SetFreeze and the velocity setters multiply by the factors
  // themselves.
  rb.setLinearFactor(btVector3(f & FreezePositionX ? 0 : 1, f & FreezePositionY ? 0 : 1,
                               f & FreezePositionZ ? 0 : 1));
  rb.setAngularFactor(btVector3(f & FreezeRotationX ? 0 : 1, f & FreezeRotationY ? 0 : 1,
                                f & FreezeRotationZ ? 0 : 1));
  // The flag keeps the world from giving this body its gravity later, when the body is added or
  // the world's gravity changes.
  if (b.def.useGravity) rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
  else rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rb.setGravity(b.def.useGravity ? world.getGravity() : btVector3(0, 0, 0));
  ApplyContinuous(b);
}

// Takes a slot index rather than an id, because DestroyBody has already called Kill on the slot.
// Joints go first: their constraints refer to the Bullet body and must leave the world before it
// does.
void PhysicsWorld::Impl::DestroyBodyNow(std::uint32_t index) {
  BodyData& b = bodies.slots[index].value;
  // DestroyJointNow erases from b.joints, so the loop runs over a copy.
  std::vector<JointId> attached = b.joints;
  for (JointId j : attached) DestroyJointNow(j);
  RemoveFromWorld(b);
  for (ColliderId c : b.colliders) {
    colliders.Free(c.index);
  }
  bodies.Release(index);
}

// Refusals are logged and return a default id. Both checks come before Allocate, so a refused
// definition takes no slot.
BodyId PhysicsWorld::CreateBody(const BodyDef& def, const std::vector<ColliderDef>& colliders) {
  Impl& w = *impl_;
  if (def.layer < 0 || def.layer >= kPhysicsLayerCount) {
    Log::Error(Format("[PhysicsWorld.CreateBody] no layer {0}", def.layer));
    return {};
  }
  // Written as a negated comparison so that a NaN mass is refused too. Static and kinematic bodies
  // may have any mass.
  if (!def.isStatic && !def.isKinematic && !(def.mass > 0.f)) {
    Log::Error(Format("[PhysicsWorld.CreateBody] a dynamic body needs a mass above 0 (got {0})", def.mass));
    return {};
  }
  std::uint32_t index = w.bodies.Allocate();
  BodyData& b = w.bodies.slots[index].value;
  b.def = def;
  for (const ColliderDef& c : colliders) w.AttachCollider(index, c);
  w.RebuildShape(b);
  // ScanContacts uses the pointer to recognise this world's bodies and the index to find their
  // slots.
  b.body->setUserPointer(&w);
  b.body->setUserIndex(static_cast<int>(index));
  // A frozen axis has no speed either: the body starts still along it.
  b.body->setLinearVelocity(ToBt(def.velocity) * b.body->getLinearFactor());
  b.body->setAngularVelocity(ToBt(def.angularVelocity) * b.body->getAngularFactor());
  w.AddToWorld(b);
  return w.BodyHandle(index);
}

void PhysicsWorld::DestroyBody(BodyId id) {
  Impl& w = *impl_;
  if (!w.bodies.Get(id)) return;
  w.bodies.Kill(id.index);
  // While delivering is set, the teardown waits in the deferred queue, so slots and joints stay in
  // place for whoever is being called.
  if (w.delivering) w.deferred.push_back([&w, index = id.index] { w.DestroyBodyNow(index); });
  else w.DestroyBodyNow(id.index);
}

bool PhysicsWorld::IsValid(BodyId id) const { return impl_->bodies.Get(id) != nullptr; }

void PhysicsWorld::SetEnabled(BodyId id, bool enabled) {
  Impl& w = *impl_;
  BodyData* b = w.bodies.Get(id);
  if (!b || b->def.enabled == enabled) return;
  auto apply = [&w, id, enabled] {
    // The call may have waited in the queue, so the body is looked up again instead of keeping the
    // pointer.
    BodyData* body = w.bodies.Get(id);
    if (!body) return;
    // AddToWorld and RefreshJoint both read def.enabled, so it must change before they run. Joints
    // follow because each needs its bodies enabled.
    body->def.enabled = enabled;
    if (enabled) w.AddToWorld(*body);
    else w.RemoveFromWorld(*body);
    for (JointId j : body->joints)
      if (JointData* jd = w.joints.Get(j)) w.RefreshJoint(*jd);
  };
  if (w.delivering) w.deferred.push_back(apply);
  else apply();
}

bool PhysicsWorld::Enabled(BodyId id) const {
  const BodyData* b = impl_->bodies.Get(id);
  return b && b->def.enabled;
}

// Moves a kinematic body as a motion: only the target is stored, and Bullet derives its speed from
// the way covered in the next step, so it can push others. Other bodies are placed at once.
void PhysicsWorld::SetPose(BodyId id, glm::vec3 position, glm::quat rotation) {
  Impl& w = *impl_;
  BodyData* b = w.bodies.Get(id);
  if (!b) return;
  btTransform t = w.CenterTransform(*b, position, rotation);
  b->motion->setWorldTransform(t);
  if (b->def.isKinematic && !b->def.isStatic) return;  // the next step reads the motion state
  b->body->setWorldTransform(t);
  b->body->setInterpolationWorldTransform(t);
  // Refreshes the bounds now, so the broadphase does not hold the old place until the next step.
  if (b->inWorld) w.world.updateSingleAabb(b->body.get());
}

void PhysicsWorld::Teleport(BodyId id, glm::vec3 position, glm::quat rotation) {
  Impl& w = *impl_;
  BodyData* b = w.bodies.Get(id);
  if (!b) return;
  btTransform t = w.CenterTransform(*b, position, rotation);
  b->motion->setWorldTransform(t);
  b->body->setWorldTransform(t);
  // A kinematic body's speed comes from the move since its last pose: there is none.
  b->body->setInterpolationWorldTransform(t);
  if (b->inWorld) w.world.updateSingleAabb(b->body.get());
}

glm::vec3 PhysicsWorld::Position(BodyId id) const {
  const BodyData* b = impl_->bodies.Get(id);
  return b ? ToGlm(impl_->CurrentPose(*b).getOrigin()) : glm::vec3(0.f);
}
glm::quat PhysicsWorld::Rotation(BodyId id) const {
  const BodyData* b = impl_->bodies.Get(id);
  return b ? ToGlm(impl_->CurrentPose(*b).getRotation()) : glm::quat(1, 0, 0, 0);
}
glm::vec3 PhysicsWorld::CenterOfMass(BodyId id) const {
  const BodyData* b = impl_->bodies.Get(id);
  return b ? ToGlm(impl_->CurrentCenter(*b).getOrigin()) : glm::vec3(0.f);
}

void PhysicsWorld::SetVelocity(BodyId id, glm::vec3 v) {
  if (BodyData* b = impl_->bodies.Get(id))
    b->body->setLinearVelocity(ToBt(v) * b->body->getLinearFactor());
}
glm::vec3 PhysicsWorld::Velocity(BodyId id) const {
  const BodyData* b = impl_->bodies.Get(id);
  return b ? ToGlm(b->body->getLinearVelocity()) : glm::vec3(0.f);
}
void PhysicsWorld::SetAngularVelocity(BodyId id, glm::vec3 v) {
  if (BodyData* b = impl_->bodies.Get(id))
    b->body->setAngularVelocity(ToBt(v) * b->body->getAngularFactor());
}
glm::vec3 PhysicsWorld::AngularVelocity(BodyId id) const {
  const BodyData* b = impl_->bodies.Get(id);
  return b ? ToGlm(b->body->getAngularVelocity()) : glm::vec3(0.f);
}
// Forces add up until Bullet clears them after stepping, while an impulse changes the velocity at
// once. Both act through the centre of mass and so cause no spin.
void PhysicsWorld::AddForce(BodyId id, glm::vec3 f) {
  if (BodyData* b = impl_->bodies.Get(id)) b->body->applyCentralForce(ToBt(f));
}
void PhysicsWorld::AddImpulse(BodyId id, glm::vec3 impulse) {
  if (BodyData* b = impl_->bodies.Get(id)) b->body->applyCentralImpulse(ToBt(impulse));
}
void PhysicsWorld::AddTorque(BodyId id, glm::vec3 torque) {
  if (BodyData* b = impl_->bodies.Get(id)) b->body->applyTorque(ToBt(torque));
}

void PhysicsWorld::SetKinematic(BodyId id, bool kinematic) {
  Impl& w = *impl_;
  BodyData* b = w.bodies.Get(id);
  if (!b || b->def.isStatic || b->def.isKinematic == kinematic) return;
  // Must be read before the flags change, because CurrentCenter picks its source by the body's
  // kinematic flag.
  btTransform pose = w.CurrentPose(*b);
  b->def.isKinematic = kinematic;
  // Re-make mass and flags around the current pose.
  btTransform center = pose * btTransform(btQuaternion::getIdentity(), b->com);
  b->body->setWorldTransform(center);
  b->motion->setWorldTransform(center);
  w.RebuildShape(*b);
  // Bullet writes a dynamic body's motion state from the interpolation transform, so a stale one
  // would bring back an earlier pose.
  if (!kinematic) b->body->setInterpolationWorldTransform(center);
}
bool PhysicsWorld::Kinematic(BodyId id) const {
  const BodyData* b = impl_->bodies.Get(id);
  return b && b->def.isKinematic;
}
void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
  if (BodyData* b = impl_->bodies.Get(id)) {
    b->def.useGravity = useGravity;
    impl_->ApplyMotionFlags(*b);
  }
}
void PhysicsWorld::SetMass(BodyId id, float mass) {
  BodyData* b = impl_->bodies.Get(id);
  if (!b || !(mass > 0.f)) return;
  b->def.mass = mass;
  impl_->RebuildShape(*b);
}
float PhysicsWorld::Mass(BodyId id) const {
  const BodyData* b = impl_->bodies.Get(id);
  return b ? b->def.mass : 0.f;
}
void PhysicsWorld::SetDrag(BodyId id, float drag) {
  if (BodyData* b = impl_->bodies.Get(id)) {
    b->def.drag = drag;
    impl_->ApplyMotionFlags(*b);
  }
}
void PhysicsWorld::SetAngularDrag(BodyId id, float drag) {
  if (BodyData* b = impl_->bodies.Get(id)) {
    b->def.angularDrag = drag;
    impl_->ApplyMotionFlags(*b);
  }
}
// Only the definition is changed here; the Bullet body is not touched.
void PhysicsWorld::SetMaxAngularVelocity(BodyId id, float radiansPerSecond) {
  if (BodyData* b = impl_->bodies.Get(id)) b->def.maxAngularVelocity = std::max(0.f, radiansPerSecond);
}
float PhysicsWorld::MaxAngularVelocity(BodyId id) const {
  const BodyData* b = impl_->bodies.Get(id);
  return b ? b->def.maxAngularVelocity : 0.f;
}
void PhysicsWorld::SetFreeze(BodyId id, std::uint8_t flags) {
  if (BodyData* b = impl_->bodies.Get(id)) {
    b->def.freeze = flags;
    impl_->ApplyMotionFlags(*b);
    btRigidBody& rb = *b->body;
    // The factors were just updated by ApplyMotionFlags, so this removes the speed along newly
    // frozen axes. Without it the body would coast on along them.
    rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
    rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
  }
}
// Zero or less means no wish of its own. Each joint takes the larger count of its two bodies, so
// all attached joints are refreshed.
void PhysicsWorld::SetSolverIterations(BodyId id, int iterations) {
  BodyData* b = impl_->bodies.Get(id);
  if (!b) return;
  b->def.solverIterations = std::max(0, iterations);
  for (JointId j : b->joints)
    if (JointData* jd = impl_->joints.Get(j)) impl_->RefreshJoint(*jd);
}
int PhysicsWorld::SolverIterations(BodyId id) const {
  const BodyData* b = impl_->bodies.Get(id);
  return b ? b->def.solverIterations : 0;
}
void PhysicsWorld::SetContinuousCollision(BodyId id, bool enabled) {
  if (BodyData* b = impl_->bodies.Get(id)) {
    b->def.continuousCollision = enabled;
    impl_->ApplyContinuous(*b);
  }
}
void PhysicsWorld::SetLayer(BodyId id, int layer) {
  BodyData* b = impl_->bodies.Get(id);
  if (!b || b->def.layer == layer) return;
  if (layer < 0 || layer >= kPhysicsLayerCount) {
    Log::Error(Format("[PhysicsWorld.SetLayer] no layer {0}", layer));
    return;
  }
  // Bullet takes group and mask only when a body is added, so a body in the world is removed and
  // added again. One that was out stays out and uses the new layer later.
  bool wasIn = b->inWorld;
  impl_->RemoveFromWorld(*b);
  b->def.layer = layer;
  if (wasIn) impl_->AddToWorld(*b);
}
int PhysicsWorld::Layer(BodyId id) const {
  const BodyData* b = impl_->bodies.Get(id);
  return b ? b->def.layer : 0;
}
// A pair already in contact keeps reporting the value it copied when the contact began.
void PhysicsWorld::SetUserValue(BodyId id, std::uint64_t value) {
  if (BodyData* b = impl_->bodies.Get(id)) b->def.userValue = value;
}
std::uint64_t PhysicsWorld::UserValue(BodyId id) const {
  const BodyData* b = impl_->bodies.Get(id);
  return b ? b->def.userValue : 0;
}

}  // namespace host
