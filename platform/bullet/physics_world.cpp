// The physics world: stepping, auto simulation, gravity and collision layers.
// Bodies, shapes, joints, contacts and queries have files of their own.
#include <algorithm>
#include <cmath>

#include "platform/bullet/bullet_math.h"
#include "platform/bullet/physics_world_impl.h"
#include "platform/format.h"
#include "platform/log.h"

namespace host {

using bullet::ToBt;
using bullet::ToGlm;

PhysicsWorld::Impl::Impl(const PhysicsWorldDef& d) : def(d) {
  // Each layer starts out colliding with all layers.
  for (auto& row : layerRows) row = kAllLayers;
  world.setGravity(ToBt(def.gravity));
  world.getSolverInfo().m_numIterations = std::max(1, def.solverIterations);
  // Overlaps are always undone by moving the bodies apart, never by giving
  // them speed: the engine's speed for a shallow overlap grows as 1/step
  // and at the slow-motion step (0.001 s) a fighter standing 5 cm in the
  // ground would be thrown metres high.
  world.getSolverInfo().m_splitImpulse = true;
  // Overlap is a negative distance in the engine, so a threshold of 0 sends every overlap through
  // the split impulse; a negative one would leave shallow overlaps to the velocity solver.
  world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
  // Zero mass means zero inverse mass, so no impulse moves this body. fixedBody is only a raw
  // alias of it.
  fixedBodyStorage = std::make_unique<btRigidBody>(0, nullptr, nullptr);
  fixedBodyStorage->setMassProps(0, btVector3(0, 0, 0));
  fixedBody = fixedBodyStorage.get();
}

void PhysicsWorld::Impl::AfterStep(float h) {
  for (auto& slot : bodies.slots) {
    if (!slot.alive || !slot.value.inWorld) continue;
    btRigidBody& rb = *slot.value.body;
    float limit = slot.value.def.maxAngularVelocity;
    btVector3 w = rb.getAngularVelocity();
    // Scaling the whole vector keeps the spin axis: at limit 10, a speed of 25 is multiplied by
    // 0.4. FLT_MAX stands for no limit.
    if (limit < FLT_MAX && w.length2() > limit * limit) rb.setAngularVelocity(w * (limit / w.length()));
  }
  CheckJoints(h);
  ScanContacts();
}

// Listeners run while broken joints still exist; the joints are destroyed afterwards, and then the
// deferred work runs.
void PhysicsWorld::Impl::Deliver() {
  delivering = true;
  if (contactListener)
    for (const ContactEvent& e : contacts) contactListener(e);
  if (breakListener)
    for (const JointBreakEvent& e : breaks) breakListener(e);
  delivering = false;
  for (const JointBreakEvent& e : breaks) DestroyJointNow(e.joint);
  std::vector<std::function<void()>> work;
  // The swap empties the member before the work runs, so a callback that queues more does not
  // change the vector being looped over; the new entry waits for the next delivery.
  work.swap(deferred);
  for (auto& w : work) w();
}

// The engine fixes a body's collision group and mask when it is added, so a changed layer table
// takes effect only by adding the bodies again.
void PhysicsWorld::Impl::ReAddAll() {
  for (auto& slot : bodies.slots)
    if (slot.alive && slot.value.inWorld) {
      RemoveFromWorld(slot.value);
      AddToWorld(slot.value);
    }
}

PhysicsWorld::PhysicsWorld(const PhysicsWorldDef& def) : impl_(std::make_unique<Impl>(def)) {
  bullet::UseColliderMaterials();
}

// Joints go first because they refer to bodies. Bodies must then leave the world by hand: the
// pools are declared after the world in Impl and so are destroyed before it, which would leave it
// with dangling pointers.
PhysicsWorld::~PhysicsWorld() {
  for (std::uint32_t i = 0; i < impl_->joints.slots.size(); ++i)
    if (impl_->joints.slots[i].alive) impl_->DestroyJointNow(impl_->joints.HandleOf<JointId>(i));
  for (auto& slot : impl_->bodies.slots)
    if (slot.value.body) impl_->RemoveFromWorld(slot.value);
}

void PhysicsWorld::Step(float seconds) {
  Impl& w = *impl_;
  if (w.delivering) {
    Log::Error("[PhysicsWorld.Step] called from a contact listener; step after the handler returns");
    return;
  }
  // The negated comparison also catches NaN.
  if (!(seconds > 0.f) || !std::isfinite(seconds)) return;
  w.ClearContacts();
  w.breaks.clear();
  // Zero substeps makes the engine take one step of exactly this length instead of accumulating
  // time.
  w.world.stepSimulation(seconds, 0, seconds);
  w.AfterStep(seconds);
  w.Deliver();
}

void PhysicsWorld::SetAutoSimulation(bool enabled) {
  impl_->autoSimulation = enabled;
  // Dropping the leftover time keeps a switch back on from starting with old time.
  impl_->autoAccumulator = 0.f;
}
bool PhysicsWorld::AutoSimulation() const { return impl_->autoSimulation; }

int PhysicsWorld::AutoStep(float frameSeconds, float fixedStep) {
  Impl& w = *impl_;
  if (!w.autoSimulation || !(fixedStep > 0.f) || !(frameSeconds > 0.f)) return 0;
  w.autoAccumulator += frameSeconds;
  int steps = 0;
  while (w.autoAccumulator >= fixedStep && steps < w.def.maxAutoStepsPerFrame) {
    Step(fixedStep);
    w.autoAccumulator -= fixedStep;
    ++steps;
  }
  // At the step limit the backlog is cut to one step at most, so a long frame does not make the
  // following ones run at the limit too.
  if (steps == w.def.maxAutoStepsPerFrame) w.autoAccumulator = std::min(w.autoAccumulator, fixedStep);
  return steps;
}

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
  impl_->world.setGravity(ToBt(gravity));
  // The engine's world call hands gravity only to active bodies in the world; this loop also
  // reaches sleeping ones and those taken out.
  for (auto& slot : impl_->bodies.slots)
    if (slot.alive && slot.value.def.useGravity) slot.value.body->setGravity(ToBt(gravity));
}
glm::vec3 PhysicsWorld::Gravity() const { return ToGlm(impl_->world.getGravity()); }
void PhysicsWorld::SetSolverIterations(int iterations) {
  impl_->world.getSolverInfo().m_numIterations = std::max(1, iterations);
}

// --- layers -----------------------------------------------------------------

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || b < 0 || a >= kPhysicsLayerCount || b >= kPhysicsLayerCount) {
    Log::Error(Format("[PhysicsWorld.SetLayerCollision] no layer {0} or {1}", a, b));
    return;
  }
  auto& rows = impl_->layerRows;
  // Both rows change together, so the table stays symmetric and LayersCollide(a, b) equals
  // LayersCollide(b, a).
  if (collide) {
    rows[a] |= 1u << b;
    rows[b] |= 1u << a;
  } else {
    rows[a] &= ~(1u << b);
    rows[b] &= ~(1u << a);
  }
  impl_->ReAddAll();
}
bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (a < 0 || b < 0 || a >= kPhysicsLayerCount || b >= kPhysicsLayerCount) return false;
  return (impl_->layerRows[a] >> b) & 1u;
}
std::uint32_t PhysicsWorld::LayerCollisionMask(int layer) const {
  return layer >= 0 && layer < kPhysicsLayerCount ? impl_->layerRows[layer] : 0u;
}

int PhysicsWorld::BodyCount() const { return impl_->bodies.Count(); }
int PhysicsWorld::JointCount() const { return impl_->joints.Count(); }

}  // namespace host
