// "skills": every skill performed in turn from its demonstration stroke
// against an opponent standing in its reach, in the game's side view. The
// fighters are the real Player and Enemy with their skill routines, attack
// windows, contact handlers and damage reactions, on their prepared models'
// active ragdolls (the player's model, the first enemy level's model) on a
// ground slab. The frame runs in the level's order: manual physics steps at
// the scaled fixed step, one hit, the fighters' updates, their routine
// slots, the turning.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/DeveloperScenes.h"
#include "app/scenes/SceneShapes.h"
#include "fighters/Enemy.h"
#include "fighters/Player.h"
#include "records/Data.h"
#include "platform/camera.h"
#include "platform/format.h"
#include "platform/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/physics/physics_scene.h"
#include "engine/render/render_settings.h"
#include "engine/render/scene_camera.h"
#include "engine/render/scene_render.h"
#include "engine/ui/ui.h"
#include "progression/master_data.h"
#include "ragdoll/RagdollSandbox.h"
#include "stroke/SkillTrigger.h"
#include "util/ManualCoroutine.h"
#include "util/TimeUtil.h"

namespace {

using drawfight::Character;
using drawfight::Data;
using drawfight::Enemy;
using drawfight::Player;
using drawfight::SkillTrigger;
using app::Shape;
using host::SceneObject;

/// One skill of the show: its demonstration stroke and where the opponent stands.
struct SkillShow {
  const char* trigger;  ///< "SkillTriggers/" + this
  float reach;          ///< the opponent's distance in front of the performer, world units
};

// The enemy-only double punch is performed by the enemy at the player.
const SkillShow kShows[] = {
    {"Run", 3.f},          {"BackJump", 0.6f},        {"ChargePunch", 1.3f},        {"DoublePunch", 2.f},
    {"ContinuousPunch", 2.5f}, {"JumpHighKick", 0.8f}, {"ReverseRollingKick", 2.f}, {"Upper", 0.6f},
    {"JumpGroundPunch", 1.75f}, {"JumpRollingKick", 1.3f},
};

constexpr float kPerformerX = -1.6f;
constexpr const char* kPlayerModel = "Player_Garro";

bool ByEnemy(const SkillShow& show) { return std::string(show.trigger) == "DoublePunch"; }

std::optional<SkillTrigger> LoadTrigger(const std::string& name) {
  const std::string path = "SkillTriggers/" + name;
  const auto text = host::HostContext::Current().resources.LoadText(path);
  return text ? SkillTrigger::Parse(*text, path) : std::nullopt;
}

// The hit's slow motion, as the level's camera effect plays it.
host::Routine CoHitSlowMotion() {
  util::TimeUtil::SetTimeScale(0.1f);
  host::Routine wait = util::ManualCoroutine::CoWait(0.4f, true);
  co_yield std::move(wait);
  util::TimeUtil::SetTimeScale(1.f);
}

class SkillStage : public host::Component {
 public:
  void Build(host::HostContext& context, host::UiText* label, SceneObject& camera) {
    _label = label;
    _camera = &camera;
    // The game's physics and layer collisions, and a ground slab with its top at y = 0.
    _sandbox = std::make_unique<drawfight::RagdollSandbox>(context);
    progression::MasterData::Load("Default", {});
    {
      host::ScopedExpectErrors noSaveFolder;  // a developer scene plays on a fresh record in memory
      _data = std::make_unique<Data>();
    }
    _data->user.physicsVersion = "Manual";
    _data->user.modelName = kPlayerModel;
    _data->user.effectVersion = 1;
    _data->user.skillNames = {"走る", "ジャンプハイキック", "逆ローリングキック", "ためパンチ", "ジャンプ地面パンチ",
                              "連続パンチ", "バックジャンプ", "アッパー", "旋風脚"};
    _data->level.tutorial = false;
    _show = util::StartRoutine(CoShowAll());
  }

