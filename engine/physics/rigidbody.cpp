/*
 * Ties a component's settings to one body in the physics world, held as the handle body_. The
 * settings live in public fields: Definition() gathers them with the object's pose and layer when
 * a body is built, and each setter stores its field, then passes the value on if a body already
 * exists. Velocities, forces and impulses have no field to wait in, so those calls go through
 * Body(), which builds the body first. Enabling and disabling add the component to the scene and
 * take it out.
 */
#include "engine/physics/rigidbody.h"

#include "engine/physics/physics_scene.h"

namespace host {

// Null only when there is no current context, since a PhysicsScene makes its world when the
// context has none.
PhysicsWorld* Rigidbody::World() const {
  HostContext* context = HostContext::TryCurrent();
  return context ? &PhysicsScene::Of(*context).World() : nullptr;
}

BodyDef Rigidbody::Definition() const {
  BodyDef def;
  def.position = Object().Position();
  def.rotation = Object().Rotation();
  def.mass = mass;
  def.drag = drag;
  def.angularDrag = angularDrag;
  def.useGravity = useGravity;
  def.isKinematic = isKinematic;
  def.maxAngularVelocity = maxAngularVelocity;
  // The six freeze flags add up to at most 63, so they fit in eight bits; freezing all rotation is
  // 8 + 16 + 32 = 56.
  def.freeze = static_cast<std::uint8_t>(constraints);
  def.solverIterations = solverIterations;
  def.continuousCollision = collisionDetectionMode != CollisionDetectionMode::Discrete;
  def.layer = Object().Layer();
  return def;
}

// The result can still be null, for an inactive component or without a context, so callers have to
// test it.
BodyId Rigidbody::Body() {
  if (body_.IsNull() && IsActiveAndEnabled())
    if (HostContext* context = HostContext::TryCurrent()) PhysicsScene::Of(*context).BuildBody(*this);
  return body_;
}

// Reading never builds a body; until one exists the answer is zero.
glm::vec3 Rigidbody::Velocity() const {
  PhysicsWorld* w = World();
  return w && !body_.IsNull() ? w->Velocity(body_) : glm::vec3(0.f);
}
// Body() in the condition may build the body, which is why body_ is read only after it.
void Rigidbody::SetVelocity(const glm::vec3& velocity) {
  if (PhysicsWorld* w = World(); w && !Body().IsNull()) w->SetVelocity(body_, velocity);
}
glm::vec3 Rigidbody::AngularVelocity() const {
  PhysicsWorld* w = World();
  return w && !body_.IsNull() ? w->AngularVelocity(body_) : glm::vec3(0.f);
}
void Rigidbody::SetAngularVelocity(const glm::vec3& angularVelocity) {
  if (PhysicsWorld* w = World(); w && !Body().IsNull()) w->SetAngularVelocity(body_, angularVelocity);
}
void Rigidbody::AddForce(const glm::vec3& force) {
  if (PhysicsWorld* w = World(); w && !Body().IsNull()) w->AddForce(body_, force);
}
void Rigidbody::AddImpulse(const glm::vec3& impulse) {
  if (PhysicsWorld* w = World(); w && !Body().IsNull()) w->AddImpulse(body_, impulse);
}
// Without a body this falls back to the object's position, which takes no account of where its
// colliders sit.
glm::vec3 Rigidbody::WorldCenterOfMass() const {
  PhysicsWorld* w = World();
  return w && !body_.IsNull() ? w->CenterOfMass(body_) : Object().Position();
}

// No body is built here: a mass of 3.5 set before the first step waits in the field until
// Definition() reads it.
void Rigidbody::SetMass(float kg) {
  mass = kg;
  if (PhysicsWorld* w = World(); w && !body_.IsNull()) w->SetMass(body_, kg);
}
void Rigidbody::SetKinematic(bool kinematic) {
  isKinematic = kinematic;
  if (PhysicsWorld* w = World(); w && !body_.IsNull()) w->SetKinematic(body_, kinematic);
}
void Rigidbody::SetUseGravity(bool on) {
  useGravity = on;
  if (PhysicsWorld* w = World(); w && !body_.IsNull()) w->SetUseGravity(body_, on);
}
void Rigidbody::SetDrag(float rate) {
  drag = rate;
  if (PhysicsWorld* w = World(); w && !body_.IsNull()) w->SetDrag(body_, rate);
}
void Rigidbody::SetAngularDrag(float rate) {
  angularDrag = rate;
  if (PhysicsWorld* w = World(); w && !body_.IsNull()) w->SetAngularDrag(body_, rate);
}
void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
  maxAngularVelocity = radiansPerSecond;
  if (PhysicsWorld* w = World(); w && !body_.IsNull()) w->SetMaxAngularVelocity(body_, radiansPerSecond);
}
// The field keeps the whole int, but the body gets only its low eight bits.
void Rigidbody::SetConstraints(int freezeFlags) {
  constraints = freezeFlags;
  if (PhysicsWorld* w = World(); w && !body_.IsNull())
    w->SetFreeze(body_, static_cast<std::uint8_t>(freezeFlags));
}
void Rigidbody::SetSolverIterations(int iterations) {
  solverIterations = iterations;
  if (PhysicsWorld* w = World(); w && !body_.IsNull()) w->SetSolverIterations(body_, iterations);
}
void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
  collisionDetectionMode = mode;
  if (PhysicsWorld* w = World(); w && !body_.IsNull())
    w->SetContinuousCollision(body_, mode != CollisionDetectionMode::Discrete);
}

void Rigidbody::OnEnable() {
  if (HostContext* context = HostContext::TryCurrent()) PhysicsScene::Of(*context).Add(*this);
}
void Rigidbody::OnDisable() {
  if (HostContext* context = HostContext::TryCurrent()) PhysicsScene::Of(*context).RemoveBody(*this);
}
// A component disabled earlier and then destroyed reaches RemoveBody twice, so that call has to
// accept one already removed.
void Rigidbody::OnDestroy() { OnDisable(); }

// Values loaded through these names go straight into the fields, past the setters, so they count
// when the body is built.
void Rigidbody::Register(ComponentRegistry& registry) {
  registry.Register<Rigidbody>("Rigidbody")
      .Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity)
      .Field("constraints", &Rigidbody::constraints)
      .Field("solverIterations", &Rigidbody::solverIterations)
      .Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode);
}

}  // namespace host
