/*
 * Adapts a model's ActiveRagdoll to the FighterRig interface, so that fighter code can move the
 * animated body and tune the puppet without touching engine components. Create checks the ragdoll,
 * and the constructor then gathers joints, trails and renderers into lists; later calls address
 * them by index, so the order of those lists must stay fixed. Movement goes through the rigid body
 * of the animated figure, looked up again on each call. The puppet is not moved here directly: it
 * is only given drive settings, layers, materials and contact handlers.
 */
#include "fighters/ActiveRagdollRig.h"

#include <algorithm>

#include "records/LayerData.h"
#include "engine/anim/animator_component.h"
#include "engine/render/line_renderer.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigidbody_event.h"
#include "engine/render/scene_material.h"
#include "engine/render/trail.h"

namespace drawfight {

std::unique_ptr<ActiveRagdollRig> ActiveRagdollRig::Create(host::SceneObject& fighter) {
  auto* ragdoll = fighter.GetComponentInChildren<ActiveRagdoll>(true);
  // The constructor dereferences ragdollBody() without a test, so a model that lacks it has to be
  // turned away here. The caller gets null and must handle it.
  if (!ragdoll || !ragdoll->humanoid || !ragdoll->humanoidRigidbody || !ragdoll->ragdollBody()) return nullptr;
  // The constructor is private, which make_unique cannot reach.
  return std::unique_ptr<ActiveRagdollRig>(new ActiveRagdollRig(*ragdoll));
}

// The lambda names its return type so that the derived pointer from Create converts to the base
// pointer the factory type hands out. A null result passes through.
FighterRigFactory ActiveRagdollRig::Factory() {
  return [](host::SceneObject& fighter) -> std::unique_ptr<FighterRig> { return Create(fighter); };
}

// The lists are filled this once; a renderer or trail added to the puppet later is not picked up.
ActiveRagdollRig::ActiveRagdollRig(ActiveRagdoll& ragdoll) : _ragdoll(&ragdoll) {
  // Empty joint slots are skipped, so rig indices can differ from ragdollJoints: with slot 1 of
  // three empty, ragdoll joint 2 becomes rig joint 1.
  for (const auto& j : ragdoll.ragdollJoints)
    if (j) _joints.push_back({j->targetBone, &j->Object(), j->targetTransform});
  host::SceneObject& puppet = *ragdoll.ragdollBody();
  // Both lists grow in step, so index i names the same trail in _trails and _trailObjects. The
  // trail setters rely on it.
  for (host::TrailRenderer* trail : puppet.GetComponentsInChildren<host::TrailRenderer>(true)) {
    _trails.push_back({trail->Object().Name()});
    _trailObjects.push_back(&trail->Object());
  }
  for (host::MeshRenderer* r : puppet.GetComponentsInChildren<host::MeshRenderer>(true)) _renderers.push_back(r);
  host::SceneObject& line = ragdoll.Object().CreateChild("SkillLine");
  line.AddComponent<host::LineRenderer>();
  _lineObject = &line;
}

void ActiveRagdollRig::Initialize(const progression::UserData& user) {
  if (_ragdoll) _ragdoll->Initialize(user);
}

host::CapsuleCollider* ActiveRagdollRig::Capsule() const {
  host::Rigidbody* body = Body();
  return body ? body->Object().GetComponent<host::CapsuleCollider>() : nullptr;
}

void ActiveRagdollRig::ConfigureBody(const std::string& controller, const std::string& physicsMaterial) {
  if (host::AnimatorComponent* animator = _ragdoll ? _ragdoll->humanoid.Get() : nullptr) {
    // The clips must not carry the body along: its place comes from physics and PlaceBody.
    animator->applyRootMotion = false;
    animator->SetController(controller);
  }
  if (host::Rigidbody* body = Body()) {
    // Frozen z holds the body on the fighting plane. Frozen rotation keeps contacts from toppling
    // it, so facing is left to SetBodyRotation.
    body->SetConstraints(host::FreezePositionZ | host::FreezeRotation);
    body->SetDrag(0.5f);
  }
  if (host::CapsuleCollider* capsule = Capsule()) {
    capsule->radius = 0.4f;
    capsule->material = physicsMaterial;
    // The radius was written straight into the field, so the body has to be told that its shape
    // changed.
    if (host::Rigidbody* body = Body()) body->MarkShapeDirty();
  }
}

// Gives the object that carries the rigid body, found through Body() and not through the animator.
// Placing, turning and the capsule all go through this object.
host::SceneObject* ActiveRagdollRig::AnimatorObject() const {
  host::Rigidbody* body = Body();
  return body ? &body->Object() : nullptr;
}

host::Animator* ActiveRagdollRig::Animator() const {
  host::AnimatorComponent* animator = _ragdoll ? _ragdoll->humanoid.Get() : nullptr;
  return animator ? &animator->Player() : nullptr;
}

host::Ref<host::AnimatedState> ActiveRagdollRig::AnimatorState() const {
  host::AnimatorComponent* animator = _ragdoll ? _ragdoll->humanoid.Get() : nullptr;
  return host::Ref<host::AnimatedState>(animator);
}

void ActiveRagdollRig::RestartAnimator() {
  // Off and on: the animator starts its initial state again; the body and
  // its physics stay as they are.
  if (host::AnimatorComponent* animator = _ragdoll ? _ragdoll->humanoid.Get() : nullptr) {
    animator->SetEnabled(false);
    animator->SetEnabled(true);
  }
}

void ActiveRagdollRig::PoseNow() {
  // A step of no time writes the animator's current pose onto the animated bones.
  if (host::AnimatorComponent* animator = _ragdoll ? _ragdoll->humanoid.Get() : nullptr) animator->Advance(0.f);
  FighterRig::PoseNow();
}

// Without a body the answer is the origin, which is also a valid place; test AnimatorObject()
// where the difference matters.
glm::vec3 ActiveRagdollRig::BodyPosition() const {
  host::SceneObject* o = AnimatorObject();
  return o ? o->Position() : glm::vec3(0.f);
}

void ActiveRagdollRig::PlaceBody(const glm::vec3& position) {
  if (host::SceneObject* o = AnimatorObject()) o->SetPosition(position);
}

void ActiveRagdollRig::SetBodyRotation(const glm::quat& rotation) {
  if (host::SceneObject* o = AnimatorObject()) o->SetRotation(rotation);
}

// A missing body also reads as not kinematic, so false alone does not prove that a dynamic body
// exists.
bool ActiveRagdollRig::IsKinematic() const {
  host::Rigidbody* body = Body();
  return body && body->isKinematic;
}

void ActiveRagdollRig::SetKinematic(bool kinematic) {
  if (host::Rigidbody* body = Body()) body->SetKinematic(kinematic);
}

glm::vec3 ActiveRagdollRig::Velocity() const {
  host::Rigidbody* body = Body();
  return body ? body->Velocity() : glm::vec3(0.f);
}

void ActiveRagdollRig::SetVelocity(const glm::vec3& velocity) {
  if (host::Rigidbody* body = Body()) body->SetVelocity(velocity);
}

void ActiveRagdollRig::SetAllBodyVelocities(const glm::vec3& velocity) {
  // The animated body's bodies only: the puppet follows it through its
  // joints. Thrown as well, the puppet's bones fly on by themselves and drag
  // the fighter much further than the knock-back meant.
  host::Rigidbody* animated = Body();
  if (!animated) return;
  // Kinematic bodies are left out, since they move by being placed and not by velocity.
  for (host::Rigidbody* body : animated->Object().GetComponentsInChildren<host::Rigidbody>())
    if (!body->isKinematic) body->SetVelocity(velocity);
}

void ActiveRagdollRig::SetCapsuleHeight(float height) {
  host::CapsuleCollider* capsule = Capsule();
  if (!capsule) return;
  // The capsule keeps its lowest point: lying down it shrinks towards the
  // floor, not towards its middle (which would drop the body, and with it
  // the puppet's hips, into the ground). A capsule is never shorter than
  // its two caps.
  const float oldSpan = std::max(capsule->height, 2.f * capsule->radius);
  const float newSpan = std::max(height, 2.f * capsule->radius);
  // With radius 0.4, going from height 2.1 to 0.2 changes the span from 2.1 to 0.8, so the centre
  // sinks by 0.65 and the lowest point stays put. Going back to 2.1 adds the same 0.65.
  capsule->center.y += (newSpan - oldSpan) * 0.5f;
  capsule->SetHeight(height);
}

// Tests the ground layer alone and reports only whether something was hit. Without a current host
// context the answer is false, the same as a miss.
bool ActiveRagdollRig::GroundHit(const glm::vec3& origin, const glm::vec3& direction, float length) const {
  host::HostContext* context = host::HostContext::TryCurrent();
  if (!context) return false;
  host::RayHit hit;
  return host::PhysicsScene::Of(*context).World().Raycast(origin, direction, length, 1u << LayerData::ground, &hit);
}

// Measures the gap between the puppet's lowest joint and the floor under the animated body. The
// output is written only when the result is true, and it is negative when a joint lies below the
// floor.
bool ActiveRagdollRig::Clearance(float& clearance) const {
  host::HostContext* context = host::HostContext::TryCurrent();
  if (!context || _joints.empty()) return false;
  constexpr float kProbe = 20.f;  // world units below the body's top
  // Starting 2 units higher lets the ray meet the floor from above even when the body has sunk a
  // little.
  const glm::vec3 origin = BodyPosition() + glm::vec3(0.f, 2.f, 0.f);
  host::RayHit hit;
  if (!host::PhysicsScene::Of(*context).World().Raycast(origin, glm::vec3(0.f, -1.f, 0.f), kProbe,
                                                          1u << LayerData::ground, &hit))
    return false;
  float lowest = origin.y;
  for (const RigJoint& joint : _joints)
    if (joint.object) lowest = std::min(lowest, joint.object->Position().y);
  // With the body at y = 1 the ray starts at 3 and reaches down to -17; a lowest joint at 0.25
  // over a floor at 0 gives 0.25.
  clearance = lowest - hit.point.y;
  return true;
}

host::SceneObject* ActiveRagdollRig::PuppetObject() const { return _ragdoll ? _ragdoll->ragdollBody() : nullptr; }

void ActiveRagdollRig::SetJointLayer(size_t index, int layer) {
  if (index < _joints.size() && _joints[index].object) _joints[index].object->SetLayer(layer);
}

// An unknown index gives 0, which is a layer number too, so the result cannot tell whether the
// joint exists.
int ActiveRagdollRig::JointLayer(size_t index) const {
  return index < _joints.size() && _joints[index].object ? _joints[index].object->Layer() : 0;
}

void ActiveRagdollRig::SetRotationForce(float force) {
  if (_ragdoll) _ragdoll->SetRotationForce(force);
}

void ActiveRagdollRig::SetRotationSpring(float spring) {
  if (_ragdoll) _ragdoll->SetRotationSpring(spring);
}

void ActiveRagdollRig::SetSolverIterations(int iterations) {
  if (_ragdoll) _ragdoll->SetSolverIterations(iterations);
}

void ActiveRagdollRig::SetFollowEnabled(bool enabled) {
  if (_ragdoll) _ragdoll->SetEnabled(enabled);
}

// An empty handler leaves the present subscriptions alone; a given one replaces what an earlier
// call assigned, so calls do not pile up.
void ActiveRagdollRig::SetContactHandlers(ContactHandler puppetCollisionEnter, ContactHandler bodyContactEnter) {
  if (!_ragdoll) return;
  // Reuses an event component already on the object, so repeated calls do not add a second one.
  auto eventsOf = [](host::SceneObject& o) -> host::RigidbodyEvent& {
    host::RigidbodyEvent* e = o.GetComponent<host::RigidbodyEvent>();
    return e ? *e : o.AddComponent<host::RigidbodyEvent>();
  };
  if (puppetCollisionEnter)
    for (host::Rigidbody* body : _ragdoll->ragdollBody()->GetComponentsInChildren<host::Rigidbody>(true)) {
      // The handler can outlive the body's object, so it captures a reference that is tested
      // before use, not a bare pointer.
      host::Ref<host::SceneObject> mine = &body->Object();
      eventsOf(body->Object()).onCollisionEnter = [mine, puppetCollisionEnter](const host::Collision& c) {
        if (mine && c.gameObject) puppetCollisionEnter(*mine, *c.gameObject);
      };
    }
  // This search starts at the ragdoll's own object and fills a different event slot, so a body
  // found by both loops keeps both handlers.
  if (bodyContactEnter)
    for (host::Rigidbody* body : _ragdoll->Object().GetComponentsInChildren<host::Rigidbody>(true)) {
      host::Ref<host::SceneObject> mine = &body->Object();
      eventsOf(body->Object()).onTriggerOrCollisionEnter = [mine, bodyContactEnter](host::Collider& other) {
        if (mine) bodyContactEnter(*mine, other.Object());
      };
    }
}

// An object without a collider answers with its own position, so the caller gets a point either
// way.
glm::vec3 ActiveRagdollRig::ClosestPoint(host::SceneObject& object, const glm::vec3& point) const {
  host::Collider* collider = object.GetComponent<host::Collider>();
  return collider ? collider->ClosestPoint(point) : object.Position();
}

std::vector<std::vector<std::string>> ActiveRagdollRig::RendererMaterials() const {
  std::vector<std::vector<std::string>> sets;
  for (const auto& r : _renderers) {
    const host::MeshRenderer* renderer = r.Get();
    // A missing renderer or material still adds an entry, with an empty name, so that set i goes
    // on belonging to renderer i.
    sets.push_back({renderer && renderer->SharedMaterial() ? renderer->SharedMaterial()->name : std::string()});
  }
  return sets;
}

// Pairs sets and renderers by index and stops at the shorter list. Only the first name of a set is
// applied; an empty set leaves its renderer as it is.
void ActiveRagdollRig::SetRendererMaterials(const std::vector<std::vector<std::string>>& sets) {
  for (size_t i = 0; i < _renderers.size() && i < sets.size(); ++i)
    if (host::MeshRenderer* r = _renderers[i].Get(); r && !sets[i].empty())
      r->SetSharedMaterial(host::LoadSharedMaterial(sets[i][0]));
}

// Overwrites what RendererMaterials reports, so read the names before calling this if the look is
// to be restored.
void ActiveRagdollRig::ReplaceAllMaterials(const std::string& material) {
  const auto shared = host::LoadSharedMaterial(material);
  for (const auto& r : _renderers)
    if (host::MeshRenderer* renderer = r.Get()) renderer->SetSharedMaterial(shared);
}

void ActiveRagdollRig::SetTrailEmitting(size_t index, bool on) {
  if (index >= _trailObjects.size() || !_trailObjects[index]) return;
  if (auto* trail = _trailObjects[index]->GetComponent<host::TrailRenderer>()) trail->emitting = on;
}

bool ActiveRagdollRig::TrailEmitting(size_t index) const {
  if (index >= _trailObjects.size() || !_trailObjects[index]) return false;
  const auto* trail = _trailObjects[index]->GetComponent<host::TrailRenderer>();
  return trail && trail->emitting;
}

// Switches the whole trail object, apart from emission: a trail that was hidden needs this call as
// well as SetTrailEmitting to show again.
void ActiveRagdollRig::SetTrailVisible(size_t index, bool visible) {
  if (index < _trailObjects.size() && _trailObjects[index]) _trailObjects[index]->SetActive(visible);
}

void ActiveRagdollRig::SetLinePoints(const std::vector<glm::vec3>& points) {
  // The copy lets LinePoints() answer even without a renderer. An empty list clears both the copy
  // and the drawn line.
  _line = points;
  if (_lineObject)
    if (auto* renderer = _lineObject->GetComponent<host::LineRenderer>()) renderer->SetPositions(points);
}

void ActiveRagdollRig::SetLineMaterial(const std::string& material) {
  if (_lineObject)
    if (auto* renderer = _lineObject->GetComponent<host::LineRenderer>())
      renderer->SetSharedMaterial(host::LoadSharedMaterial(material));
}

}  // namespace drawfight