  void Update() override {
    if (!_data) return;
    StepPhysics();
    ResolveHit();
    Player* player = _data->level.player.Get();
    Enemy* enemy = _data->level.enemy.Get();
    if (player) player->ManualUpdate(*_data);
    if (enemy) enemy->ManualUpdate(*_data);
    for (Character* c : Fighters()) {
      util::StepSlot(c->coSkill);
      util::StepSlot(c->coDamege);
      util::StepSlot(c->coDamageMaterial);
      util::StepSlot(c->coDamageMotion);
    }
    util::StepSlot(_cameraEffect);
    util::StepSlot(_show);
    if (player) player->ManualLateUpdate(*_data);
    if (enemy) enemy->ManualLateUpdate(*_data);
    FollowPerformer();
  }

 private:
  std::vector<Character*> Fighters() const {
    std::vector<Character*> out;
    if (Player* p = _data->level.player.Get(); p && p->rig) out.push_back(p);
    if (Enemy* e = _data->level.enemy.Get(); e && e->rig) out.push_back(e);
    return out;
  }

  host::Routine CoShowAll() {
    while (true) {
      for (const SkillShow& show : kShows) {
        Spawn(show);
        _hits = 0;
        co_yield 0.5f;
        Character* performer = Perform(show);
        if (!performer) continue;
        host::Ref<Character> watched = performer;
        host::Routine done = util::ManualCoroutine::CoWaitUntil([watched] { return watched && watched->coSkill; });
        co_yield std::move(done);
        co_yield 1.2f;
        host::Log::Info(host::Format("[SkillsScene] {0}: {1} hits", show.trigger, _hits));
      }
      host::Log::Info(host::Format("[SkillsScene] every skill performed by frame {0}",
                                   host::HostContext::Current().time.frameCount));
    }
  }

  /// Fresh fighters for one skill: the performer at kPerformerX facing the
  /// other, who stands `reach` in front of it.
  void Spawn(const SkillShow& show) {
    for (Character* c : Fighters()) host::HostContext::Current().scene.Destroy(c->Object());
    const bool byEnemy = ByEnemy(show);
    const float playerX = byEnemy ? kPerformerX + show.reach : kPerformerX;
    const float enemyX = byEnemy ? kPerformerX : kPerformerX + show.reach;
    host::Scene& scene = host::HostContext::Current().scene;

    SceneObject& playerObject = scene.CreateObject("Player");
    playerObject.SetPosition({playerX, 0.f, 0.f});
    Player& player = playerObject.AddComponent<Player>();

    SceneObject& enemyObject = scene.CreateObject("Enemy");
    enemyObject.SetPosition({enemyX, 0.f, 0.f});
    Enemy& enemy = enemyObject.AddComponent<Enemy>();

    _data->level.player = &player;
    _data->level.enemy = &enemy;
    _data->level.enemies = {&enemy};
    {
      // StartLevel loads the models and makes their rigs (the default rig
      // factory); the enemy is parked, then spawned where it stands.
      host::ScopedExpectErrors noHud;  // the HUD and marker templates are not part of this stage
      player.StartLevel(*_data);
      enemy.StartLevel(*_data, *progression::MasterData::GetEnemyLevel(1));
      enemy.Object().SetActive(false);
      enemy.Spawn(*_data);
    }
    // Nobody is knocked out here: every skill meets a standing opponent.
    player.hp = player.maxHp = 1000.f;
    enemy.hp = enemy.maxHp = 1000.f;
    player.TurnTowards(playerX < enemyX ? 1 : -1, true, 1.f);
    enemy.TurnTowards(playerX < enemyX ? -1 : 1, true, 1.f);
    // Made after this frame's physics step: shown in their stance now, not
    // in the models' T-pose until the next step.
    player.rig->PoseNow();
    enemy.rig->PoseNow();
    if (_label) _label->text = show.trigger;
    _performer = byEnemy ? static_cast<Character*>(&enemy) : static_cast<Character*>(&player);
    const float centreX = 0.5f * (playerX + enemyX);
    _performerToCentre = centreX - (byEnemy ? enemyX : playerX);
    Frame(centreX);
  }

