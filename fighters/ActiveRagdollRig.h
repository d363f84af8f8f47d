/*
 * Declares the adapter that gives fighter code one interface to a model's animated body, puppet,
 * trails and stroke line. It keeps references to objects that live in the scene, next to plain
 * lists that it owns itself. Callers read the sizes and names from Joints() and Trails() and then
 * pass an index back to the setters. The two bodies have separate calls: velocity and placing act
 * on the animated one, rotation force and solver iterations on the ragdoll that drives the puppet.
 */
#pragma once
// The fighter rig of a prepared fighter model (Players/…, Enemies/…): the
// model's ActiveRagdoll, its virtual body (animator, rigid body, capsule) and
// puppet (jointed bones, renderers, limb trails), adapted to FighterRig, plus
// the fighter's stroke line. Install it as the fighters' rig factory with
// ActiveRagdollRig::Factory().
#include <memory>
#include <string>
#include <vector>

#include "fighters/FighterRig.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "ragdoll/ActiveRagdoll.h"

namespace drawfight {

class ActiveRagdollRig : public FighterRig {
 public:
  /// The rig of the model under `fighter`, or null when none carries an
  /// ActiveRagdoll with a virtual body.
  static std::unique_ptr<ActiveRagdollRig> Create(host::SceneObject& fighter);
  // Wraps Create for code that knows only the base interface; the factory can return null just as
  // Create does.
  static FighterRigFactory Factory();

  void Initialize(const progression::UserData& user) override;
  void ConfigureBody(const std::string& controller, const std::string& physicsMaterial) override;

  host::SceneObject* AnimatorObject() const override;
  host::Animator* Animator() const override;
  host::Ref<host::AnimatedState> AnimatorState() const override;
  void RestartAnimator() override;
  void PoseNow() override;

  glm::vec3 BodyPosition() const override;
  void PlaceBody(const glm::vec3& position) override;
  void SetBodyRotation(const glm::quat& rotation) override;
  bool IsKinematic() const override;
  void SetKinematic(bool kinematic) override;
  glm::vec3 Velocity() const override;
  void SetVelocity(const glm::vec3& velocity) override;
  void SetAllBodyVelocities(const glm::vec3& velocity) override;
  void SetCapsuleHeight(float height) override;
  bool GroundHit(const glm::vec3& origin, const glm::vec3& direction, float length) const override;
  // Returns false and leaves `clearance` untouched when there is no floor below, no joint or no
  // host context.
  bool Clearance(float& clearance) const override;

  host::SceneObject* PuppetObject() const override;
  const std::vector<RigJoint>& Joints() const override { return _joints; }
  void SetJointLayer(size_t index, int layer) override;
  int JointLayer(size_t index) const override;
  void SetRotationForce(float force) override;
  void SetRotationSpring(float spring) override;
  void SetSolverIterations(int iterations) override;
  void SetFollowEnabled(bool enabled) override;
  void SetContactHandlers(ContactHandler puppetCollisionEnter, ContactHandler bodyContactEnter) override;
  glm::vec3 ClosestPoint(host::SceneObject& object, const glm::vec3& point) const override;

  std::vector<std::vector<std::string>> RendererMaterials() const override;
  void SetRendererMaterials(const std::vector<std::vector<std::string>>& sets) override;
  void ReplaceAllMaterials(const std::string& material) override;

  const std::vector<RigTrail>& Trails() const override { return _trails; }
  void SetTrailEmitting(size_t index, bool on) override;
  bool TrailEmitting(size_t index) const override;
  void SetTrailVisible(size_t index, bool visible) override;

  void SetLinePoints(const std::vector<glm::vec3>& points) override;
  // The points last given to SetLinePoints, in the same order, not read back from the renderer.
  const std::vector<glm::vec3>& LinePoints() const override { return _line; }
  void SetLineMaterial(const std::string& material) override;

 private:
  // Private because it expects a ragdoll that Create has already checked.
  explicit ActiveRagdollRig(ActiveRagdoll& ragdoll);
  // Null when the ragdoll or its rigid body is gone, so test the result on each use instead of
  // storing it.
  host::Rigidbody* Body() const { return _ragdoll ? _ragdoll->humanoidRigidbody.Get() : nullptr; }
  host::CapsuleCollider* Capsule() const;

  host::Ref<ActiveRagdoll> _ragdoll;
  // Holds no empty ragdoll slots, so its indices are the rig's own.
  std::vector<RigJoint> _joints;
  std::vector<RigTrail> _trails;
  // Runs parallel to _trails: same length, same order.
  std::vector<host::Ref<host::SceneObject>> _trailObjects;
  // Its order is the order of the sets in RendererMaterials and SetRendererMaterials.
  std::vector<host::Ref<host::MeshRenderer>> _renderers;
  host::Ref<host::SceneObject> _lineObject;
  std::vector<glm::vec3> _line;
};

}  // namespace drawfight
