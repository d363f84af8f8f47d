// The physics world's joints: creating them between two bodies (or a body
// and the world), their drive, limits and projection, and breaking them when
// the force or torque they carry passes their limit.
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
constexpr float kDegToRad = kPi / 180.f;

}  // namespace

// The larger wish of the two bodies wins: 12 and 20 give 20. With no wish the result is -1, which
// tells Bullet to use the solver's own count.
int PhysicsWorld::Impl::JointIterations(const JointData& j) const {
  int n = 0;
  if (const BodyData* a = bodies.Get(j.def.body)) n = std::max(n, a->def.solverIterations);
  if (const BodyData* b = bodies.Get(j.def.connectedBody)) n = std::max(n, b->def.solverIterations);
  return n > 0 ? n : -1;
}

// Run this after a body's enabled flag or iteration count changes. A joint to the world has no
// second body to wait for.
void PhysicsWorld::Impl::RefreshJoint(JointData& j) {
  j.constraint->setOverrideNumSolverIterations(JointIterations(j));
  const BodyData* a = bodies.Get(j.def.body);
  const BodyData* b = j.def.connectedBody.IsNull() ? nullptr : bodies.Get(j.def.connectedBody);
  bool active = a && a->def.enabled && (j.def.connectedBody.IsNull() || (b && b->def.enabled));
  if (active && !j.inWorld) {
    // Bullet's second argument disables collision between the linked bodies, hence the negation.
    world.addConstraint(j.constraint.get(), !j.def.enableCollision);
    j.inWorld = true;
  } else if (!active && j.inWorld) {
    world.removeConstraint(j.constraint.get());
    j.inWorld = false;
  }
}

// Rewrites all constraint settings from the definition, turning degrees into radians (90 becomes
// 1.571). The twist limits keep their signs, while a swing limit is one size for both directions,
// so -30 means the same as 30.
void PhysicsWorld::Impl::ApplyJointSettings(JointData& j) {
  auto& s = j.constraint->settings;
  const JointDef& d = j.def;
  s.linear[0] = d.xMotion;
  s.linear[1] = d.yMotion;
  s.linear[2] = d.zMotion;
  s.angular[0] = d.angularXMotion;
  s.angular[1] = d.angularYMotion;
  s.angular[2] = d.angularZMotion;
  s.linearLimit = std::max(0.f, d.linearLimit);
  s.lowTwist = d.lowAngularXLimit * kDegToRad;
  s.highTwist = d.highAngularXLimit * kDegToRad;
  s.swingY = std::fabs(d.angularYLimit) * kDegToRad;
  s.swingZ = std::fabs(d.angularZLimit) * kDegToRad;
  s.drive = d.slerpDrive;
  // A zero quaternion cannot be normalised, so it counts as no rotation.
  glm::quat t = glm::length(d.targetRotation) > 0.f ? glm::normalize(d.targetRotation)
                                                     : glm::quat(1, 0, 0, 0);
  s.targetRotation = ToBt(t);
  s.targetAngularVelocity = ToBt(d.targetAngularVelocity);
}

void PhysicsWorld::Impl::DestroyJointNow(JointId id) {
  JointData* j = joints.Get(id);
  if (!j) return;
  // The world holds a plain pointer to the constraint, so it must let go before the slot is freed.
  if (j->inWorld) world.removeConstraint(j->constraint.get());
  // Either body may be absent, so each is looked up and skipped when not found.
  for (BodyId bid : {j->def.body, j->def.connectedBody})
    if (BodyData* b = bodies.Get(bid))
      b->joints.erase(std::remove(b->joints.begin(), b->joints.end(), id), b->joints.end());
  joints.Free(id.index);
}

