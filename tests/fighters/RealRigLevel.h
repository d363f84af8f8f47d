#pragma once
// The fighters on their real bodies, set up as a level sets them up: a
// player and an enemy (the rig factory asked before the models load, the
// models loaded by StartLevel, the enemy parked and spawned), standing on a
// ground box and stepped as the level steps them (fixed passes, then manual
// physics steps at the game's step). Shared by the real-rig tests and their
// measurements under bench/.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "fighters/ActiveRagdollRig.h"
#include "fighters/Enemy.h"
#include "fighters/FighterSpacing.h"
#include "fighters/GameRecords.h"
#include "fighters/Player.h"
#include "fighters/SkillManager.h"
#include "engine/core/frame_loop.h"
#include "platform/log.h"
#include "engine/physics/physics_scene.h"
#include "engine/render/scene_render.h"
#include "progression/master_data.h"
#include "ragdoll/RagdollSandbox.h"
#include "util/TimeUtil.h"

namespace drawfight::testing {


inline constexpr float kPhysicsStep = 0.02f;  // the level's step at time scale 1

class RealRigLevel;

/// The level's per-frame work, run inside the frame loop's Update and
/// LateUpdate: manual physics steps over the scaled time, the frame's one
/// hit, the fighters' updates and their routine slots.
class LevelDriver : public host::Component {
 public:
  RealRigLevel* level = nullptr;
  void Update() override;
  void LateUpdate() override;
};

class RealRigLevel {
 public:
  explicit RealRigLevel(const std::string& model, float playerX = -1.f, float enemyX = 1.f) {
    host::RegisterRenderComponents(context->registry);
    sandbox = std::make_unique<RagdollSandbox>(*context);
    context->time.fixedDeltaTime = kPhysicsStep;
    util::TimeUtil::SetTimeScale(1.f);

    progression::MasterData::Load("Default", {});
    data.user.physicsVersion = "Manual";
    data.user.modelName = model;
    data.user.effectVersion = 1;
    data.user.skillNames = {"走る", "ジャンプハイキック", "逆ローリングキック", "ためパンチ", "ジャンプ地面パンチ",
                            "連続パンチ", "バックジャンプ", "アッパー", "旋風脚"};

    host::SceneObject& playerObject = context->scene.CreateObject("Player");
    playerObject.SetPosition({playerX, 0.f, 0.f});
    player = &playerObject.AddComponent<Player>();
    host::SceneObject& enemyObject = context->scene.CreateObject("Enemy_1");
    enemyObject.SetPosition({enemyX, 0.f, 0.f});
    enemy = &enemyObject.AddComponent<Enemy>();
    data.level.player = player;
    data.level.enemy = enemy;
    data.level.enemies = {enemy};

    // As the level starts: the rig factory is asked first (the fighters
    // carry no model yet), then StartLevel loads the models.
    const FighterRigFactory factory = ActiveRagdollRig::Factory();
    for (Character* c : {static_cast<Character*>(player), static_cast<Character*>(enemy)})
      if (!c->rig) c->rig = factory(c->Object());
    {
      host::ScopedExpectErrors missingHud;  // the HUD and marker templates are not part of this stage
      player->StartLevel(data);
      enemy->StartLevel(data, *progression::MasterData::GetEnemyLevel(1));
      enemy->Object().SetActive(false);
      enemy->Spawn(data);
    }
    player->TurnTowards(1, true, 1.f);
    enemy->TurnTowards(-1, true, 1.f);

    host::SceneObject& driver = context->scene.CreateObject("LevelDriver");
    driver.AddComponent<LevelDriver>().level = this;
  }
  ~RealRigLevel() {
    util::TimeUtil::SetTimeScale(1.f);
    context->scene.Clear();
  }

  void Frame() {
    loop.RunFrame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  void StepPhysics() {
    backlog += context->time.deltaTime;
    const float step = context->time.fixedDeltaTime;
    if (!(step > 0.f)) return;
    while (backlog > step) {
      player->ManualFixedUpdate(data);
      enemy->ManualFixedUpdate(data);
      host::PhysicsScene::Of(*context).Step(step);
      backlog -= step;
    }
  }

  /// The frame's one hit, applied as the level applies it.
  void ResolveHits() {
    LevelData& level = data.level;
    if (!level.playerAttacks.empty()) {
      AttackData attack = level.playerAttacks.front();
      ++playerHits;
      player->Attack(data, enemy);
      enemy->coDamege = util::StartRoutine(enemy->CoDamage(data, attack));
    }
    level.playerAttacks.clear();
    level.enemyAttacks.clear();
  }

  static std::optional<SkillTrigger> LoadTrigger(const std::string& name) {
    const std::string path = "SkillTriggers/" + name;
    auto text = host::HostContext::Current().resources.LoadText(path);
    return text ? SkillTrigger::Parse(*text, path) : std::nullopt;
  }

  /// False when there is no demonstration trigger of that name.
  bool StartPlayerSkill(const std::string& name) {
    auto trigger = LoadTrigger(name);
    if (!trigger) return false;
    player->skillSearchInputs = trigger->skillSearchInputs;
    player->skillInputs.clear();
    for (const glm::vec3& p : trigger->skillSearchInputs)
      player->skillInputs.push_back({p.x * static_cast<float>(player->direction), p.y, p.z});
    data.level.justPointerDownBoneType = trigger->boneType;
    player->coSkill = util::StartRoutine(player->CoPlaySkill(data));
    return true;
  }

  /// Starts the enemy's attack from a demonstration trigger, as its timer does.
  bool StartEnemySkill(const std::string& name) {
    auto trigger = LoadTrigger(name);
    if (!trigger) return false;
    enemy->coSkill = util::StartRoutine(enemy->CoPlaySkill(data, *trigger, true));
    return true;
  }

  host::ScopedHostContext context;
  std::unique_ptr<RagdollSandbox> sandbox;
  host::FrameLoop loop{*context};
  Data data;
  Player* player = nullptr;
  Enemy* enemy = nullptr;
  int playerHits = 0;
  float backlog = 0.f;
};

inline void LevelDriver::Update() {
  level->StepPhysics();
  level->ResolveHits();
  Data& data = level->data;
  level->player->ManualUpdate(data);
  level->enemy->ManualUpdate(data);
  level->player->opponent = level->enemy;
  level->enemy->opponent = level->player;
  FighterSpacing::KeepApart(*level->player, *level->enemy, util::TimeUtil::DeltaTime());
  for (Character* c : {static_cast<Character*>(level->player), static_cast<Character*>(level->enemy)}) {
    util::StepSlot(c->coSkill);
    util::StepSlot(c->coDamege);
    util::StepSlot(c->coDamageMaterial);
    util::StepSlot(c->coDamageMotion);
  }
}

inline void LevelDriver::LateUpdate() {
  level->player->ManualLateUpdate(level->data);
  level->enemy->ManualLateUpdate(level->data);
}

/// Largest distance between a puppet bone and its animated bone, world units.
inline float LargestBoneOffset(const FighterRig& rig) {
  float largest = 0.f;
  for (const RigJoint& j : rig.Joints())
    if (j.object && j.target) largest = std::max(largest, glm::distance(j.object->Position(), j.target->Position()));
  return largest;
}

/// The puppet's head above its hips, world units.
inline float HeadAboveHips(const FighterRig& rig) {
  return rig.BoneObject(host::HumanBone::Head)->Position().y - rig.BoneObject(host::HumanBone::Hips)->Position().y;
}

}  // namespace drawfight::testing
