/*
 * Stages a fight between a player and an enemy on real physics and animation, advanced one fixed
 * frame at a time. Each frame moves the clocks, runs the physics steps that are due, resolves
 * hits, updates the fighters and their routines, then animates. Poses go from the animator to the
 * puppet objects, and on the next physics step to the bodies, while a non-kinematic main body
 * reports its pose back. Contacts travel from the physics listener to the rigs' handlers, and
 * ResolveHits turns the hits pending in the level data into damage routines.
 */
#include "fight_fixture.h"

#include <algorithm>

#include "fighters/SkillManager.h"
#include "platform/log.h"
#include "progression/master_data.h"
#include "util/TimeUtil.h"

namespace drawfight::testing {

using host::HumanBone;

namespace {

constexpr float kFrame = 1.f / 60.f;

// Each entry gets one physics body and one joint, in this order, so the position here is the index
// that SetJointLayer and JointLayer take.
const HumanBone kPuppetBones[] = {
    HumanBone::Hips,         HumanBone::Spine,        HumanBone::Chest,         HumanBone::Head,
    HumanBone::LeftUpperArm, HumanBone::RightUpperArm, HumanBone::LeftLowerArm, HumanBone::RightLowerArm,
    HumanBone::LeftHand,     HumanBone::RightHand,     HumanBone::LeftUpperLeg, HumanBone::RightUpperLeg,
    HumanBone::LeftLowerLeg, HumanBone::RightLowerLeg, HumanBone::LeftFoot,     HumanBone::RightFoot,
};

host::ColliderDef Sphere(float radius) {
  host::ColliderDef c;
  c.shape = host::ColliderShape::Sphere;
  c.radius = radius;
  return c;
}

// Loaded on the first call and shared by later rigs; each rig still plays it through an animator
// of its own.
const std::shared_ptr<const host::AnimatorController>& SkillAnimator() {
  static const auto controller = host::AnimatorController::Load(
      "Skills/SkillAnimator", host::AnimatorController::AssetFolderReader(DRAWFIGHT_ASSETS_DIR));
  return controller;
}

}  // namespace

// ------------------------------------------------------------------ TestRig

TestRig::TestRig(FightFixture& fixture, host::SceneObject& fighter, bool isPlayer) : _fixture(fixture) {
  host::PhysicsWorld& world = *fixture.world;
  host::SceneObject& body = fighter.CreateChild("VirtualBody");
  _body = &body;
  // Indexed by the bone's enum value, which lets Animate walk model-space poses and bones with the
  // same counter.
  _virtualBones.resize(host::kHumanBoneCount);
  for (const auto& info : host::kHumanBones) _virtualBones[static_cast<int>(info.bone)] = &body.CreateChild(std::string(info.name));
  _animator = std::make_unique<AnimatorHandle>();
  _animator->animator.SetController(SkillAnimator());

  host::BodyDef def;
  def.position = body.Position();
  def.mass = 60.f;
  def.layer = isPlayer ? LayerData::playerHumanoid : LayerData::enemyHumanoid;
  host::ColliderDef capsule;
  capsule.shape = host::ColliderShape::Capsule;
  capsule.radius = 0.4f;
  capsule.height = 2.1f;
  capsule.center = {0.f, 1.05f, 0.f};  // the capsule's foot on y = 0: a floored placement never sinks it
  bodyId = world.CreateBody(def, {capsule});
  // The number stored on the body is how the contact listener finds the scene object and rig
  // again.
  world.SetUserValue(bodyId, fixture.Register(body, *this));

  host::SceneObject& puppet = fighter.CreateChild("Puppet");
  _puppet = &puppet;
  for (HumanBone bone : kPuppetBones) {
    host::SceneObject& o = puppet.CreateChild(std::string(host::HumanBoneInfoOf(bone).name));
    const int layer = SkillManager::RestingLayer(bone, isPlayer);
    o.SetLayer(layer);
    // Dynamic without gravity, steered onto its animated bone every step:
    // contacts between two puppets need a moving body on one side.
    host::BodyDef boneDef;
    boneDef.useGravity = false;
    boneDef.mass = 2.f;
    boneDef.layer = layer;
    const bool limbEnd = bone == HumanBone::LeftHand || bone == HumanBone::RightHand ||
                         bone == HumanBone::LeftFoot || bone == HumanBone::RightFoot;
    // Created without a position. The fixture's constructor moves these bodies onto their bones
    // once both fighters are set up.
    host::BodyId id = world.CreateBody(boneDef, {Sphere(limbEnd ? 0.12f : 0.15f)});
    world.SetUserValue(id, fixture.Register(o, *this));
    boneBodies[&o] = id;
    _joints.push_back({bone, &o, _virtualBones[static_cast<int>(bone)]});
  }

  for (const char* name : {"Hand_L_Trail", "Hand_R_Trail", "Foot_L_Trail", "Foot_R_Trail", "Body_Trail"})
    _trails.push_back({name});
  trailOn.assign(_trails.size(), true);
  trailVisible.assign(_trails.size(), true);
  Animate(0.f);
}

TestRig::~TestRig() = default;

void TestRig::ConfigureBody(const std::string& controller, const std::string& physicsMaterial) {
  controllerPath = controller;
  physicsMaterialPath = physicsMaterial;
  host::PhysicsWorld& world = *_fixture.world;
  // Keeps the fight in the x-y plane and the capsule upright; turning happens only through
  // explicit pose changes.
  world.SetFreeze(bodyId, host::FreezePositionZ | host::FreezeRotation);
  world.SetDrag(bodyId, 0.5f);
}

glm::vec3 TestRig::BodyPosition() const { return _fixture.world->Position(bodyId); }

// Sets both the scene object and the body. With the object alone, PullPoses would overwrite it on
// the next step of a dynamic body; with the body alone, PushPoses would overwrite it on a
// kinematic one.
void TestRig::PlaceBody(const glm::vec3& position) {
  _body->SetPosition(position);
  _fixture.world->SetPose(bodyId, position, _body->Rotation());
}

void TestRig::SetBodyRotation(const glm::quat& rotation) {
  _body->SetRotation(rotation);
  _fixture.world->SetPose(bodyId, _fixture.world->Position(bodyId), rotation);
}

bool TestRig::IsKinematic() const { return _fixture.world->Kinematic(bodyId); }
void TestRig::SetKinematic(bool kinematic) { _fixture.world->SetKinematic(bodyId, kinematic); }
glm::vec3 TestRig::Velocity() const { return _fixture.world->Velocity(bodyId); }
void TestRig::SetVelocity(const glm::vec3& velocity) { _fixture.world->SetVelocity(bodyId, velocity); }

// The mask holds only the ground layer's bit, so fighters standing in the ray's way are not hit.
bool TestRig::GroundHit(const glm::vec3& origin, const glm::vec3& direction, float length) const {
  host::RayHit hit;
  return _fixture.world->Raycast(origin, direction, length, 1u << LayerData::ground, &hit);
}

// The layer is kept twice: JointLayer reads the object's, the collision matrix works on the
// body's. Changing one alone would make them disagree.
void TestRig::SetJointLayer(size_t index, int layer) {
  host::SceneObject* o = _joints[index].object.Get();
  o->SetLayer(layer);
  _fixture.world->SetLayer(boneBodies[o], layer);
}

int TestRig::JointLayer(size_t index) const { return _joints[index].object->Layer(); }

// The object may belong to either fighter, so both rigs are searched. Bones have a single sphere,
// hence collider 0. An object that is no puppet bone, such as the main body, gives its own
// position.
glm::vec3 TestRig::ClosestPoint(host::SceneObject& object, const glm::vec3& point) const {
  for (const auto& e : _fixture.PlayerRig().boneBodies)
    if (e.first == &object) return _fixture.world->ClosestPoint(_fixture.world->Colliders(e.second)[0], point);
  for (const auto& e : _fixture.EnemyRig().boneBodies)
    if (e.first == &object) return _fixture.world->ClosestPoint(_fixture.world->Colliders(e.second)[0], point);
  return object.Position();
}

// Replaces only as many sets as both lists have; surplus input is ignored and the number of
// renderers stays the same.
void TestRig::SetRendererMaterials(const std::vector<std::vector<std::string>>& sets) {
  for (size_t i = 0; i < materials.size() && i < sets.size(); ++i) materials[i] = sets[i];
}

void TestRig::ReplaceAllMaterials(const std::string& material) {
  for (auto& set : materials)
    for (auto& m : set) m = material;
}

void TestRig::PushPoses(float step) {
  host::PhysicsWorld& world = *_fixture.world;
  // A kinematic body follows its scene object. For a dynamic one the direction is reversed, in
  // PullPoses.
  if (world.Kinematic(bodyId)) world.SetPose(bodyId, _body->Position(), _body->Rotation());
  for (const RigJoint& j : _joints) {
    const host::BodyId id = boneBodies[j.object.Get()];
    const glm::vec3 at = world.Position(id);
    world.SetPose(id, at, j.object->Rotation());
    // The body stays where it is and gets the speed that closes the gap in one step: 0.1 units at
    // a step of 0.02 s gives 5 units/s. It thus sweeps through the space between and can touch
    // things there, which a jump to the target would skip.
    world.SetVelocity(id, (j.object->Position() - at) / step);
    world.SetAngularVelocity(id, glm::vec3(0.f));
  }
}

void TestRig::PullPoses() {
  host::PhysicsWorld& world = *_fixture.world;
  if (world.Kinematic(bodyId)) return;
  _body->SetPosition(world.Position(bodyId));
  _body->SetRotation(world.Rotation(bodyId));
}

// With 0 seconds the pose is worked out again without advancing the animation.
void TestRig::Animate(float scaledSeconds) {
  _animator->animator.Update(scaledSeconds);
  const auto modelSpace = host::ComputeModelSpace(_animator->animator.Evaluate());
  for (int b = 0; b < host::kHumanBoneCount; ++b) {
    // The virtual bones are all direct children of the body object, so model-space poses can serve
    // as local ones.
    _virtualBones[b]->SetLocalPosition(modelSpace[b].position);
    _virtualBones[b]->SetLocalRotation(modelSpace[b].rotation);
  }
  // The puppet hangs under another parent, so world poses are copied. This must come after the
  // loop above, or the puppet would trail by a frame.
  for (const RigJoint& j : _joints) {
    j.object->SetPosition(j.target->Position());
    j.object->SetRotation(j.target->Rotation());
  }
}

// ------------------------------------------------------------- FightFixture

FightFixture::FightFixture(float playerX, float enemyX) {
  world = std::make_shared<host::PhysicsWorld>();
  context->physics = world;
  // Everything is switched off first, so only the pairs listed below can touch.
  for (int a = 0; a < host::kPhysicsLayerCount; ++a)
    for (int b = 0; b < host::kPhysicsLayerCount; ++b) world->SetLayerCollision(a, b, false);
  world->SetLayerCollision(LayerData::ground, LayerData::playerHumanoid, true);
  world->SetLayerCollision(LayerData::ground, LayerData::enemyHumanoid, true);
  // The two sides differ: the player's attack layer meets only the enemy's puppet, while the
  // enemy's also meets the player's main body and attacking limbs.
  world->SetLayerCollision(LayerData::playerPuppetAttack, LayerData::enemyPuppet, true);
  world->SetLayerCollision(LayerData::enemyPuppetAttack, LayerData::playerPuppet, true);
  world->SetLayerCollision(LayerData::enemyPuppetAttack, LayerData::playerHumanoid, true);
  world->SetLayerCollision(LayerData::enemyPuppetAttack, LayerData::playerPuppetAttack, true);

  host::BodyDef groundDef;
  groundDef.isStatic = true;
  // The slab is 1 high and centred at -0.5, so its top lies at y = 0, where the fighters' feet
  // start.
  groundDef.position = {0.f, -0.5f, 0.f};
  groundDef.layer = LayerData::ground;
  host::ColliderDef slab;
  slab.shape = host::ColliderShape::Box;
  slab.size = {60.f, 1.f, 6.f};
  world->CreateBody(groundDef, {slab});

  world->SetContactListener([this](const host::ContactEvent& e) {
    const bool enter = e.kind == host::ContactKind::CollisionEnter || e.kind == host::ContactKind::TriggerEnter;
    if (!enter) return;
    ++contactsThisFrame;
    host::SceneObject* a = ObjectOf(e.userA);
    host::SceneObject* b = ObjectOf(e.userB);
    if (!a || !b) return;
    auto deliver = [&](host::SceneObject& mine, host::SceneObject& other, std::uint64_t user) {
      TestRig* rig = _entries[user - 1].rig;
      // A puppet bone's collision goes to puppetHandler and then to bodyHandler as well; a
      // trigger, or a contact of the main body, reaches bodyHandler only.
      const bool isPuppetBone = rig->boneBodies.count(&mine) > 0;
      if (isPuppetBone && e.kind == host::ContactKind::CollisionEnter && rig->puppetHandler)
        rig->puppetHandler(mine, other);
      if (rig->bodyHandler) rig->bodyHandler(mine, other);
    };
    // Reported once from each side, so each rig sees its own part as the first argument.
    deliver(*a, *b, e.userA);
    deliver(*b, *a, e.userB);
  });

  progression::MasterData::Load("Default", {});
  data.user.physicsVersion = "Manual";
  data.user.modelName = "Player_Garro";
  data.user.effectVersion = 1;
  data.user.skillNames = {"走る", "ジャンプハイキック", "逆ローリングキック", "ためパンチ", "ジャンプ地面パンチ",
                          "連続パンチ", "バックジャンプ", "アッパー", "旋風脚"};

  host::SceneObject& playerObject = context->scene.CreateObject("Player");
  // Must precede the rig, whose constructor reads the world position for the main body.
  playerObject.SetPosition({playerX, 0.f, 0.f});
  player = &playerObject.AddComponent<Player>();
  player->rig = std::make_unique<TestRig>(*this, playerObject, true);

  host::SceneObject& enemyObject = context->scene.CreateObject("Enemy");
  enemyObject.SetPosition({enemyX, 0.f, 0.f});
  enemy = &enemyObject.AddComponent<Enemy>();
  enemy->rig = std::make_unique<TestRig>(*this, enemyObject, false);

  data.level.player = player;
  data.level.enemy = enemy;
  data.level.enemies = {enemy};
  data.level.tutorial = false;

  {
    host::ScopedExpectErrors missingHud;  // the HUD and marker templates are not part of this stage
    player->StartLevel(data);
    enemy->StartLevel(data, *progression::MasterData::GetEnemyLevel(1));
    enemy->Spawn(data);
  }
  // These directions are fixed, whatever the starting places: a test that puts the player on the
  // right has to turn it itself.
  player->TurnTowards(1, true, 1.f);
  enemy->TurnTowards(-1, true, 1.f);
  PlayerRig().Animate(0.f);
  EnemyRig().Animate(0.f);
  // The turns changed the poses after the bodies were made. A bone body left behind would get a
  // huge speed from the first PushPoses and could touch the other fighter on its way.
  for (TestRig* rig : {&PlayerRig(), &EnemyRig()})
    for (const RigJoint& j : rig->Joints()) world->SetPose(rig->boneBodies[j.object.Get()], j.object->Position(), j.object->Rotation());
}

FightFixture::~FightFixture() {
  // The listener captures this fixture, and the world is shared with the context, so it is
  // detached before the fixture's members go.
  world->SetContactListener(nullptr);
  context->scene.Clear();
}

// Returns a number counted from 1, leaving 0 for bodies without an owner, such as the ground.
// Entries are not removed, so a number stays valid for the fixture's life.
std::uint64_t FightFixture::Register(host::SceneObject& object, TestRig& rig) {
  _entries.push_back({&object, &rig});
  return _entries.size();
}

host::SceneObject* FightFixture::ObjectOf(std::uint64_t userValue) const {
  if (userValue == 0 || userValue > _entries.size()) return nullptr;
  return _entries[userValue - 1].object.Get();
}

// An unreadable or unparsable trigger gives an empty one instead of failing here.
SkillTrigger FightFixture::Trigger(const std::string& name) {
  const std::string path = "SkillTriggers/" + name;
  auto text = context->resources.LoadText(path);
  auto trigger = text ? SkillTrigger::Parse(*text, path) : std::nullopt;
  return trigger ? *trigger : SkillTrigger{};
}

void FightFixture::StartPlayerSkill(const SkillTrigger& trigger) {
  player->skillSearchInputs = trigger.skillSearchInputs;
  player->skillInputs.clear();
  for (const glm::vec3& p : trigger.skillSearchInputs)
    player->skillInputs.push_back({p.x * static_cast<float>(player->direction), p.y, p.z});
  data.level.justPointerDownBoneType = trigger.boneType;
  player->coSkill = util::StartRoutine(player->CoPlaySkill(data));
}

namespace {

// The hit's slow motion as the level's camera effect plays it.
host::Routine CoHitSlowMotion() {
  util::TimeUtil::SetTimeScale(0.1f);
  host::Routine wait = util::ManualCoroutine::CoWait(0.4f, true);
  co_yield std::move(wait);
  util::TimeUtil::SetTimeScale(1.f);
}

}  // namespace

// Accepts at most one hit per call. A pending player hit goes first; otherwise the first enemy hit
// that is at least 0.02 s old is taken.
void FightFixture::ResolveHits() {
  LevelData& level = data.level;
  const auto now = context->Wall().Now();
  const AttackData* hit = nullptr;
  if (!level.playerAttacks.empty()) {
    hit = &level.playerAttacks.front();
  } else {
    for (const AttackData& a : level.enemyAttacks)
      if (host::SecondsBetween(a.startAt, now) >= 0.02) {
        hit = &a;
        break;
      }
  }
  if (hit && hit->toCharacter) {
    // Copied because hit points into lists that are cleared or trimmed below.
    AttackData attack = *hit;
    ++acceptedHits;
    accepted.push_back(attack);
    if (attack.toCharacter.Get() == enemy) {
      // A landed player hit cancels the enemy's waiting ones, so the player wins a close exchange.
      level.enemyAttacks.clear();
      player->Attack(data, enemy);
      enemy->coDamege = util::StartRoutine(enemy->CoDamage(data, attack));
    } else {
      enemy->Attack(data);
      player->coDamege = util::StartRoutine(player->CoDamage(data, attack));
    }
    cameraEffect = util::StartRoutine(CoHitSlowMotion());
  }
  // One swing can touch several bones in a frame; the rest are dropped so that it counts once.
  // Enemy hits still too young stay for a later frame.
  level.playerAttacks.clear();
  std::erase_if(level.enemyAttacks, [&](const AttackData& a) { return host::SecondsBetween(a.startAt, now) >= 0.02; });
}

void FightFixture::StepPhysics() {
  _backlog += context->time.deltaTime;
  const float step = context->time.fixedDeltaTime;
  // Without this a step of zero would never use up the backlog and the loop would not end.
  if (step <= 0.f) return;
  // Time left over is carried to the next frame. With a step of 0.02 s, the first frame's 0.0167 s
  // runs nothing; the second brings 0.0333 s, runs one step and keeps 0.0133 s.
  while (_backlog > step) {
    player->ManualFixedUpdate(data);
    enemy->ManualFixedUpdate(data);
    PlayerRig().PushPoses(step);
    EnemyRig().PushPoses(step);
    world->Step(step);
    PlayerRig().PullPoses();
    EnemyRig().PullPoses();
    _backlog -= step;
  }
}

void FightFixture::Step() {
  host::Time& t = context->time;
  t.unscaledDeltaTime = kFrame;
  // Only game time is scaled. The unscaled clock and the wall clock advance by the full frame, so
  // the 0.02 s wait of enemy hits does not stretch in slow motion.
  t.deltaTime = kFrame * t.timeScale;
  t.time += t.deltaTime;
  t.unscaledTime += kFrame;
  ++t.frameCount;
  if (auto* wall = context->ManualWall()) wall->Advance(kFrame);
  contactsThisFrame = 0;

  StepPhysics();
  // Comes after the physics, whose contacts queue the hits, and before the routine slots, so a
  // damage routine started here is stepped in the same frame.
  if (resolveHits) ResolveHits();
  player->ManualUpdate(data);
  enemy->ManualUpdate(data);
  for (Character* c : {static_cast<Character*>(player), static_cast<Character*>(enemy)}) {
    util::StepSlot(c->coSkill);
    util::StepSlot(c->coDamege);
    util::StepSlot(c->coDamageMaterial);
    util::StepSlot(c->coDamageMotion);
  }
  util::StepSlot(cameraEffect);
  // Runs after the routines, so a state they have just chosen shows in this frame's pose, and
  // before the late updates, which then see the new bones.
  PlayerRig().Animate(t.deltaTime);
  EnemyRig().Animate(t.deltaTime);
  player->ManualLateUpdate(data);
  enemy->ManualLateUpdate(data);
}

}  // namespace drawfight::testing
