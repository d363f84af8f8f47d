#pragma once
// "ActiveRagdollJoint": one jointed bone of a fighter's puppet. Every fixed
// physics tick it re-aims its joint's rotation drive at the local rotation
// of the animated bone it follows (`targetTransform`, a bone of the virtual
// body); the hips bone is instead placed exactly on its target.
//
//   {"type": "ActiveRagdollJoint", "joint": "", "targetTransform": "VirtualBody/Hips",
//    "targetBone": 0, "feedForward": false}
//
// Its joint frame is taken when the component is created, from the joint's
// axis and secondary axis; the follow runs whether or not the puppet's
// ActiveRagdoll component is enabled.
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/configurable_joint.h"
#include "engine/anim/humanoid.h"
#include "engine/core/ref.h"
#include "engine/physics/rigidbody.h"
#include "engine/core/scene.h"

namespace progression {
class UserData;
}

namespace drawfight {

class ActiveRagdollJoint : public host::Component {
 public:
  // ---- template fields ----
  host::Ref<host::ConfigurableJoint> joint;   ///< this bone's joint
  host::Ref<host::SceneObject> targetTransform;  ///< the virtual body's bone it follows
  host::Ref<host::Rigidbody> rigidbody;       ///< this bone's body
  host::Ref<host::Collider> collider;         ///< this bone's collider
  /// Which skeleton bone this is; LastBone ("none") until resolved.
  host::HumanBone targetBone = host::HumanBone::LastBone;
  /// Also feeds the animated bone's angular velocity to the drive's damper
  /// (less lag behind fast moves). Off by default: the drive then aims at
  /// the rotation only.
  bool feedForward = false;

  /// The per-model change at level start: with the model "Player_Athletic"
  /// every joint but the spine's turns freely about all three axes.
  void Initialize(const progression::UserData& user);
  /// Stores the joint and the followed bone and switches the joint to the
  /// slerp drive.
  void Setup(host::ConfigurableJoint& joint, host::SceneObject& target);
  /// Resolves `rigidbody`, `collider` and `targetBone`: the bone is the id
  /// beside the first of `transforms` that is `targetTransform`. Without a
  /// match it logs an error and keeps LastBone.
  void PrepareSetup(const std::vector<host::HumanBone>& bones,
                    const std::vector<host::SceneObject*>& transforms);

  /// One value of the slerp drive; the other two stay as they are.
  void SetRotationSpring(float spring);   ///< N·m per radian
  void SetRotationDamper(float damper);   ///< N·m per rad/s
  void SetRotationForce(float force);     ///< N·m; FLT_MAX: no limit

  /// Re-aims the drive (and places the hips); the fixed hook calls it with
  /// the fixed step, scaled seconds (the feed-forward's time base).
  void Follow(float seconds);
  /// Switches the feed-forward; switched off, the target velocity is zero.
  void SetFeedForward(bool on);

  const glm::quat& StartLocalRotation() const { return _startLocalRotation; }
  const glm::quat& WorldToJointSpace() const { return _worldToJointSpace; }

  void Awake() override;
  void FixedUpdate() override;

  static void Register(host::ComponentRegistry& registry);

 private:
  void TakeJointFrame();

  glm::quat _startLocalRotation{1.f, 0.f, 0.f, 0.f};
  glm::quat _worldToJointSpace{1.f, 0.f, 0.f, 0.f};
  glm::quat _jointToWorldSpace{1.f, 0.f, 0.f, 0.f};
  glm::quat _previousGoal{1.f, 0.f, 0.f, 0.f};  ///< the drive's goal at the last follow
  bool _hasPreviousGoal = false;
};

}  // namespace drawfight
