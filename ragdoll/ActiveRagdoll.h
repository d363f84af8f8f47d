#pragma once
// "ActiveRagdoll": a fighter's physical puppet (the ragdoll body, jointed
// bones driven towards the animation) and the animated virtual body it
// follows.
//
//   {"type": "ActiveRagdoll", "_ragdollBody": "Ragdoll", "_virtualBody": "VirtualBody",
//    "humanoid": "VirtualBody", "humanoidRigidbody": "VirtualBody",
//    "ragdollJoints": ["Ragdoll/Hips", "Ragdoll/Hips/Spine", ...]}
//
// A prepared model (tools/make_fighters) already holds both bodies, the joints
// with their targets and resolved bones; the game calls Initialize once per
// level and then changes the drive with the setters. CreateRagdoll and
// SetComponent are the authoring steps that prepare a model; they never run
// during play.
#include <map>
#include <vector>

#include "engine/anim/animator_component.h"
#include "engine/physics/configurable_joint.h"
#include "engine/anim/humanoid.h"
#include "engine/core/ref.h"
#include "engine/physics/rigidbody.h"
#include "engine/core/scene.h"
#include "records/LayerData.h"
#include "ragdoll/ActiveRagdollJoint.h"

namespace progression {
class UserData;
}

namespace drawfight {

class ActiveRagdoll : public host::Component {
 public:
  // ---- template fields ----
  host::Ref<host::SceneObject> _ragdollBody;   ///< the puppet's root
  host::Ref<host::SceneObject> _virtualBody;   ///< the animated body
  host::Ref<host::AnimatorComponent> humanoid; ///< the virtual body's animator
  host::Ref<host::Rigidbody> humanoidRigidbody;  ///< the virtual body's rigid body
  std::vector<host::Ref<ActiveRagdollJoint>> ragdollJoints;  ///< in hierarchy order

  /// The joint of each resolved bone, filled by Initialize.
  std::map<host::HumanBone, host::Ref<host::ConfigurableJoint>> joints;

  /// Makes the puppet ready for a level: per joint the model's change
  /// (ActiveRagdollJoint::Initialize), position-and-rotation projection,
  /// unlimited angular speed, continuous speculative collision, and the
  /// joint map; then the starting drive of the physics mode:
  /// "Auto": spring 1000, damper 0, force 200, virtual body's iterations
  /// unchanged; any other mode: 50000, 500, 200 and 8 iterations.
  void Initialize(const progression::UserData& user);
  /// The drive of every joint in ragdollJoints (one value each; the other
  /// two stay).
  void SetRotationSpring(float spring);
  void SetRotationDamper(float damper);
  void SetRotationForce(float force);
  /// Solver iterations of every jointed bone's body (not the virtual body's).
  void SetSolverIterations(int solverIterations);
  /// Feeds the animation's angular velocity to every joint's drive (see
  /// ActiveRagdollJoint::feedForward); off unless switched on.
  void SetFeedForward(bool on);
  /// The ragdoll bone whose joint has `bone`, or null when none has it.
  host::SceneObject* GetBoneTransform(host::HumanBone bone) const;
  host::SceneObject* ragdollBody() const { return _ragdollBody.Get(); }

  // ---- authoring ----
  /// Builds the virtual body as a copy of the ragdoll body's hierarchy
  /// (without its mesh subtrees), connects every configurable joint of the
  /// ragdoll body to the virtual bone at the same path, assigns the layers
  /// (`puppetLayer` below the ragdoll body, `humanoidLayer` below the
  /// virtual body) and gives the virtual body its rigid body, capsule and
  /// animator. Logs and stops when `_ragdollBody` is not set.
  void CreateRagdoll(int puppetLayer = LayerData::playerPuppet,
                     int humanoidLayer = LayerData::playerHumanoid);
  /// Connects the run-time fields: humanoid, humanoidRigidbody, ragdollJoints
  /// and every joint's bone (ActiveRagdollJoint::PrepareSetup).
  void SetComponent();

  static void Register(host::ComponentRegistry& registry);
};

/// Registers "ActiveRagdoll" and "ActiveRagdollJoint".
void RegisterRagdollComponents(host::ComponentRegistry& registry);

}  // namespace drawfight
