#pragma once
// A small stage for fighter tests: flat ground, a player and an enemy with
// bodies of their own (a capsule on a rigid body for the animated body, one
// kinematic sphere per puppet bone that sits on its animated bone), the
// shipped animator, and a frame step in the level's order: physics, the
// fighters' updates, their routine slots, the animators, the turning.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fighters/Enemy.h"
#include "fighters/FighterRig.h"
#include "fighters/GameRecords.h"
#include "fighters/Player.h"
#include "engine/core/context.h"
#include "platform/physics.h"

namespace drawfight::testing {

class FightFixture;

/// The animator as something routines wait on.
class AnimatorHandle : public host::AnimatedState {
 public:
  host::Animator animator;
  float StateNormalizedTime(int layer) const override {
    return animator.GetCurrentAnimatorStateInfo(layer).normalizedTime;
  }
  float StateLength(int layer) const override { return animator.GetCurrentAnimatorStateInfo(layer).length; }
};

class TestRig : public FighterRig {
 public:
  TestRig(FightFixture& fixture, host::SceneObject& fighter, bool isPlayer);
  ~TestRig() override;

  void Initialize(const progression::UserData&) override { initialized = true; }
  void ConfigureBody(const std::string& controller, const std::string& physicsMaterial) override;
  host::SceneObject* AnimatorObject() const override { return _body.Get(); }
  host::Animator* Animator() const override { return _body ? &_animator->animator : nullptr; }
  host::Ref<host::AnimatedState> AnimatorState() const override { return _animator.get(); }
  void RestartAnimator() override { _animator->animator.Rebind(); }
  glm::vec3 BodyPosition() const override;
  void PlaceBody(const glm::vec3& position) override;
  void SetBodyRotation(const glm::quat& rotation) override;
  bool IsKinematic() const override;
  void SetKinematic(bool kinematic) override;
  glm::vec3 Velocity() const override;
  void SetVelocity(const glm::vec3& velocity) override;
  void SetAllBodyVelocities(const glm::vec3& velocity) override { SetVelocity(velocity); }
  void SetCapsuleHeight(float height) override { capsuleHeight = height; }
  bool GroundHit(const glm::vec3& origin, const glm::vec3& direction, float length) const override;
  host::SceneObject* PuppetObject() const override { return _puppet.Get(); }
  const std::vector<RigJoint>& Joints() const override { return _joints; }
  void SetJointLayer(size_t index, int layer) override;
  int JointLayer(size_t index) const override;
  void SetRotationForce(float force) override { rotationForce = force; }
  void SetRotationSpring(float spring) override { rotationSpring = spring; }
  void SetSolverIterations(int iterations) override { solverIterations = iterations; }
  void SetFollowEnabled(bool enabled) override { followEnabled = enabled; }
  void SetContactHandlers(ContactHandler puppet, ContactHandler body) override {
    puppetHandler = std::move(puppet);
    bodyHandler = std::move(body);
  }
  glm::vec3 ClosestPoint(host::SceneObject& object, const glm::vec3& point) const override;
  std::vector<std::vector<std::string>> RendererMaterials() const override { return materials; }
  void SetRendererMaterials(const std::vector<std::vector<std::string>>& sets) override;
  void ReplaceAllMaterials(const std::string& material) override;
  const std::vector<RigTrail>& Trails() const override { return _trails; }
  void SetTrailEmitting(size_t index, bool on) override { trailOn[index] = on; }
  bool TrailEmitting(size_t index) const override { return trailOn[index]; }
  void SetTrailVisible(size_t index, bool visible) override { trailVisible[index] = visible; }
  void SetLinePoints(const std::vector<glm::vec3>& points) override { line = points; }
  const std::vector<glm::vec3>& LinePoints() const override { return line; }
  void SetLineMaterial(const std::string& material) override { lineMaterial = material; }

  /// A kinematic body takes its object's pose and the puppet bones are
  /// steered onto theirs within the coming step of `step` seconds.
  void PushPoses(float step);
  /// The dynamic body's pose goes to its object (after a physics step).
  void PullPoses();
  /// Advances the animator and poses the animated bones and the puppet.
  void Animate(float scaledSeconds);

  bool initialized = false;
  std::string controllerPath, physicsMaterialPath;
  float capsuleHeight = 2.1f;
  float rotationForce = 200.f, rotationSpring = 50000.f;
  int solverIterations = 8;
  bool followEnabled = true;
  std::vector<std::vector<std::string>> materials{{"Materials/Skin", "Materials/Cloth"}, {"Materials/Hair"}};
  std::vector<bool> trailOn, trailVisible;
  std::vector<glm::vec3> line;
  std::string lineMaterial;
  ContactHandler puppetHandler, bodyHandler;

  host::BodyId bodyId;
  std::map<host::SceneObject*, host::BodyId> boneBodies;

 private:
  FightFixture& _fixture;
  host::Ref<host::SceneObject> _body;
  host::Ref<host::SceneObject> _puppet;
  std::vector<host::Ref<host::SceneObject>> _virtualBones;  // by bone id
  std::unique_ptr<AnimatorHandle> _animator;
  std::vector<RigJoint> _joints;
  std::vector<RigTrail> _trails;
};

class FightFixture {
 public:
  /// Player at x = playerX facing +x, enemy at x = enemyX facing -x.
  explicit FightFixture(float playerX = -2.f, float enemyX = 2.f);
  ~FightFixture();

  /// One frame of 1/60 s real time at the current time scale.
  void Step();
  void Steps(int frames) {
    for (int i = 0; i < frames; ++i) Step();
  }
  /// Steps until `done` or `maxFrames` frames; the frames it took.
  template <typename Pred>
  int StepUntil(Pred done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return i;
      Step();
    }
    return maxFrames;
  }

  /// A skill trigger resource ("SkillTriggers/Run").
  SkillTrigger Trigger(const std::string& name);
  /// Starts the player's skill from a demonstration trigger, as the skill
  /// turn does after a release drawn from the trigger's limb.
  void StartPlayerSkill(const SkillTrigger& trigger);

  host::SceneObject* ObjectOf(std::uint64_t userValue) const;
  std::uint64_t Register(host::SceneObject& object, TestRig& rig);
  TestRig& PlayerRig() { return *static_cast<TestRig*>(player->rig.get()); }
  TestRig& EnemyRig() { return *static_cast<TestRig*>(enemy->rig.get()); }

  host::ScopedHostContext context;
  std::shared_ptr<host::PhysicsWorld> world;
  Data data;
  Player* player = nullptr;
  Enemy* enemy = nullptr;
  /// Contact events seen in the last frame (begin only).
  int contactsThisFrame = 0;
  /// Apply one pending hit per frame as the level does (damage routine,
  /// budget, the hit's slow motion); off leaves them in the lists.
  bool resolveHits = true;
  int acceptedHits = 0;
  /// Every hit applied so far, in order.
  std::vector<AttackData> accepted;
  util::RoutineSlot cameraEffect;

 private:
  void StepPhysics();
  void ResolveHits();
  struct Entry {
    host::Ref<host::SceneObject> object;
    TestRig* rig;
  };
  std::vector<Entry> _entries;
  float _backlog = 0.f;
};

}  // namespace drawfight::testing
