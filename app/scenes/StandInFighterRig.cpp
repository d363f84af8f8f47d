/*
 * Drives a fighter's body through three parallel skeletons: invisible bones posed by the animator,
 * a physics sphere for each puppet bone chasing them, and drawn bones that follow the animation
 * plus whatever displacement physics added. One step runs as Animate to pose the targets,
 * PushPoses to turn them into velocities, the world's own step, then PullPoses to copy the results
 * back to the scene objects. A separate capsule carries the fighter as a whole, and the animated
 * bones hang under its object, so they travel with it. The registry ties physics bodies to their
 * scene object and rig, which lets one contact listener serve both fighters of a contact.
 */
#include "app/scenes/StandInFighterRig.h"

#include <glm/gtc/quaternion.hpp>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/quaternion.hpp>

#include "fighters/Character.h"
#include "fighters/SkillManager.h"
#include "frame/records/LayerData.h"
#include "host/animator_component.h"
#include "host/context.h"
#include "host/line_renderer.h"
#include "host/mesh_renderer.h"

namespace app {

using drawfight::LayerData;
using host::HumanBone;

namespace {

// The bones that carry a puppet body (and a joint in a prepared ragdoll).
constexpr HumanBone kPuppetBones[] = {
    HumanBone::Hips,         HumanBone::Spine,        HumanBone::Chest,         HumanBone::Head,
    HumanBone::LeftUpperArm, HumanBone::RightUpperArm, HumanBone::LeftLowerArm, HumanBone::RightLowerArm,
    HumanBone::LeftHand,     HumanBone::RightHand,     HumanBone::LeftUpperLeg, HumanBone::RightUpperLeg,
    HumanBone::LeftLowerLeg, HumanBone::RightLowerLeg, HumanBone::LeftFoot,     HumanBone::RightFoot,
};

constexpr float kBodyMass = 60.f;    // kg
constexpr float kBoneMass = 2.f;     // kg
constexpr float kCapsuleRadius = 0.4f;
constexpr float kCapsuleHeight = 2.1f;

// These four bones get a smaller collider than the trunk and head, and continuous collision in the
// constructor.
bool IsLimbEnd(HumanBone bone) {
  return bone == HumanBone::LeftHand || bone == HumanBone::RightHand || bone == HumanBone::LeftFoot ||
         bone == HumanBone::RightFoot;
}

// A body-part collider about the size the drawn capsules have.
float BoneRadius(HumanBone bone) {
  if (bone == HumanBone::Head) return 0.16f;
  if (bone == HumanBone::Hips || bone == HumanBone::Spine || bone == HumanBone::Chest) return 0.2f;
  return IsLimbEnd(bone) ? 0.12f : 0.13f;
}

// Returns the renderer so a caller can colour one shape by itself, as the face does; the others
// get their colour from Tint.
host::MeshRenderer& AddShape(host::SceneObject& parent, const char* mesh, glm::vec3 position, glm::quat rotation,
                             glm::vec3 scale) {
  host::SceneObject& shape = parent.CreateChild("Shape");
  shape.SetLocalPosition(position);
  shape.SetLocalRotation(rotation);
  shape.SetLocalScale(scale);
  auto& renderer = shape.AddComponent<host::MeshRenderer>();
  renderer.SetPrimitive(mesh);
  return renderer;
}

// The nearest bone at or above `bone` that carries a puppet body.
HumanBone PuppetAncestor(HumanBone bone) {
  // Climbs the parent chain, with LastBone marking the end above the root. A bone that is itself
  // in kPuppetBones returns at once, so Head gives Head, while a bone without a body gets the
  // closest ancestor that has one.
  for (HumanBone b = bone; b != HumanBone::LastBone; b = host::HumanBoneInfoOf(b).parent)
    for (HumanBone p : kPuppetBones)
      if (p == b) return b;
  return HumanBone::Hips;
}

}  // namespace

// ------------------------------------------------------------- registry

std::uint64_t StandInRigRegistry::Add(host::SceneObject& object, StandInFighterRig& rig) {
  // The value handed out is the size after the push, so the first entry gets 1 and 0 stays free to
  // mean "not registered". Find subtracts the one again. Entries must keep their position, since
  // the physics bodies hold these numbers.
  _entries.push_back({&object, &rig});
  return _entries.size();
}

const StandInRigRegistry::Entry* StandInRigRegistry::Find(std::uint64_t userValue) const {
  if (userValue == 0 || userValue > _entries.size()) return nullptr;
  const Entry& e = _entries[userValue - 1];
  return e.object && e.rig ? &e : nullptr;
}

void StandInRigRegistry::Listen(host::PhysicsWorld& world) {
  // The listener captures this registry, so the registry has to stay alive and in place for as
  // long as the world may report contacts.
  world.SetContactListener([this](const host::ContactEvent& e) {
    const bool solid = e.kind == host::ContactKind::CollisionEnter;
    if (!solid && e.kind != host::ContactKind::TriggerEnter) return;
    // Both sides must be registered; a contact with anything else ends here and reaches no
    // handler.
    const Entry* a = Find(e.userA);
    const Entry* b = Find(e.userB);
    if (!a || !b) return;
    // A solid contact on a puppet bone calls the puppet handler first and then the body handler. A
    // trigger contact, or one on a part that is not a puppet bone, calls the body handler alone.
    auto deliver = [solid](const Entry& mine, const Entry& other) {
      StandInFighterRig& rig = *mine.rig;
      if (solid && rig.IsPuppetBone(*mine.object) && rig.puppetHandler) rig.puppetHandler(*mine.object, *other.object);
      if (rig.bodyHandler) rig.bodyHandler(*mine.object, *other.object);
    };
    // Each side is told with its own part first, so a handler can take its first argument as
    // belonging to its rig.
    deliver(*a, *b);
    deliver(*b, *a);
  });
}

// ------------------------------------------------------------------ rig

struct StandInFighterRig::Handle : host::AnimatedState {
  // Owned by the rig and exposed through AnimatorState as a plain AnimatedState, so readers of a
  // layer's time and length need not know the animator.
  host::Animator animator;
  float StateNormalizedTime(int layer) const override {
    return animator.GetCurrentAnimatorStateInfo(layer).normalizedTime;
  }
  float StateLength(int layer) const override { return animator.GetCurrentAnimatorStateInfo(layer).length; }
};

// The order matters: virtual bones and controller come first because the joints point at the
// bones, and the look must exist before SnapPuppet, whose PullPoses writes to every look bone.
StandInFighterRig::StandInFighterRig(host::PhysicsWorld& world, StandInRigRegistry& registry,
                                     host::SceneObject& fighter, bool isPlayer, glm::vec4 colour)
    : _world(&world), _colour(colour) {
  host::SceneObject& body = fighter.CreateChild("VirtualBody");
  _body = &body;
  _virtualBones.resize(host::kHumanBoneCount);
  // Bones are flat children of the body, not nested in each other, because Animate writes
  // model-space poses straight into their local transforms. Nesting them would apply each parent's
  // pose twice.
  for (const auto& info : host::kHumanBones)
    _virtualBones[static_cast<int>(info.bone)] = &body.CreateChild(std::string(info.name));
  _animator = std::make_unique<Handle>();
  _animator->animator.SetController(
      host::AnimatorPass::Of(host::HostContext::Current()).Controller(drawfight::Character::kSkillAnimator));

  host::BodyDef def;
  def.position = body.Position();
  def.mass = kBodyMass;
  def.layer = isPlayer ? LayerData::playerHumanoid : LayerData::enemyHumanoid;
  host::ColliderDef capsule;
  capsule.shape = host::ColliderShape::Capsule;
  capsule.radius = kCapsuleRadius;
  capsule.height = kCapsuleHeight;
  capsule.center = {0.f, kCapsuleHeight * 0.5f, 0.f};  // standing on y = 0
  _bodyId = world.CreateBody(def, {capsule});
  world.SetUserValue(_bodyId, registry.Add(body, *this));

  host::SceneObject& puppet = fighter.CreateChild("Puppet");
  _puppet = &puppet;
  for (HumanBone bone : kPuppetBones) {
    host::SceneObject& o = puppet.CreateChild(std::string(host::HumanBoneInfoOf(bone).name));
    const int layer = drawfight::SkillManager::RestingLayer(bone, isPlayer);
    // The scene object and its physics body start on the same layer; SetJointLayer relies on the
    // two agreeing.
    o.SetLayer(layer);
    // Dynamic without gravity and steered every step: a contact needs a
    // moving body on one side, and a struck bone is shoved for a moment.
    host::BodyDef boneDef;
    boneDef.useGravity = false;
    boneDef.mass = kBoneMass;
    boneDef.layer = layer;
    host::ColliderDef sphere;
    sphere.shape = host::ColliderShape::Sphere;
    sphere.radius = BoneRadius(bone);
    const host::BodyId id = world.CreateBody(boneDef, {sphere});
    world.SetUserValue(id, registry.Add(o, *this));
    // Hands and feet move fastest and could pass through a target between two steps. At 15 m/s and
    // 60 steps a second a hand covers 0.25 m per step, more than its 0.24 m diameter.
    if (IsLimbEnd(bone)) world.SetContinuousCollision(id, true);
    _boneBodies[&o] = id;
    _joints.push_back({bone, &o, _virtualBones[static_cast<int>(bone)]});
  }

  host::SceneObject& line = fighter.CreateChild("SkillLine");
  _lineObject = &line;
  auto& renderer = line.AddComponent<host::LineRenderer>();
  renderer.startWidth = 0.08f;
  renderer.endWidth = 0.03f;
  // Halfway from the fighter's colour to white: a red channel of 0.2 becomes 0.6. The alpha is
  // fixed at 0.9.
  renderer.startColor = renderer.endColor = glm::vec4(glm::vec3(colour) * 0.5f + 0.5f, 0.9f);

  BuildLook(fighter);
  SnapPuppet();
}

// Puts the puppet exactly on the animated pose without advancing the animation. The velocities are
// cleared so that no body carries on with its old motion after the jump, and PullPoses then brings
// the drawn bones along.
void StandInFighterRig::SnapPuppet() {
  Animate(0.f);
  for (const drawfight::RigJoint& j : _joints) {
    const host::BodyId id = _boneBodies[j.object.Get()];
    _world->SetPose(id, j.target->Position(), j.target->Rotation());
    _world->SetVelocity(id, glm::vec3(0.f));
  }
  PullPoses();
}

// Releases only the physics bodies; the child objects made under the fighter are not touched here.
StandInFighterRig::~StandInFighterRig() {
  if (!_world) return;
  for (const auto& entry : _boneBodies) _world->DestroyBody(entry.second);
  _world->DestroyBody(_bodyId);
}

void StandInFighterRig::BuildLook(host::SceneObject& fighter) {
  host::SceneObject& look = fighter.CreateChild("Look");
  _look = &look;
  _lookBones.resize(host::kHumanBoneCount);
  // All look bones are made before any capsule, since a capsule hangs under its bone's parent,
  // which therefore has to exist already.
  for (const auto& info : host::kHumanBones)
    _lookBones[static_cast<int>(info.bone)] = &look.CreateChild(std::string(info.name));
  // A capsule from every joint to each of its children, drawn under the parent.
  for (const auto& info : host::kHumanBones) {
    // The root has no parent to be joined to, so no capsule leads to it.
    if (info.parent == HumanBone::LastBone) continue;
    const glm::vec3 offset{info.restX, info.restY, info.restZ};
    const float length = glm::length(offset);
    // Trunk means a bone whose name starts with neither "Left" nor "Right", so the thickness
    // depends on the names in the bone table.
    const bool trunk = info.name.rfind("Left", 0) != 0 && info.name.rfind("Right", 0) != 0;
    const float thickness = trunk ? 0.3f : (info.bone == HumanBone::LeftUpperLeg || info.bone == HumanBone::RightUpperLeg ? 0.2f : 0.16f);
    // glm::rotation needs unit vectors, hence the division; every bone with a parent must have a
    // rest offset longer than zero.
    const glm::quat along = glm::rotation(glm::vec3(0, 1, 0), offset / length);
    // Centred halfway to the child. For an arm bone 0.4 long and 0.16 thick the y scale is 0.2 +
    // 0.04 = 0.24.
    AddShape(*_lookBones[static_cast<int>(info.parent)], "Capsule", offset * 0.5f, along,
             {thickness, length * 0.5f + thickness * 0.25f, thickness});
  }
  host::SceneObject& head = *_lookBones[static_cast<int>(HumanBone::Head)];
  AddShape(head, "Sphere", {0.f, 0.12f, 0.f}, glm::quat(1, 0, 0, 0), glm::vec3(0.32f));
  // The face looks along the body's +z, the way the fighter faces.
  AddShape(head, "Sphere", {0.f, 0.14f, 0.14f}, glm::quat(1, 0, 0, 0), glm::vec3(0.1f)).MaterialInstance().color = {
      0.1f, 0.1f, 0.1f, 1.f};
  for (HumanBone end : {HumanBone::LeftHand, HumanBone::RightHand})
    AddShape(*_lookBones[static_cast<int>(end)], "Sphere", glm::vec3(0.f), glm::quat(1, 0, 0, 0), glm::vec3(0.2f));
  for (HumanBone end : {HumanBone::LeftFoot, HumanBone::RightFoot})
    AddShape(*_lookBones[static_cast<int>(end)], "Box", {0.f, -0.03f, 0.06f}, glm::quat(1, 0, 0, 0), {0.14f, 0.1f, 0.26f});
  Tint(_colour);

  // The limb trails the skills switch on by the stroke's limb.
  const std::pair<const char*, HumanBone> trails[] = {{"Hand_L_Trail", HumanBone::LeftHand},
                                                      {"Hand_R_Trail", HumanBone::RightHand},
                                                      {"Foot_L_Trail", HumanBone::LeftFoot},
                                                      {"Foot_R_Trail", HumanBone::RightFoot}};
  for (const auto& [name, bone] : trails) {
    host::SceneObject& o = _lookBones[static_cast<int>(bone)]->CreateChild(name);
    auto& trail = o.AddComponent<host::TrailRenderer>();
    trail.time = 0.25f;
    trail.startWidth = 0.22f;
    trail.endWidth = 0.f;
    trail.startColor = {1.f, 1.f, 0.85f, 0.85f};
    trail.endColor = {1.f, 0.9f, 0.4f, 0.f};
    trail.emitting = false;
    // Both lists grow together, so one index names the same trail in each; the order of the table
    // above sets that index.
    _trails.push_back({name});
    _trailObjects.push_back(&o);
  }
}

// An index out of range or a trail object that is gone is ignored, and TrailEmitting answers false
// for the same cases.
void StandInFighterRig::SetTrailEmitting(size_t index, bool on) {
  if (index >= _trailObjects.size() || !_trailObjects[index]) return;
  if (auto* trail = _trailObjects[index]->GetComponent<host::TrailRenderer>()) trail->emitting = on;
}

bool StandInFighterRig::TrailEmitting(size_t index) const {
  if (index >= _trailObjects.size() || !_trailObjects[index]) return false;
  const auto* trail = _trailObjects[index]->GetComponent<host::TrailRenderer>();
  return trail && trail->emitting;
}

// Switches the whole trail object, leaving its emitting flag as it was.
void StandInFighterRig::SetTrailVisible(size_t index, bool visible) {
  if (index < _trailObjects.size() && _trailObjects[index]) _trailObjects[index]->SetActive(visible);
}

void StandInFighterRig::Tint(glm::vec4 colour) {
  if (!_look) return;
  for (host::MeshRenderer* r : _look->GetComponentsInChildren<host::MeshRenderer>(true)) {
    // The face is recognised only by its place: under "Head" with a local z above 0.1. It sits at
    // 0.14 and the skull at 0, so moving the face back to 0.1 or less would have it tinted too.
    if (r->Object().Parent() && r->Object().Parent()->Name() == "Head" && r->Object().LocalPosition().z > 0.1f)
      continue;  // the face keeps its colour
    r->MaterialInstance().color = colour;
  }
}

// Both arguments are ignored. The capsule may move only in the x-y fighting plane and contacts
// cannot turn it, so its facing changes through SetBodyRotation.
void StandInFighterRig::ConfigureBody(const std::string&, const std::string&) {
  _world->SetFreeze(_bodyId, host::FreezePositionZ | host::FreezeRotation);
  _world->SetDrag(_bodyId, 0.5f);
}

host::Animator* StandInFighterRig::Animator() const { return _body ? &_animator->animator : nullptr; }
host::Ref<host::AnimatedState> StandInFighterRig::AnimatorState() const { return _animator.get(); }
void StandInFighterRig::RestartAnimator() { _animator->animator.Rebind(); }

// Object and physics body are set together. With a dynamic body, PullPoses copies the physics pose
// over the object, so moving the object alone would be undone.
void StandInFighterRig::PlaceBody(const glm::vec3& position) {
  _body->SetPosition(position);
  _world->SetPose(_bodyId, position, _body->Rotation());
}

void StandInFighterRig::SetBodyRotation(const glm::quat& rotation) {
  _body->SetRotation(rotation);
  // Keeps the position physics holds, so turning does not drag the body back to where its object
  // was last placed.
  _world->SetPose(_bodyId, _world->Position(_bodyId), rotation);
}

// The mask lets only the ground layer answer, so the ray passes through the fighters' own
// colliders on other layers.
bool StandInFighterRig::GroundHit(const glm::vec3& origin, const glm::vec3& direction, float length) const {
  host::RayHit hit;
  return _world->Raycast(origin, direction, length, 1u << LayerData::ground, &hit);
}

// The index follows the order of kPuppetBones and is not checked, so callers must keep it within
// the joint list.
void StandInFighterRig::SetJointLayer(size_t index, int layer) {
  host::SceneObject* o = _joints[index].object.Get();
  if (o->Layer() == layer) return;
  o->SetLayer(layer);
  _world->SetLayer(_boneBodies[o], layer);
}

void StandInFighterRig::SetContactHandlers(ContactHandler puppet, ContactHandler body) {
  puppetHandler = std::move(puppet);
  bodyHandler = std::move(body);
}

glm::vec3 StandInFighterRig::ClosestPoint(host::SceneObject& object, const glm::vec3& point) const {
  // Only this rig's own bodies are known here; another fighter's part
  // answers with its position, close enough for the hit effect's place.
  auto it = _boneBodies.find(&object);
  if (it == _boneBodies.end()) return object.Position();
  // Each bone body was built with a single sphere, so the first collider is the whole shape. The
  // fighter's capsule is not in this map and answers with its object's position as well.
  const auto colliders = _world->Colliders(it->second);
  return colliders.empty() ? object.Position() : _world->ClosestPoint(colliders[0], point);
}

void StandInFighterRig::SetLinePoints(const std::vector<glm::vec3>& points) {
  _line = points;
  if (_lineObject)
    if (auto* renderer = _lineObject->GetComponent<host::LineRenderer>()) renderer->SetPositions(points);
}

void StandInFighterRig::PushPoses(float step) {
  // While the body is kinematic its scene object leads and physics follows; otherwise physics
  // leads and PullPoses copies the other way.
  if (_world->Kinematic(_bodyId)) _world->SetPose(_bodyId, _body->Position(), _body->Rotation());
  for (const drawfight::RigJoint& j : _joints) {
    const host::BodyId id = _boneBodies[j.object.Get()];
    const glm::vec3 at = _world->Position(id);
    _world->SetPose(id, at, j.target->Rotation());
    // The speed that reaches the target in exactly one step: 0.05 m away with a step of 0.02 s
    // gives 2.5 m/s. Using velocity instead of a jump lets contacts hold the bone back, and the
    // next push steers it home again. The step must be above zero.
    _world->SetVelocity(id, (j.target->Position() - at) / step);
    _world->SetAngularVelocity(id, glm::vec3(0.f));
  }
}

void StandInFighterRig::PullPoses() {
  // The body comes first because the animated bones are its children: moving it moves the targets
  // that the shifts below are measured against.
  if (!_world->Kinematic(_bodyId)) {
    _body->SetPosition(_world->Position(_bodyId));
    _body->SetRotation(_world->Rotation(_bodyId));
  }
  for (const drawfight::RigJoint& j : _joints) {
    j.object->SetPosition(_world->Position(_boneBodies[j.object.Get()]));
    // Rotation is taken from the animation, not from physics, so a blow displaces a bone but never
    // twists it.
    j.object->SetRotation(j.target->Rotation());
  }
  // The look: each bone where its animated bone is, shifted by how far the
  // physics moved the nearest puppet bone above it.
  for (int b = 0; b < host::kHumanBoneCount; ++b) {
    const HumanBone owner = PuppetAncestor(static_cast<HumanBone>(b));
    const host::SceneObject* puppetBone = BoneObject(owner);
    const host::SceneObject* target = _virtualBones[static_cast<int>(owner)].Get();
    // If a hand's target is at x = 1.0 and its body was stopped at 0.9, the drawn hand moves by
    // -0.1, as do the bones below it that have no body of their own. Without a puppet bone or
    // target the animated pose is drawn unshifted.
    const glm::vec3 shift = puppetBone && target ? puppetBone->Position() - target->Position() : glm::vec3(0.f);
    _lookBones[b]->SetPosition(_virtualBones[b]->Position() + shift);
    _lookBones[b]->SetRotation(_virtualBones[b]->Rotation());
  }
}

// Zero seconds re-evaluates the current pose, which SnapPuppet uses. Only the virtual bones change
// here; the puppet and the drawn bones follow in PushPoses and PullPoses.
void StandInFighterRig::Animate(float scaledSeconds) {
  _animator->animator.Update(scaledSeconds);
  const auto modelSpace = host::ComputeModelSpace(_animator->animator.Evaluate());
  for (int b = 0; b < host::kHumanBoneCount; ++b) {
    _virtualBones[b]->SetLocalPosition(modelSpace[b].position);
    _virtualBones[b]->SetLocalRotation(modelSpace[b].rotation);
  }
}

}  // namespace app
