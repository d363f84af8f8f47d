#pragma once
// Everything a fighter moves and shows, behind one interface: the animated
// body (animator, rigid body, capsule), the puppet that follows it (jointed
// bones with their layers and drive), the look (renderer materials, trails,
// the stroke line) and the one ground query the skills need.
//
// The fighter code never reaches the physics, animation or render components
// itself; a rig adapts whatever the fighter model carries. The level's models
// are adapted by the active-ragdoll rig; tests build small rigs of their own.
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/humanoid.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"

namespace progression {
class UserData;
}

namespace drawfight {

/// One jointed bone of the puppet.
struct RigJoint {
  host::HumanBone bone = host::HumanBone::LastBone;  ///< the skeleton bone it follows
  host::Ref<host::SceneObject> object;               ///< the puppet bone's own object
  host::Ref<host::SceneObject> target;               ///< the animated body's matching bone
};

/// A motion trail of the model.
struct RigTrail {
  std::string name;  ///< its object's name ("Hand_L_Trail", "Foot_R_Trail", …)
};

class FighterRig {
 public:
  virtual ~FighterRig() = default;

  // ---- set-up ----
  /// Makes the puppet ready for a level (drive, projection, joint map).
  virtual void Initialize(const progression::UserData& user) = 0;
  /// The animated body's set-up of a level: the controller resource, no root
  /// motion, z position and every rotation frozen, linear drag 0.5, capsule
  /// radius 0.4 with the physics material resource.
  virtual void ConfigureBody(const std::string& controller, const std::string& physicsMaterial) = 0;

  // ---- the animated body ----
  /// The object that carries the animator and the body's rigid body.
  virtual host::SceneObject* AnimatorObject() const = 0;
  /// The animator, or null once the body is gone.
  virtual host::Animator* Animator() const = 0;
  /// The same animator as something routines can wait on.
  virtual host::Ref<host::AnimatedState> AnimatorState() const = 0;
  /// Switches the animator's object off and on: the animator returns to its
  /// initial state at its beginning (its speed is kept).
  virtual void RestartAnimator() = 0;

  /// Rigid-body position of the body, world units.
  virtual glm::vec3 BodyPosition() const = 0;
  /// Places the body's transform directly (no physics in between).
  virtual void PlaceBody(const glm::vec3& position) = 0;
  virtual void SetBodyRotation(const glm::quat& rotation) = 0;
  virtual bool IsKinematic() const = 0;
  virtual void SetKinematic(bool kinematic) = 0;
  /// Velocity of the body, units per second.
  virtual glm::vec3 Velocity() const = 0;
  virtual void SetVelocity(const glm::vec3& velocity) = 0;
  /// Sets the velocity of every rigid body under the animated body's object.
  virtual void SetAllBodyVelocities(const glm::vec3& velocity) = 0;
  /// Height of the body's capsule, world units (2.1 standing, 0.2 lying).
  /// The capsule keeps its lowest point, so lying down never sinks the body.
  virtual void SetCapsuleHeight(float height) = 0;

  /// True when a ray from `origin` along `direction` meets the ground layer
  /// within `length` world units.
  virtual bool GroundHit(const glm::vec3& origin, const glm::vec3& direction, float length) const = 0;
  /// How far the fighter's lowest puppet bone lies above the ground below
  /// its body (world units, negative inside it), or false when no ground
  /// lies within 20 units below.
  virtual bool Clearance(float& clearance) const {
    (void)clearance;
    return false;
  }

  // ---- the puppet ----
  /// The puppet's root object (the visible body).
  virtual host::SceneObject* PuppetObject() const = 0;
  /// Every jointed bone, in hierarchy order.
  virtual const std::vector<RigJoint>& Joints() const = 0;
  /// Moves one jointed bone (index into Joints) to a physics layer.
  virtual void SetJointLayer(size_t index, int layer) = 0;
  virtual int JointLayer(size_t index) const = 0;
  /// Drive of every joint: maximum force (N·m), spring; solver iterations of
  /// every jointed bone's body.
  virtual void SetRotationForce(float force) = 0;
  virtual void SetRotationSpring(float spring) = 0;
  virtual void SetSolverIterations(int iterations) = 0;
  /// Enables or disables the following component (a disabled one still
  /// places the hips; with spring 0 the puppet hangs limp).
  virtual void SetFollowEnabled(bool enabled) = 0;

  /// A contact between one of this fighter's bodies (`mine`) and `other`.
  using ContactHandler = std::function<void(host::SceneObject& mine, host::SceneObject& other)>;
  /// Handlers for solid contacts that begin on a puppet bone, and for trigger
  /// or solid contacts that begin on any body under the fighter's ragdoll
  /// object (the animated body included). Either may be empty.
  virtual void SetContactHandlers(ContactHandler puppetCollisionEnter, ContactHandler bodyContactEnter) = 0;
  /// The world point of `object`'s colliders nearest to `point`.
  virtual glm::vec3 ClosestPoint(host::SceneObject& object, const glm::vec3& point) const = 0;

  // ---- the look ----
  /// The material set of every renderer of the puppet, in the order found.
  virtual std::vector<std::vector<std::string>> RendererMaterials() const = 0;
  /// Gives renderer i the material set i (extra entries ignored).
  virtual void SetRendererMaterials(const std::vector<std::vector<std::string>>& sets) = 0;
  /// Every material of every renderer becomes `material`.
  virtual void ReplaceAllMaterials(const std::string& material) = 0;

  /// Every trail of the model (inactive ones included), in the order found.
  virtual const std::vector<RigTrail>& Trails() const = 0;
  virtual void SetTrailEmitting(size_t index, bool on) = 0;
  virtual bool TrailEmitting(size_t index) const = 0;
  /// Hides or shows a trail's object.
  virtual void SetTrailVisible(size_t index, bool visible) = 0;

  /// The fighter's stroke line: its points (world) and its material.
  virtual void SetLinePoints(const std::vector<glm::vec3>& points) = 0;
  virtual const std::vector<glm::vec3>& LinePoints() const = 0;
  virtual void SetLineMaterial(const std::string& material) = 0;

  /// Shows the animation's current pose at once: the animated body takes the
  /// pose of its animator's state now, and every puppet bone is placed on
  /// its animated bone. For a fighter made in the middle of a frame, after
  /// that frame's physics: otherwise it shows its model's T-pose until the
  /// next physics step. By default only the puppet is placed.
  virtual void PoseNow();

  // ---- helpers over the interface ----
  /// The body becomes dynamic. A body that was kinematic starts from rest:
  /// it was placed, not thrown, and the speed the physics derives from the
  /// last placements depends on the step length, which slow motion changes.
  void BecomeDynamic();
  /// The animated body's bone that the joint of `bone` follows, or null.
  host::SceneObject* BoneTarget(host::HumanBone bone) const;
  /// The puppet bone's object of `bone`, or null.
  host::SceneObject* BoneObject(host::HumanBone bone) const;
};

/// Builds the rig of a fighter object from the model under it; null when the
/// model carries none. Set by the program (the active-ragdoll rig) and by tests.
using FighterRigFactory = std::function<std::unique_ptr<FighterRig>(host::SceneObject& fighter)>;

}  // namespace drawfight