  /// Keeps the performer in view where its move carries it (the rolling
  /// kicks and the run leave their start), at the offset it was framed with.
  void FollowPerformer() {
    if (!_performer || !_performer->rig) return;
    Frame(_performer->rig->BodyPosition().x + _performerToCentre);
  }

  /// The side view centred between the fighters, wide enough for the moves
  /// that leave their start (the back jump, the run).
  void Frame(float centreX) {
    if (!_camera) return;
    host::Camera look;
    look.LookAt({centreX, 2.1f, 10.f}, {centreX, 1.5f, 0.0f});
    _camera->SetPosition(look.position);
    _camera->SetRotation(look.rotation);
  }

  /// Starts the skill as the skill turn does after a release drawn from the
  /// trigger's limb (the enemy-only skill as the enemy's attack).
  Character* Perform(const SkillShow& show) {
    const std::optional<SkillTrigger> trigger = LoadTrigger(show.trigger);
    Player* player = _data->level.player.Get();
    Enemy* enemy = _data->level.enemy.Get();
    if (!trigger || !player || !enemy) {
      host::Log::Error(host::Format("[SkillsScene] no trigger {0}", show.trigger));
      return nullptr;
    }
    if (_label) _label->text = host::Format("{0}  {1}", show.trigger, trigger->animationName);
    if (ByEnemy(show)) {
      enemy->coSkill = util::StartRoutine(enemy->CoPlaySkill(*_data, *trigger, true));
      return enemy;
    }
    player->skillSearchInputs = trigger->skillSearchInputs;
    player->skillInputs.clear();
    for (const glm::vec3& p : trigger->skillSearchInputs)
      player->skillInputs.push_back({p.x * static_cast<float>(player->direction), p.y, p.z});
    // The drawn stroke, where the finger drew it: from the limb's marker.
    if (host::SceneObject* limb = player->rig->BoneTarget(drawfight::SkillManager::GetBone(trigger->boneType))) {
      std::vector<glm::vec3> line;
      for (const glm::vec3& p : player->skillInputs) line.push_back(limb->Position() + p);
      player->rig->SetLinePoints(line);
    }
    _data->level.justPointerDownBoneType = trigger->boneType;
    player->coSkill = util::StartRoutine(player->CoPlaySkill(*_data));
    return player;
  }

  void StepPhysics() {
    const host::Time& t = host::HostContext::Current().time;
    _backlog += t.deltaTime;
    const float step = t.fixedDeltaTime;
    if (step <= 0.f) return;
    const std::vector<Character*> fighters = Fighters();
    while (_backlog > step) {
      for (Character* c : fighters) c->ManualFixedUpdate(*_data);
      host::PhysicsScene::Current().Step(step);
      _backlog -= step;
      if (!_data->level.playerAttacks.empty() || !_data->level.enemyAttacks.empty()) break;  // one hit per frame
    }
  }

  // One pending hit per frame, the player's first, as the level resolves them.
  void ResolveHit() {
    drawfight::LevelData& level = _data->level;
    const drawfight::AttackData* hit = nullptr;
    if (!level.playerAttacks.empty())
      hit = &level.playerAttacks.front();
    else if (!level.enemyAttacks.empty())
      hit = &level.enemyAttacks.front();
    if (hit && hit->toCharacter && hit->fromCharacter) {
      const drawfight::AttackData attack = *hit;
      if (Enemy* victim = dynamic_cast<Enemy*>(attack.toCharacter.Get())) {
        if (Player* attacker = dynamic_cast<Player*>(attack.fromCharacter.Get())) attacker->Attack(*_data, victim);
        victim->coDamege = util::StartRoutine(victim->CoDamage(*_data, attack));
      } else if (Player* victim = dynamic_cast<Player*>(attack.toCharacter.Get())) {
        if (Enemy* attacker = dynamic_cast<Enemy*>(attack.fromCharacter.Get())) attacker->Attack(*_data);
        victim->coDamege = util::StartRoutine(victim->CoDamage(*_data, attack));
      }
      _cameraEffect = util::StartRoutine(CoHitSlowMotion());
      ++_hits;
    }
    level.playerAttacks.clear();
    level.enemyAttacks.clear();
  }