// Runs on the results of a step: breaks overloaded joints, then projects those that drifted apart.
// Bullet's feedback is already divided by the step length, so h is not needed.
void PhysicsWorld::Impl::CheckJoints(float h) {
  (void)h;
  for (std::uint32_t i = 0; i < joints.slots.size(); ++i) {
    auto& slot = joints.slots[i];
    if (!slot.alive || !slot.value.inWorld) continue;
    JointData& j = slot.value;
    auto& c = *j.constraint;
    btVector3 force = j.feedback->m_appliedForceBodyA;
    btVector3 rA = c.AnchorA() - c.getRigidBodyA().getCenterOfMassPosition();
    // The feedback torque is taken about the centre of mass and so includes the force's leverage
    // at the anchor. A force of 10 along y at an arm of 0.5 along x accounts for 5 about z; only
    // the rest is torque the joint itself carries.
    btVector3 torque = j.feedback->m_appliedTorqueBodyA - rA.cross(force);
    float f = force.length(), t = torque.length();
    // FLT_MAX means unbreakable, and a load exactly at the limit still holds.
    if ((j.def.breakForce < FLT_MAX && f > j.def.breakForce) ||
        (j.def.breakTorque < FLT_MAX && t > j.def.breakTorque)) {
      JointBreakEvent e;
      e.joint.index = i;
      e.joint.generation = slot.generation;
      e.body = j.def.body;
      e.connectedBody = j.def.connectedBody;
      e.userValue = j.def.userValue;
      e.force = f;
      e.torque = t;
      breaks.push_back(e);
      // A broken joint leaves the world but keeps its slot, so its id can still be looked up until
      // it is destroyed.
      world.removeConstraint(&c);
      j.inWorld = false;
      continue;
    }
    if (j.def.projection) {
      btVector3 error = c.AnchorB() - c.AnchorA();
      btRigidBody& a = c.getRigidBodyA();
      if (error.length() > j.def.projectionDistance && !a.isStaticOrKinematicObject()) {
        btTransform t = a.getWorldTransform();
        // Body A is shifted by the whole gap so that the anchors meet; B, the rotation and the
        // speeds stay as they are. Joints later in the slots see A at its new place.
        t.setOrigin(t.getOrigin() + error);
        a.setWorldTransform(t);
        a.setInterpolationWorldTransform(t);
        a.getMotionState()->setWorldTransform(t);
      }
    }
  }
}

bool PhysicsWorld::IsValid(JointId id) const { return impl_->joints.Get(id) != nullptr; }

JointId PhysicsWorld::CreateJoint(const JointDef& def) {
  Impl& w = *impl_;
  BodyData* a = w.bodies.Get(def.body);
  BodyData* b = def.connectedBody.IsNull() ? nullptr : w.bodies.Get(def.connectedBody);
  if (!a || (!def.connectedBody.IsNull() && !b) || (b == a)) {
    Log::Error("[PhysicsWorld.CreateJoint] the joint needs a live body and a live other body (or none)");
    return {};
  }
  glm::vec3 x = def.axis, y = def.secondaryAxis;
  // The secondary axis only has to differ in direction from the first, since y is rebuilt at right
  // angles below. Axis (1,0,0) with secondary (1,1,0) gives z (0,0,1) and y (0,1,0). Parallel axes
  // give a zero z, which must be refused before normalising.
  glm::vec3 z = glm::cross(x, y);
  if (glm::length(x) < 1e-6f || glm::length(z) < 1e-6f) {
    Log::Error("[PhysicsWorld.CreateJoint] axis and secondary axis must be non-zero and not parallel");
    return {};
  }
  x = glm::normalize(x);
  z = glm::normalize(z);
  y = glm::cross(z, x);
  btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);  // columns x, y, z
  btTransform poseA = w.CurrentPose(*a);
  btTransform jointInPoseA(basis, ToBt(def.anchor));
  btTransform jointWorld = poseA * jointInPoseA;
  // Bullet measures constraint frames from the centre of mass, while the anchor is given in the
  // body's pose, so the centre's offset is taken off.
  btTransform frameA = btTransform(btQuaternion::getIdentity(), -a->com) * jointInPoseA;

  // Without a second body, the fixed body with an identity pose stands for the world, and the
  // connected anchor is then a world position.
  btRigidBody* rbB = b ? b->body.get() : w.fixedBody;
  btTransform poseB = b ? w.CurrentPose(*b) : btTransform::getIdentity();
  btTransform comB = b ? btTransform(btQuaternion::getIdentity(), b->com) : btTransform::getIdentity();
  btTransform frameBInPose = poseB.inverse() * jointWorld;  // same orientation as A's frame now
  JointDef stored = def;
  // A given anchor replaces only the position, so the anchors may start apart while the relative
  // rotation still starts at zero. A computed anchor is stored so that Joint reports the one in
  // use.
  if (!def.autoConfigureConnectedAnchor) frameBInPose.setOrigin(ToBt(def.connectedAnchor));
  else stored.connectedAnchor = ToGlm(frameBInPose.getOrigin());
  btTransform frameB = comB.inverse() * frameBInPose;

  std::uint32_t index = w.joints.Allocate();
  JointData& j = w.joints.slots[index].value;
  j.def = stored;
  j.constraint = std::make_unique<bullet::ConfigurableConstraint>(*a->body, *rbB, frameA, frameB);
  // The constraint only borrows the feedback; JointData owns it, and CheckJoints reads the loads
  // from it.
  j.feedback = std::make_unique<btJointFeedback>();
  j.constraint->setJointFeedback(j.feedback.get());
  w.ApplyJointSettings(j);
  JointId id;
  id.index = index;
  id.generation = w.joints.slots[index].generation;
  // Both bodies list the joint, so that destroying, enabling or retuning either one reaches it.
  a->joints.push_back(id);
  if (b) b->joints.push_back(id);
  w.RefreshJoint(j);
  return id;
}

