/*
 * Carries a joint's settings from the component's fields to the physics world. The fields are the
 * lasting record: Definition() reads them when the scene builds the joint or builds it again, so a
 * setter called before the joint exists still counts. Each setter writes its field first and then,
 * if the joint is in the world, passes the change on. Enabling and disabling only list the joint
 * with the physics scene or take it out; the scene makes it once the bodies it joins exist.
 */
#include "engine/physics/configurable_joint.h"

#include "engine/physics/physics_scene.h"
#include "engine/physics/rigidbody.h"

namespace host {

void SlerpDrive::Describe(FieldList<SlerpDrive>& fields) {
  fields.Field("positionSpring", &SlerpDrive::positionSpring)
      .Field("positionDamper", &SlerpDrive::positionDamper)
      .Field("maximumForce", &SlerpDrive::maximumForce);
}

// Null only when no host context is current. With one, the scene creates a missing world, so the
// setters still have to check that id_ is valid.
PhysicsWorld* ConfigurableJoint::World() const {
  HostContext* context = HostContext::TryCurrent();
  return context ? &PhysicsScene::Of(*context).World() : nullptr;
}

// slerpDrive keeps its values in both modes and only this translation hides them, so switching to
// XYAndZ and back to Slerp brings the same spring back.
JointDrive ConfigurableJoint::Drive() const {
  JointDrive drive;
  if (rotationDriveMode != RotationDriveMode::Slerp) return drive;  // undriven
  drive.positionSpring = slerpDrive.positionSpring;
  drive.positionDamper = slerpDrive.positionDamper;
  drive.maximumForce = slerpDrive.maximumForce;
  return drive;
}

// The caller resolves both bodies first and fills in the user value afterwards; a null `connected`
// joins the body to the world.
JointDef ConfigurableJoint::Definition(BodyId body, BodyId connected) const {
  JointDef def;
  def.body = body;
  def.connectedBody = connected;
  def.anchor = anchor;
  def.axis = axis;
  def.secondaryAxis = secondaryAxis;
  def.xMotion = xMotion;
  def.yMotion = yMotion;
  def.zMotion = zMotion;
  def.angularXMotion = angularXMotion;
  def.angularYMotion = angularYMotion;
  def.angularZMotion = angularZMotion;
  def.linearLimit = linearLimit;
  def.lowAngularXLimit = lowAngularXLimit;
  def.highAngularXLimit = highAngularXLimit;
  def.angularYLimit = angularYLimit;
  def.angularZLimit = angularZLimit;
  def.projection = projectionMode == JointProjectionMode::PositionAndRotation;
  def.projectionDistance = projectionDistance;
  def.breakForce = breakForce;
  def.breakTorque = breakTorque;
  // Goes through Drive() and not straight to slerpDrive, so that a joint made in XYAndZ mode
  // starts undriven whatever its spring is.
  def.slerpDrive = Drive();
  def.targetRotation = targetRotation;
  def.targetAngularVelocity = targetAngularVelocity;
  def.enableCollision = enableCollision;
  return def;
}

// Under XYAndZ the new spring is stored, but the world is sent the undriven default until the mode
// becomes Slerp.
void ConfigurableJoint::SetSlerpDrive(const SlerpDrive& drive) {
  slerpDrive = drive;
  if (PhysicsWorld* w = World(); w && w->IsValid(id_)) w->SetDrive(id_, Drive());
}
void ConfigurableJoint::SetTargetRotation(const glm::quat& target) {
  targetRotation = target;
  if (PhysicsWorld* w = World(); w && w->IsValid(id_)) w->SetTargetRotation(id_, target);
}
void ConfigurableJoint::SetTargetAngularVelocity(const glm::vec3& target) {
  targetAngularVelocity = target;
  if (PhysicsWorld* w = World(); w && w->IsValid(id_)) w->SetTargetAngularVelocity(id_, target);
}
// Only the motions are sent. The angular limits have no setter here, so a limit field changed on a
// live joint is read when Definition() next runs.
void ConfigurableJoint::SetAngularMotions(JointMotion x, JointMotion y, JointMotion z) {
  angularXMotion = x;
  angularYMotion = y;
  angularZMotion = z;
  if (PhysicsWorld* w = World(); w && w->IsValid(id_)) w->SetAngularMotion(id_, x, y, z);
}
void ConfigurableJoint::SetProjectionMode(JointProjectionMode mode) {
  projectionMode = mode;
  if (PhysicsWorld* w = World(); w && w->IsValid(id_))
    w->SetProjection(id_, mode == JointProjectionMode::PositionAndRotation);
}
// The world is sent a whole drive, not a mode: with a spring of 500, Slerp sends 500 and XYAndZ
// sends a default JointDrive.
void ConfigurableJoint::SetRotationDriveMode(RotationDriveMode mode) {
  rotationDriveMode = mode;
  if (PhysicsWorld* w = World(); w && w->IsValid(id_)) w->SetDrive(id_, Drive());
}
// Raising the limits does not bring back a joint that already broke: its id is null and broken_
// keeps the scene from building it.
void ConfigurableJoint::SetBreakForce(float force, float torque) {
  breakForce = force;
  breakTorque = torque;
  if (PhysicsWorld* w = World(); w && w->IsValid(id_)) w->SetBreakForce(id_, force, torque);
}

// broken_ is not reset here, so a broken joint that is disabled and enabled is listed again but
// stays unbuilt.
void ConfigurableJoint::OnEnable() {
  if (HostContext* context = HostContext::TryCurrent()) PhysicsScene::Of(*context).Add(*this);
}
void ConfigurableJoint::OnDisable() {
  if (HostContext* context = HostContext::TryCurrent()) PhysicsScene::Of(*context).RemoveJoint(*this);
}
void ConfigurableJoint::OnDestroy() { OnDisable(); }

// Binds the template keys to the members; id_ and broken_ are run-time state and stay out. A new
// setting needs an entry here to be read from a template, and a line in Definition() to reach the
// world.
void ConfigurableJoint::Register(ComponentRegistry& registry) {
  registry.Register<ConfigurableJoint>("ConfigurableJoint")
      .Field("connectedBody", &ConfigurableJoint::connectedBody)
      .Field("anchor", &ConfigurableJoint::anchor)
      .Field("axis", &ConfigurableJoint::axis)
      .Field("secondaryAxis", &ConfigurableJoint::secondaryAxis)
      .Field("xMotion", &ConfigurableJoint::xMotion)
      .Field("yMotion", &ConfigurableJoint::yMotion)
      .Field("zMotion", &ConfigurableJoint::zMotion)
      .Field("angularXMotion", &ConfigurableJoint::angularXMotion)
      .Field("angularYMotion", &ConfigurableJoint::angularYMotion)
      .Field("angularZMotion", &ConfigurableJoint::angularZMotion)
      .Field("linearLimit", &ConfigurableJoint::linearLimit)
      .Field("lowAngularXLimit", &ConfigurableJoint::lowAngularXLimit)
      .Field("highAngularXLimit", &ConfigurableJoint::highAngularXLimit)
      .Field("angularYLimit", &ConfigurableJoint::angularYLimit)
      .Field("angularZLimit", &ConfigurableJoint::angularZLimit)
      .Field("projectionMode", &ConfigurableJoint::projectionMode)
      .Field("projectionDistance", &ConfigurableJoint::projectionDistance)
      .Field("breakForce", &ConfigurableJoint::breakForce)
      .Field("breakTorque", &ConfigurableJoint::breakTorque)
      .Field("rotationDriveMode", &ConfigurableJoint::rotationDriveMode)
      .Field("slerpDrive", &ConfigurableJoint::slerpDrive)
      .Field("targetRotation", &ConfigurableJoint::targetRotation)
      .Field("targetAngularVelocity", &ConfigurableJoint::targetAngularVelocity)
      .Field("enableCollision", &ConfigurableJoint::enableCollision);
}

}  // namespace host
