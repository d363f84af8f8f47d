/*
 * Gives fighters simple physics bodies and figures: a capsule for the whole fighter, a sphere for
 * each puppet bone, and static boxes for the ground, in one shared physics world. Simulate steers
 * the bodies towards the scene poses, steps the world and reads the capsules back, while
 * LateUpdate animates the figures and so sets the targets of the next step. Contacts come back
 * through numbers given out at registration and are passed to the handlers of both rigs involved.
 * A rig registers its bodies in its constructor and withdraws them in its destructor.
 */
#include "frame/PlainBodies.h"

#include <algorithm>

#include "fighters/Player.h"
#include "fighters/SkillManager.h"
#include "frame/Level.h"
#include "frame/StageStandIns.h"
#include "records/LayerData.h"
#include "engine/core/context.h"
#include "engine/anim/humanoid.h"
#include "platform/log.h"

namespace drawfight {

using host::HumanBone;

namespace {

// The puppet's bones, in hierarchy order.
constexpr HumanBone kPuppetBones[] = {
    HumanBone::Hips,         HumanBone::Spine,         HumanBone::Chest,        HumanBone::Head,
    HumanBone::LeftUpperArm, HumanBone::RightUpperArm, HumanBone::LeftLowerArm, HumanBone::RightLowerArm,
    HumanBone::LeftHand,     HumanBone::RightHand,     HumanBone::LeftUpperLeg, HumanBone::RightUpperLeg,
    HumanBone::LeftLowerLeg, HumanBone::RightLowerLeg, HumanBone::LeftFoot,     HumanBone::RightFoot,
};

constexpr float kBodyMass = 60.f;      // kg
constexpr float kBoneMass = 2.f;       // kg
constexpr float kBodyRadius = 0.4f;    // world units
// Hemispheres of radius 0.4 take 0.8 of this height, which leaves a straight middle part of 1.3.
constexpr float kBodyHeight = 2.1f;    // world units, caps included
constexpr float kLimbEndRadius = 0.12f;
constexpr float kBoneRadius = 0.15f;

host::ColliderDef Sphere(float radius) {
  host::ColliderDef c;
  c.shape = host::ColliderShape::Sphere;
  c.radius = radius;
  return c;
}

bool IsLimbEnd(HumanBone bone) {
  return bone == HumanBone::LeftHand || bone == HumanBone::RightHand || bone == HumanBone::LeftFoot ||
         bone == HumanBone::RightFoot;
}

std::shared_ptr<const host::AnimatorController> SkillAnimator() {
  host::Resources& resources = host::HostContext::Current().resources;
  // The controller is loaded once and shared by the fighters. It is loaded again when the resource
  // root changes, or when the previous load returned nothing.
  static std::shared_ptr<const host::AnimatorController> controller;
  static std::filesystem::path loadedFrom;
  if (!controller || loadedFrom != resources.Root()) {
    loadedFrom = resources.Root();
    controller = host::AnimatorController::Load(
        "Skills/SkillAnimator", [&resources](const std::string& path) { return resources.LoadText(path); });
  }
  return controller;
}

}  // namespace

// The animator as something routines can wait on.
class PlainFighterRig::AnimatorHandle : public host::AnimatedState {
 public:
  // Held by value, so the animator lives as long as this handle, and routines waiting on the
  // handle read the state of the very animator that Animate advances.
  host::Animator animator;
  float StateNormalizedTime(int layer) const override {
    return animator.GetCurrentAnimatorStateInfo(layer).normalizedTime;
  }
  float StateLength(int layer) const override { return animator.GetCurrentAnimatorStateInfo(layer).length; }
};

// ------------------------------------------------------------------ bodies

void PlainBodies::Awake() {
  host::HostContext& context = host::HostContext::Current();
  // The first level creates the world and later ones find it in the context. It therefore outlives
  // a level, and each level has to remove its own bodies.
  if (!context.physics) context.physics = std::make_shared<host::PhysicsWorld>();
  world_ = context.physics;
  host::PhysicsWorld& world = *world_;
  // Every pair is switched off first, so just the six pairs below can touch, whatever the matrix
  // held before. The ground meets the capsules alone; puppet bones pass through it.
  for (int a = 0; a < host::kPhysicsLayerCount; ++a) {
    for (int b = 0; b < host::kPhysicsLayerCount; ++b) world.SetLayerCollision(a, b, false);
  }
  world.SetLayerCollision(LayerData::ground, LayerData::playerHumanoid, true);
  world.SetLayerCollision(LayerData::ground, LayerData::enemyHumanoid, true);
  world.SetLayerCollision(LayerData::playerPuppetAttack, LayerData::enemyPuppet, true);
  world.SetLayerCollision(LayerData::enemyPuppetAttack, LayerData::playerPuppet, true);
  // An enemy's attacking bone also meets the player's capsule and the player's attacking bones.
  // The reverse is not symmetric: a player's attacking bone passes through the enemy's capsule.
  world.SetLayerCollision(LayerData::enemyPuppetAttack, LayerData::playerHumanoid, true);
  world.SetLayerCollision(LayerData::enemyPuppetAttack, LayerData::playerPuppetAttack, true);

  std::vector<GroundBox> boxes = FindGroundBoxes(Object());
  // The fallback slab is centred at y = -0.5 with a half height of 0.5, so its top lies at y = 0.
  // Its depth runs from z = -3 to 3.
  if (boxes.empty()) boxes.push_back(GroundBox{{0.f, -0.5f, 0.f}, {kGroundHalfWidth, 0.5f, 3.f}});
  for (const GroundBox& box : boxes) {
    host::BodyDef groundDef;
    groundDef.isStatic = true;
    groundDef.position = box.center;
    groundDef.layer = LayerData::ground;
    host::ColliderDef slab;
    slab.shape = host::ColliderShape::Box;
    // The collider takes full edge lengths while a ground box stores half sizes; a half height of
    // 0.5 becomes 1.
    slab.size = 2.f * box.halfSize;
    grounds_.push_back(world.CreateBody(groundDef, {slab}));
  }

  // The listener holds a reference rather than a bare pointer, so a contact that arrives after
  // this component has gone is dropped.
  host::Ref<PlainBodies> self(this);
  world.SetContactListener([self](const host::ContactEvent& event) {
    if (PlainBodies* bodies = self.Get()) bodies->OnContact(event);
  });
  // Records whose listener the world now carries; OnDestroy compares against it before removing
  // the listener.
  current_ = this;
}

void PlainBodies::OnDestroy() {
  if (world_) {
    for (host::BodyId ground : grounds_) world_->DestroyBody(ground);
  }
  // The next level's bodies are made before this level object goes (its
  // destruction waits for the end of the frame): the world's contact
  // listener is theirs by then and stays.
  if (current_ == this) {
    if (world_) world_->SetContactListener(nullptr);
    current_.Reset();
  }
}

PlainBodies* PlainBodies::ForLevelOf(host::SceneObject& fighter) {
  // The search starts at the fighter itself and climbs to the nearest object with a Level. The
  // component is added on first use, so the fighters of one level share a single PlainBodies.
  host::SceneObject* level = &fighter;
  while (level && !level->GetComponent<Level>()) level = level->Parent();
  if (!level) return nullptr;
  if (PlainBodies* bodies = level->GetComponent<PlainBodies>()) return bodies;
  return &level->AddComponent<PlainBodies>();
}

std::unique_ptr<FighterRig> PlainBodies::MakeRig(host::SceneObject& fighter) {
  // A fighter without a Player component is treated as an enemy, which decides its layers and
  // colour.
  const bool isPlayer = fighter.GetComponent<Player>() != nullptr;
  return std::make_unique<PlainFighterRig>(*this, fighter, isPlayer);
}

std::uint64_t PlainBodies::Register(host::SceneObject& object, PlainFighterRig& rig) {
  // The returned number is the entry's position plus one, which keeps 0 free for bodies without an
  // owner, such as the ground. A rig takes 17 numbers, its capsule and 16 bones: the first rig
  // gets 1 to 17, the second 18 to 34.
  entries_.push_back({&object, &rig, {}});
  if (std::find(rigs_.begin(), rigs_.end(), &rig) == rigs_.end()) rigs_.push_back(&rig);
  return entries_.size();
}

void PlainBodies::Unregister(PlainFighterRig& rig) {
  // Entries are blanked, not erased. Erasing would shift the later ones, and the numbers stored in
  // the world would then point at the wrong objects.
  for (Entry& e : entries_) {
    if (e.rig == &rig) e.rig = nullptr;
  }
  std::erase(rigs_, &rig);
}

std::optional<host::ColliderId> PlainBodies::ColliderOf(const host::SceneObject& object) const {
  for (const PlainFighterRig* rig : rigs_) {
    auto it = rig->boneBodies.find(&object);
    // Bone bodies are created with exactly one collider, so the first is the whole shape. Capsules
    // are not in this map, and asking for one gives no result.
    if (it != rig->boneBodies.end()) return world_->Colliders(it->second).front();
  }
  return std::nullopt;
}

void PlainBodies::Simulate(float seconds) {
  // Zero, negative and not-a-number steps are all refused; PushPoses divides by this value.
  if (!world_ || !(seconds > 0.f)) return;
  // All rigs set their targets before the single step, so both fighters move through the same
  // interval, and results are read once it is complete.
  for (PlainFighterRig* rig : rigs_) rig->PushPoses(seconds);
  world_->Step(seconds);
  for (PlainFighterRig* rig : rigs_) rig->PullPoses();
}

void PlainBodies::LateUpdate() {
  // This is scaled time, so the animation slows together with the slow motion after a hit.
  const float seconds = host::HostContext::Current().time.deltaTime;
  for (PlainFighterRig* rig : rigs_) rig->Animate(seconds);
}

void PlainBodies::OnContact(const host::ContactEvent& event) {
  const bool enter = event.kind == host::ContactKind::CollisionEnter || event.kind == host::ContactKind::TriggerEnter;
  if (!enter) return;
  auto entry = [this](std::uint64_t user) -> const Entry* {
    // Number 0 and unknown numbers give no entry, nor does a rig that has been unregistered or an
    // object that is gone.
    if (user == 0 || user > entries_.size()) return nullptr;
    const Entry& e = entries_[user - 1];
    return (e.rig && e.object) ? &e : nullptr;
  };
  const Entry* a = entry(event.userA);
  const Entry* b = entry(event.userB);
  // Both sides must belong to a rig, so contact with the ground reaches no handler.
  if (!a || !b) return;
  auto deliver = [&](const Entry& mine, const Entry& other) {
    PlainFighterRig& rig = *mine.rig;
    // The puppet handler hears solid collisions of bones and no triggers. The body handler hears
    // both kinds, for bones and the capsule alike, so one bone collision calls both handlers, the
    // puppet's first.
    if (rig.OwnsBone(*mine.object) && event.kind == host::ContactKind::CollisionEnter && rig.puppetHandler) {
      rig.puppetHandler(*mine.object, *other.object);
    }
    if (rig.bodyHandler) rig.bodyHandler(*mine.object, *other.object);
  };
  deliver(*a, *b);
  // A handler may have ended the level's bodies; look the other side up again.
  if ((a = entry(event.userA)) && (b = entry(event.userB))) deliver(*b, *a);
}

// --------------------------------------------------------------------- rig

PlainFighterRig::PlainFighterRig(PlainBodies& bodies, host::SceneObject& fighter, bool isPlayer)
    : bodies_(&bodies), world_(bodies.World()), fighter_(&fighter) {
  host::PhysicsWorld& world = *world_;
  host::SceneObject& body = fighter.CreateChild("VirtualBody");
  body_ = &body;
  virtualBones_.resize(host::kHumanBoneCount);
  for (const auto& info : host::kHumanBones) {
    // The virtual bones are direct children of the body, not nested in each other, because Animate
    // writes model-space poses into them as local ones. They are indexed by bone number.
    virtualBones_[static_cast<int>(info.bone)] = &body.CreateChild(std::string(info.name));
  }
  animator_ = std::make_unique<AnimatorHandle>();
  animator_->animator.SetController(SkillAnimator());

  host::BodyDef def;
  def.position = body.Position();
  def.mass = kBodyMass;
  def.layer = isPlayer ? LayerData::playerHumanoid : LayerData::enemyHumanoid;
  host::ColliderDef capsule;
  capsule.shape = host::ColliderShape::Capsule;
  capsule.radius = kBodyRadius;
  capsule.height = kBodyHeight;
  // Centred at 1 with a height of 2.1, the capsule reaches from -0.05 to 2.05 above the body's
  // origin.
  capsule.center = {0.f, 1.f, 0.f};
  bodyId = world.CreateBody(def, {capsule});
  world.SetUserValue(bodyId, bodies.Register(body, *this));

  host::SceneObject& puppet = fighter.CreateChild("Puppet");
  puppet_ = &puppet;
  for (HumanBone bone : kPuppetBones) {
    host::SceneObject& o = puppet.CreateChild(std::string(host::HumanBoneInfoOf(bone).name));
    // The layer goes to both the scene object and the physics body. SetJointLayer keeps the two in
    // step later.
    const int layer = SkillManager::RestingLayer(bone, isPlayer);
    o.SetLayer(layer);
    // Dynamic without gravity and steered every step: contacts between two
    // puppets need a moving body on one side.
    host::BodyDef boneDef;
    boneDef.useGravity = false;
    boneDef.mass = kBoneMass;
    boneDef.layer = layer;
    host::BodyId id = world.CreateBody(boneDef, {Sphere(IsLimbEnd(bone) ? kLimbEndRadius : kBoneRadius)});
    world.SetUserValue(id, bodies.Register(o, *this));
    boneBodies[&o] = id;
    boneIds_.push_back(id);
    // Pairs the puppet's object with the virtual bone it copies. The position in this list is the
    // index that SetJointLayer and JointLayer take.
    joints_.push_back({bone, &o, virtualBones_[static_cast<int>(bone)]});
  }
  for (const char* name : {"Hand_L_Trail", "Hand_R_Trail", "Foot_L_Trail", "Foot_R_Trail"}) trails_.push_back({name});
  trailOn_.assign(trails_.size(), false);
  look_ = std::make_unique<PlainLook>(fighter, joints_, isPlayer ? PlainLook::kPlayerColor : PlainLook::kEnemyColor);
  // A step of zero poses the bones without advancing the animation. The bodies are then set onto
  // that pose; otherwise the first physics step would fling them there from where they were
  // created, possibly through the opponent.
  Animate(0.f);
  for (const RigJoint& j : joints_) world.SetPose(boneBodies[j.object.Get()], j.object->Position(), j.object->Rotation());
}

PlainFighterRig::~PlainFighterRig() {
  // Unregistering comes first, so that no contact can be delivered to a rig that is being taken
  // apart.
  if (PlainBodies* bodies = bodies_.Get()) bodies->Unregister(*this);
  if (world_) {
    world_->DestroyBody(bodyId);
    // In the order they were made: the world reuses freed places, and the
    // next level's bodies must land in the same ones on every run.
    for (host::BodyId id : boneIds_) world_->DestroyBody(id);
  }
}

void PlainFighterRig::ConfigureBody(const std::string&, const std::string&) {
  // The capsule is held in the fighting plane: it can move along x and y but not z, and contacts
  // cannot turn it. Both parameters are ignored.
  world_->SetFreeze(bodyId, host::FreezePositionZ | host::FreezeRotation);
  world_->SetDrag(bodyId, 0.5f);
}

host::Animator* PlainFighterRig::Animator() const { return body_ ? &animator_->animator : nullptr; }
host::Ref<host::AnimatedState> PlainFighterRig::AnimatorState() const { return animator_.get(); }
void PlainFighterRig::RestartAnimator() { animator_->animator.Rebind(); }

glm::vec3 PlainFighterRig::BodyPosition() const { return world_->Position(bodyId); }

void PlainFighterRig::PlaceBody(const glm::vec3& position) {
  // Object and body are set together. Otherwise the next Simulate would undo the move: PullPoses
  // overwrites the object of a dynamic body, and PushPoses overwrites a kinematic body from its
  // object.
  body_->SetPosition(position);
  world_->SetPose(bodyId, position, body_->Rotation());
}

void PlainFighterRig::SetBodyRotation(const glm::quat& rotation) {
  body_->SetRotation(rotation);
  // The position is taken from the world, so turning the fighter does not shift its body.
  world_->SetPose(bodyId, world_->Position(bodyId), rotation);
}

bool PlainFighterRig::IsKinematic() const { return world_->Kinematic(bodyId); }
void PlainFighterRig::SetKinematic(bool kinematic) { world_->SetKinematic(bodyId, kinematic); }
glm::vec3 PlainFighterRig::Velocity() const { return world_->Velocity(bodyId); }
void PlainFighterRig::SetVelocity(const glm::vec3& velocity) { world_->SetVelocity(bodyId, velocity); }

bool PlainFighterRig::GroundHit(const glm::vec3& origin, const glm::vec3& direction, float length) const {
  host::RayHit hit;
  // The mask has the ground's bit alone, so fighters and their bones do not stop the ray.
  return world_->Raycast(origin, direction, length, 1u << LayerData::ground, &hit);
}

void PlainFighterRig::SetJointLayer(size_t index, int layer) {
  host::SceneObject* o = joints_[index].object.Get();
  o->SetLayer(layer);
  // The physics layer decides what the bone can touch, while JointLayer reads the object's.
  // Changing just one would make the two disagree. The index is not checked.
  world_->SetLayer(boneBodies[o], layer);
}

int PlainFighterRig::JointLayer(size_t index) const { return joints_[index].object->Layer(); }

glm::vec3 PlainFighterRig::ClosestPoint(host::SceneObject& object, const glm::vec3& point) const {
  if (PlainBodies* bodies = bodies_.Get()) {
    if (auto collider = bodies->ColliderOf(object)) return world_->ClosestPoint(*collider, point);
  }
  // Objects without a bone body, and rigs whose bodies component is gone, fall back to the
  // object's own position.
  return object.Position();
}

void PlainFighterRig::ReplaceAllMaterials(const std::string& material) {
  for (auto& set : materials_) {
    // The new name shows on the figure at the next Animate, which compares the whole set with the
    // fighter's own materials.
    for (auto& m : set) m = material;
  }
}

bool PlainFighterRig::OwnsBone(const host::SceneObject& object) const { return boneBodies.count(&object) > 0; }

void PlainFighterRig::PushPoses(float step) {
  // A kinematic capsule is led by its scene object; a dynamic one keeps the pose the world gave
  // it.
  if (world_->Kinematic(bodyId)) world_->SetPose(bodyId, body_->Position(), body_->Rotation());
  for (const RigJoint& j : joints_) {
    const host::BodyId id = boneBodies[j.object.Get()];
    const glm::vec3 at = world_->Position(id);
    world_->SetPose(id, at, j.object->Rotation());
    // The bone gets the speed that closes its gap in one step: 0.1 units at a step of 0.02 gives 5
    // units per second. It is moved by velocity, not placed, so that it sweeps into contacts. With
    // following off it stays where it is.
    world_->SetVelocity(id, follow_ ? (j.object->Position() - at) / step : glm::vec3(0.f));
    // Clears the spin left by earlier contacts; the rotation was already set outright above.
    world_->SetAngularVelocity(id, glm::vec3(0.f));
  }
}

void PlainFighterRig::PullPoses() {
  // Just a dynamic capsule is read back. Bone objects keep their animated pose even when a contact
  // has held their bodies back.
  if (world_->Kinematic(bodyId)) return;
  body_->SetPosition(world_->Position(bodyId));
  body_->SetRotation(world_->Rotation(bodyId));
}

void PlainFighterRig::Animate(float scaledSeconds) {
  if (!body_) return;
  animator_->animator.Update(scaledSeconds);
  const auto modelSpace = host::ComputeModelSpace(animator_->animator.Evaluate());
  for (int b = 0; b < host::kHumanBoneCount; ++b) {
    virtualBones_[b]->SetLocalPosition(modelSpace[b].position);
    virtualBones_[b]->SetLocalRotation(modelSpace[b].rotation);
  }
  // The virtual bones hang under the body, so their world poses already include its place and
  // turn. They must be written before this copy, or the puppet would lag one call behind.
  for (const RigJoint& j : joints_) {
    j.object->SetPosition(j.target->Position());
    j.object->SetRotation(j.target->Rotation());
  }
  // Any material other than the fighter's own is the flash or the knock-out.
  if (look_) look_->Update(materials_ != kOwnMaterials);
}

}  // namespace drawfight
