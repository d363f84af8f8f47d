#pragma once
// A fighter body for developer scenes until the prepared active-ragdoll
// models are in: the animated body is a capsule on a rigid body carrying the
// shipped animator "Skills/SkillAnimator"; the puppet is one body per jointed
// bone, steered onto its animated bone every physics step (so contacts between
// two puppets are real), and drawn as capsules along the skeleton, posed where
// the physics put the bones.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fighters/FighterRig.h"
#include "host/physics.h"

namespace app {

/// Resolves a physics body's user value to the rig and the object it belongs to.
class StandInRigRegistry {
 public:
  struct Entry {
    host::Ref<host::SceneObject> object;
    class StandInFighterRig* rig = nullptr;
  };
  std::uint64_t Add(host::SceneObject& object, StandInFighterRig& rig);
  const Entry* Find(std::uint64_t userValue) const;
  /// Forwards the world's enter events to the rigs' contact handlers.
  void Listen(host::PhysicsWorld& world);

 private:
  std::vector<Entry> _entries;
};

class StandInFighterRig : public drawfight::FighterRig {
 public:
  /// Builds the bodies under `fighter` (the animated body at the fighter's
  /// position); `colour` tints the puppet's look.
  StandInFighterRig(host::PhysicsWorld& world, StandInRigRegistry& registry, host::SceneObject& fighter,
                    bool isPlayer, glm::vec4 colour);
  ~StandInFighterRig() override;

  void Initialize(const progression::UserData&) override {}
  void ConfigureBody(const std::string& controller, const std::string& physicsMaterial) override;
  host::SceneObject* AnimatorObject() const override { return _body.Get(); }
  host::Animator* Animator() const override;
  host::Ref<host::AnimatedState> AnimatorState() const override;
  void RestartAnimator() override;
  glm::vec3 BodyPosition() const override { return _world->Position(_bodyId); }
  void PlaceBody(const glm::vec3& position) override;
  void SetBodyRotation(const glm::quat& rotation) override;
  bool IsKinematic() const override { return _world->Kinematic(_bodyId); }
  void SetKinematic(bool kinematic) override { _world->SetKinematic(_bodyId, kinematic); }
  glm::vec3 Velocity() const override { return _world->Velocity(_bodyId); }
  void SetVelocity(const glm::vec3& velocity) override { _world->SetVelocity(_bodyId, velocity); }
  void SetAllBodyVelocities(const glm::vec3& velocity) override { SetVelocity(velocity); }
  void SetCapsuleHeight(float) override {}
  bool GroundHit(const glm::vec3& origin, const glm::vec3& direction, float length) const override;
  host::SceneObject* PuppetObject() const override { return _puppet.Get(); }
  const std::vector<drawfight::RigJoint>& Joints() const override { return _joints; }
  void SetJointLayer(size_t index, int layer) override;
  int JointLayer(size_t index) const override { return _joints[index].object->Layer(); }
  void SetRotationForce(float) override {}
  void SetRotationSpring(float) override {}
  void SetSolverIterations(int) override {}
  void SetFollowEnabled(bool) override {}
  void SetContactHandlers(ContactHandler puppet, ContactHandler body) override;
  glm::vec3 ClosestPoint(host::SceneObject& object, const glm::vec3& point) const override;
  std::vector<std::vector<std::string>> RendererMaterials() const override { return {{"Fighter"}}; }
  void SetRendererMaterials(const std::vector<std::vector<std::string>>&) override { Tint(_colour); }
  void ReplaceAllMaterials(const std::string&) override { Tint({0.95f, 0.95f, 0.95f, 1.f}); }
  const std::vector<drawfight::RigTrail>& Trails() const override { return _trails; }
  void SetTrailEmitting(size_t index, bool on) override;
  bool TrailEmitting(size_t index) const override;
  void SetTrailVisible(size_t index, bool visible) override;
  void SetLinePoints(const std::vector<glm::vec3>& points) override;
  const std::vector<glm::vec3>& LinePoints() const override { return _line; }
  void SetLineMaterial(const std::string&) override {}

  /// Before a physics step of `step` seconds: a kinematic body takes its
  /// object's pose; every puppet bone is steered onto its animated bone.
  void PushPoses(float step);
  /// After the step: a dynamic body's pose goes to its object; the look
  /// follows the puppet bodies.
  void PullPoses();
  /// Advances the animator by `scaledSeconds` and poses the animated bones.
  void Animate(float scaledSeconds);
  /// Puts every puppet bone exactly on its animated bone (after the body was
  /// placed or turned by hand, before it has moved under physics).
  void SnapPuppet();

  /// Forwarded contacts (see StandInRigRegistry).
  ContactHandler puppetHandler, bodyHandler;
  bool IsPuppetBone(const host::SceneObject& object) const { return _boneBodies.count(&object) > 0; }

 private:
  struct Handle;
  void BuildLook(host::SceneObject& fighter);
  void Tint(glm::vec4 colour);

  host::PhysicsWorld* _world;
  host::BodyId _bodyId;
  host::Ref<host::SceneObject> _body;
  host::Ref<host::SceneObject> _puppet;
  host::Ref<host::SceneObject> _look;
  std::vector<host::Ref<host::SceneObject>> _virtualBones;  // by bone id
  std::vector<host::Ref<host::SceneObject>> _lookBones;     // by bone id
  std::unique_ptr<Handle> _animator;
  std::vector<drawfight::RigJoint> _joints;
  std::map<const host::SceneObject*, host::BodyId> _boneBodies;
  std::vector<drawfight::RigTrail> _trails;
  std::vector<host::Ref<host::SceneObject>> _trailObjects;  // parallel to _trails
  std::vector<glm::vec3> _line;
  host::Ref<host::SceneObject> _lineObject;
  glm::vec4 _colour;
};

}  // namespace app
