/*
 * Turns the animated bone's local rotation into a target rotation in the joint's own frame. Awake
 * records the starting local rotation and that frame, and Follow measures each later pose against
 * them, so a pose equal to the starting one gives the identity target. Follow and SetFeedForward
 * share the previous goal, from which the drive's angular velocity is derived.
 */
#include "ragdoll/ActiveRagdollJoint.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include <cmath>

#include "engine/core/context.h"
#include "platform/log.h"
#include "progression/user_data.h"

namespace drawfight {

namespace {

/// The rotation that looks along `forward` with `up` as its up direction
/// (+z forward, +y up).
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  // The directions need not be perpendicular, since y is rebuilt from z and x, but they must not
  // be zero or parallel: their cross product would have no direction to normalise.
  const glm::vec3 z = glm::normalize(forward);
  const glm::vec3 x = glm::normalize(glm::cross(up, z));
  const glm::vec3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

}  // namespace

void ActiveRagdollJoint::Awake() { TakeJointFrame(); }

void ActiveRagdollJoint::TakeJointFrame() {
  _startLocalRotation = Object().LocalRotation();
  const host::ConfigurableJoint* j = joint ? joint.Get() : Object().GetComponent<host::ConfigurableJoint>();
  if (!j) return;
  // Axis (1,0,0) with secondary axis (0,1,0) gives forward (0,0,1) and up (0,1,0), so the frame is
  // the identity.
  const glm::vec3 forward = glm::normalize(glm::cross(j->axis, j->secondaryAxis));
  const glm::vec3 up = glm::normalize(glm::cross(forward, j->axis));
  _worldToJointSpace = LookRotation(forward, up);
  _jointToWorldSpace = glm::inverse(_worldToJointSpace);
}

void ActiveRagdollJoint::Initialize(const progression::UserData& user) {
  host::ConfigurableJoint* j = joint.Get();
  if (!j) return;
  if (user.modelName == "Player_Athletic" && targetBone != host::HumanBone::Spine)
    j->SetAngularMotions(host::JointMotion::Free, host::JointMotion::Free, host::JointMotion::Free);
}

void ActiveRagdollJoint::Setup(host::ConfigurableJoint& newJoint, host::SceneObject& target) {
  joint = &newJoint;
  targetTransform = &target;
  newJoint.SetRotationDriveMode(host::RotationDriveMode::Slerp);
}

void ActiveRagdollJoint::PrepareSetup(const std::vector<host::HumanBone>& bones,
                                      const std::vector<host::SceneObject*>& transforms) {
  rigidbody = Object().GetComponent<host::Rigidbody>();
  collider = Object().GetComponent<host::Collider>();
  const host::SceneObject* target = targetTransform.Get();
  for (size_t i = 0; i < transforms.size() && i < bones.size(); ++i) {
    // The null check keeps an unset target from matching a null entry; it ends at the error
    // instead.
    if (target && transforms[i] == target) {
      targetBone = bones[i];
      return;
    }
  }
  host::Log::Error("[ActiveRagdollJoint.Initialize] " + Object().Name() + "の初期化に失敗しました");
}

void ActiveRagdollJoint::SetRotationSpring(float spring) {
  if (host::ConfigurableJoint* j = joint.Get()) {
    // The setter takes a whole drive, so the current one is copied and a single value changed.
    host::SlerpDrive drive = j->slerpDrive;
    drive.positionSpring = spring;
    j->SetSlerpDrive(drive);
  }
}

void ActiveRagdollJoint::SetRotationDamper(float damper) {
  if (host::ConfigurableJoint* j = joint.Get()) {
    host::SlerpDrive drive = j->slerpDrive;
    drive.positionDamper = damper;
    j->SetSlerpDrive(drive);
  }
}

void ActiveRagdollJoint::SetRotationForce(float force) {
  if (host::ConfigurableJoint* j = joint.Get()) {
    host::SlerpDrive drive = j->slerpDrive;
    drive.maximumForce = force;
    j->SetSlerpDrive(drive);
  }
}

void ActiveRagdollJoint::FixedUpdate() {
  host::HostContext* context = host::HostContext::TryCurrent();
  // Without a context the step is 0: the rotation is still re-aimed, but the fed velocity is zero.
  Follow(context ? context->time.fixedDeltaTime : 0.f);
}

void ActiveRagdollJoint::SetFeedForward(bool on) {
  feedForward = on;
  // Forgetting the old goal makes the next tick feed zero; otherwise the turn made while switched
  // off would be divided by a single tick.
  _hasPreviousGoal = false;
  if (!on)
    if (host::ConfigurableJoint* j = joint.Get()) j->SetTargetAngularVelocity(glm::vec3(0.f));
}

void ActiveRagdollJoint::Follow(float seconds) {
  host::ConfigurableJoint* j = joint.Get();
  const host::SceneObject* target = targetTransform.Get();
  if (!j || !target) return;
  // With identity start and frame, a target turned 30° about x gives -30° here and a goal of +30°
  // below. If the next goal is 33° after 0.02 s, the velocity is 0.052 / 0.02, about 2.6 rad/s.
  const glm::quat q = glm::inverse(target->LocalRotation()) * _startLocalRotation;
  const glm::quat targetRotation = _jointToWorldSpace * q * _worldToJointSpace;
  j->SetTargetRotation(targetRotation);
  if (feedForward) {
    // The drive's goal is the inverse of its target; its turn since the
    // last tick, on the connected side's joint axes, over the tick.
    const glm::quat goal = glm::inverse(targetRotation);
    glm::vec3 velocity(0.f);
    if (_hasPreviousGoal && seconds > 0.f) {
      glm::quat turn = goal * glm::inverse(_previousGoal);
      // A quaternion and its negative are the same rotation; a non-negative w picks the short way,
      // 10° back rather than 350° forward.
      if (turn.w < 0.f) turn = -turn;
      velocity = glm::axis(turn) * (glm::angle(turn) / seconds);
      if (!std::isfinite(velocity.x + velocity.y + velocity.z)) velocity = glm::vec3(0.f);
    }
    j->SetTargetAngularVelocity(velocity);
    _previousGoal = goal;
    _hasPreviousGoal = true;
  }
  if (targetBone == host::HumanBone::Hips) {
    // This is the world pose; the drives carry only local rotations, so the virtual body's travel
    // reaches the puppet here.
    Object().SetPosition(target->Position());
    Object().SetRotation(target->Rotation());
  }
}

void ActiveRagdollJoint::Register(host::ComponentRegistry& registry) {
  registry.Register<ActiveRagdollJoint>("ActiveRagdollJoint")
      .Field("joint", &ActiveRagdollJoint::joint)
      .Field("targetTransform", &ActiveRagdollJoint::targetTransform)
      .Field("rigidbody", &ActiveRagdollJoint::rigidbody)
      .Field("collider", &ActiveRagdollJoint::collider)
      .Field("targetBone", &ActiveRagdollJoint::targetBone)
      .Field("feedForward", &ActiveRagdollJoint::feedForward);
}

}  // namespace drawfight