  std::unique_ptr<drawfight::RagdollSandbox> _sandbox;
  std::unique_ptr<Data> _data;
  util::RoutineSlot _show;
  util::RoutineSlot _cameraEffect;
  float _backlog = 0.f;
  int _hits = 0;  // hits landed in the current skill's turn
  host::Ref<Character> _performer;  // who performs the current skill
  float _performerToCentre = 0.f;   // the view's centre from the performer's body, world units
  host::UiText* _label = nullptr;
  host::Ref<SceneObject> _camera;
};

host::UiText* BuildLabel(host::HostContext& context) {
  SceneObject& canvasObject = context.scene.CreateObject("Canvas");
  canvasObject.SetLayer(5);
  canvasObject.AddComponent<host::RectTransform>();
  canvasObject.AddComponent<host::Canvas>();
  SceneObject& title = canvasObject.CreateChild("SkillName");
  title.SetLayer(5);
  auto& rect = title.AddComponent<host::RectTransform>();
  rect.anchorMin = rect.anchorMax = {0.5f, 1.0f};
  rect.anchoredPosition = {0, -110};
  rect.sizeDelta = {680, 110};  // inside the portrait screen, so bestFit shrinks the long names
  auto& label = title.AddComponent<host::UiText>();
  label.fontSize = 54;
  label.color = {1, 1, 1, 1};
  label.alignment = 4;
  label.outlineWidth = 3.0f;
  label.outlineColor = {0.1f, 0.1f, 0.2f, 1.0f};
  label.bestFit = true;
  label.minSize = 20;
  label.maxSize = 54;
  return &label;
}

void BuildSkills(host::HostContext& context) {
  SceneObject& world = context.scene.CreateObject("World");
  auto& settings = world.AddComponent<host::RenderSettings>();
  settings.ambient = {0.45f, 0.45f, 0.52f};

  SceneObject& sun = world.CreateChild("Sun");
  // The light shines along its object's +z; quatLookAt points -z, hence the minus.
  sun.SetLocalRotation(glm::quatLookAt(-glm::normalize(glm::vec3(-0.3f, -1.f, -0.6f)), glm::vec3(0, 1, 0)));
  auto& light = sun.AddComponent<host::SceneLight>();
  light.shadowCenter = {0, 0, 0};
  light.shadowRadius = 6.0f;

  SceneObject& cameraObject = world.CreateChild("Main Camera");
  cameraObject.SetTag("MainCamera");
  auto& camera = cameraObject.AddComponent<host::SceneCamera>();
  camera.backgroundColor = {0.62f, 0.70f, 0.80f, 1.0f};
  camera.cullingMask = ~(1u << 5);
  camera.fieldOfView = 50.f;

  Shape(world, "Ground", "Plane", {0, 0, 0}, {3.0f, 1, 0.8f}, {0.55f, 0.58f, 0.52f, 1});
  for (int i = -8; i <= 8; ++i)  // metre marks along the fighting line
    Shape(world, "Mark", "Box", {static_cast<float>(i), 0.005f, 1.2f}, {0.04f, 0.01f, 0.3f}, {0.3f, 0.3f, 0.3f, 1});

  SceneObject& stage = context.scene.CreateObject("SkillStage");
  stage.AddComponent<SkillStage>().Build(context, BuildLabel(context), cameraObject);
}

const app::DeveloperSceneRegistrar kSkills{
    "skills", "every skill performed in turn from its stroke against a standing opponent", &BuildSkills};

}  // namespace