void PhysicsWorld::DestroyJoint(JointId id) {
  Impl& w = *impl_;
  if (!w.joints.Get(id)) return;
  if (w.delivering) {
    // DestroyJointNow looks the id up again, as the joint may be gone by the time the queue runs.
    w.deferred.push_back([&w, id] { w.DestroyJointNow(id); });
    return;
  }
  w.DestroyJointNow(id);
}

JointDef PhysicsWorld::Joint(JointId id) const {
  const JointData* j = impl_->joints.Get(id);
  return j ? j->def : JointDef{};
}

void PhysicsWorld::SetDrive(JointId id, const JointDrive& drive) {
  if (JointData* j = impl_->joints.Get(id)) {
    j->def.slerpDrive = drive;
    // A drive needs no conversion, so it is copied straight across. A target rotation needs
    // normalising and goes through ApplyJointSettings.
    j->constraint->settings.drive = drive;
  }
}
JointDrive PhysicsWorld::Drive(JointId id) const {
  const JointData* j = impl_->joints.Get(id);
  return j ? j->def.slerpDrive : JointDrive{};
}
void PhysicsWorld::SetTargetRotation(JointId id, glm::quat target) {
  if (JointData* j = impl_->joints.Get(id)) {
    j->def.targetRotation = target;
    impl_->ApplyJointSettings(*j);
  }
}
void PhysicsWorld::SetTargetAngularVelocity(JointId id, glm::vec3 target) {
  if (JointData* j = impl_->joints.Get(id)) {
    j->def.targetAngularVelocity = target;
    j->constraint->settings.targetAngularVelocity = ToBt(target);
  }
}
void PhysicsWorld::SetAngularMotion(JointId id, JointMotion x, JointMotion y, JointMotion z) {
  if (JointData* j = impl_->joints.Get(id)) {
    j->def.angularXMotion = x;
    j->def.angularYMotion = y;
    j->def.angularZMotion = z;
    impl_->ApplyJointSettings(*j);
  }
}
void PhysicsWorld::SetProjection(JointId id, bool enabled) {
  // CheckJoints reads this from the definition, as it does the break limits, so the constraint
  // needs no update.
  if (JointData* j = impl_->joints.Get(id)) j->def.projection = enabled;
}
void PhysicsWorld::SetBreakForce(JointId id, float force, float torque) {
  if (JointData* j = impl_->joints.Get(id)) {
    j->def.breakForce = force;
    j->def.breakTorque = torque;
  }
}

}  // namespace host
