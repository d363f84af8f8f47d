#pragma once
// Stand-in fighter bodies until the active ragdoll is wired: each fighter
// gets an animated body (a capsule on a dynamic rigid body that stays on the
// plane z = 0, posed by the skill animator) and a puppet of one sphere per
// main bone, steered onto its animated bone every physics step so that real
// contacts between the fighters' bones happen. The stage's ground boxes
// become static bodies (a flat slab with its top at y = 0 when the stage has
// none). One PlainBodies component per level, on the level object, owns the
// world's contact listener and the grounds.
#include <map>
#include <memory>
#include <vector>

#include "fighters/FighterRig.h"
#include "frame/PlainLook.h"
#include "engine/anim/animation.h"
#include "platform/physics.h"
#include "engine/core/scene.h"

namespace drawfight {

class PlainFighterRig;

class PlainBodies : public host::Component {
 public:
  /// Half the width of the ground slab, world units (its top is y = 0).
  static constexpr float kGroundHalfWidth = 10.f;

  /// The bodies of the current level, or null.
  static PlainBodies* Current() { return current_.Get(); }
  /// The bodies of the level object above `fighter`, added to it when it has
  /// none yet; null when `fighter` is in no level.
  static PlainBodies* ForLevelOf(host::SceneObject& fighter);
  /// A rig for a fighter object of this level (the fighters' rig factory).
  std::unique_ptr<FighterRig> MakeRig(host::SceneObject& fighter);

  /// One physics step of `seconds`: puppets steered onto their bones, the
  /// world stepped, dynamic bodies' poses written back.
  void Simulate(float seconds);

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // The rigs register themselves.
  std::uint64_t Register(host::SceneObject& object, PlainFighterRig& rig);
  void Unregister(PlainFighterRig& rig);
  const std::shared_ptr<host::PhysicsWorld>& World() const { return world_; }
  /// The collider of a puppet bone or body object, if it is one of ours.
  std::optional<host::ColliderId> ColliderOf(const host::SceneObject& object) const;

 private:
  void OnContact(const host::ContactEvent& event);

  static inline host::Ref<PlainBodies> current_;
  std::shared_ptr<host::PhysicsWorld> world_;
  std::vector<host::BodyId> grounds_;
  struct Entry {
    host::Ref<host::SceneObject> object;
    PlainFighterRig* rig;
    host::BodyId body;
  };
  std::vector<Entry> entries_;
  std::vector<PlainFighterRig*> rigs_;
};

/// A fighter's bodies as PlainBodies makes them.
class PlainFighterRig final : public FighterRig {
 public:
  PlainFighterRig(PlainBodies& bodies, host::SceneObject& fighter, bool isPlayer);
  ~PlainFighterRig() override;

  void Initialize(const progression::UserData&) override {}
  void ConfigureBody(const std::string& controller, const std::string& physicsMaterial) override;
  host::SceneObject* AnimatorObject() const override { return body_.Get(); }
  host::Animator* Animator() const override;
  host::Ref<host::AnimatedState> AnimatorState() const override;
  void RestartAnimator() override;
  glm::vec3 BodyPosition() const override;
  void PlaceBody(const glm::vec3& position) override;
  void SetBodyRotation(const glm::quat& rotation) override;
  bool IsKinematic() const override;
  void SetKinematic(bool kinematic) override;
  glm::vec3 Velocity() const override;
  void SetVelocity(const glm::vec3& velocity) override;
  void SetAllBodyVelocities(const glm::vec3& velocity) override { SetVelocity(velocity); }
  void SetCapsuleHeight(float) override {}
  bool GroundHit(const glm::vec3& origin, const glm::vec3& direction, float length) const override;
  host::SceneObject* PuppetObject() const override { return puppet_.Get(); }
  const std::vector<RigJoint>& Joints() const override { return joints_; }
  void SetJointLayer(size_t index, int layer) override;
  int JointLayer(size_t index) const override;
  void SetRotationForce(float) override {}
  void SetRotationSpring(float) override {}
  void SetSolverIterations(int) override {}
  void SetFollowEnabled(bool enabled) override { follow_ = enabled; }
  void SetContactHandlers(ContactHandler puppet, ContactHandler body) override {
    puppetHandler = std::move(puppet);
    bodyHandler = std::move(body);
  }
  glm::vec3 ClosestPoint(host::SceneObject& object, const glm::vec3& point) const override;
  std::vector<std::vector<std::string>> RendererMaterials() const override { return materials_; }
  void SetRendererMaterials(const std::vector<std::vector<std::string>>& sets) override { materials_ = sets; }
  void ReplaceAllMaterials(const std::string& material) override;
  const std::vector<RigTrail>& Trails() const override { return trails_; }
  void SetTrailEmitting(size_t index, bool on) override { trailOn_[index] = on; }
  bool TrailEmitting(size_t index) const override { return trailOn_[index]; }
  void SetTrailVisible(size_t, bool) override {}
  void SetLinePoints(const std::vector<glm::vec3>& points) override { line_ = points; }
  const std::vector<glm::vec3>& LinePoints() const override { return line_; }
  void SetLineMaterial(const std::string&) override {}

  /// Before a step: kinematic body to its object, puppet bones steered.
  void PushPoses(float step);
  /// After a step: the dynamic body's pose to its object.
  void PullPoses();
  /// Advances the animator by scaled seconds and poses the bones.
  void Animate(float scaledSeconds);
  bool OwnsBone(const host::SceneObject& object) const;

  ContactHandler puppetHandler, bodyHandler;
  host::BodyId bodyId;
  std::map<const host::SceneObject*, host::BodyId> boneBodies;

 private:
  class AnimatorHandle;

  host::Ref<PlainBodies> bodies_;
  std::shared_ptr<host::PhysicsWorld> world_;
  host::Ref<host::SceneObject> fighter_;
  host::Ref<host::SceneObject> body_;
  host::Ref<host::SceneObject> puppet_;
  std::vector<host::Ref<host::SceneObject>> virtualBones_;
  std::unique_ptr<AnimatorHandle> animator_;
  std::vector<RigJoint> joints_;
  std::vector<host::BodyId> boneIds_;  // the puppet's bodies, in the order made
  std::vector<RigTrail> trails_;
  std::vector<bool> trailOn_;
  static inline const std::vector<std::vector<std::string>> kOwnMaterials{{"Materials/Fighter"}};
  std::vector<std::vector<std::string>> materials_ = kOwnMaterials;
  std::unique_ptr<PlainLook> look_;
  std::vector<glm::vec3> line_;
  bool follow_ = true;
};

}  // namespace drawfight
