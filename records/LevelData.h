#pragma once
// The state of the level being played. A fresh record is made at every level
// start (also on a retry) and dropped with the level; it owns its lists, the
// effect pool and the level routines, and only points at the level's objects
// (they belong to the level object's hierarchy).
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "records/AttackData.h"
#include "records/GameObjects.h"
#include "engine/core/ref.h"
#include "stroke/BoneType.h"
#include "stroke/LineUtil.h"
#include "engine/core/scene.h"
#include "util/ManualCoroutine.h"

namespace drawfight {

struct LevelData {
  LevelData();
  LevelData(LevelData&&) noexcept = default;
  LevelData& operator=(LevelData&&) noexcept = default;

  bool cleared = false;  ///< the level was won
  bool failed = false;   ///< the level was lost
  bool retry = false;    ///< the player asked to replay the level
  bool debugSkipLoopEndEffect = false;  ///< skip the clear and fail banners

  host::Ref<Level> root;  ///< the level object
  /// Scaled seconds not yet simulated by the manual physics stepping.
  float fixedDeltaTime = 0;

  /// Screen offset (pixels) from the touch point to the nearest skill marker,
  /// added to later pointer positions of the stroke.
  glm::vec3 justPointerDownScreenOffset{0.f};
  /// The player's skill marker nearest to the press; its bone type selects
  /// the skills searched.
  host::Ref<PlayerSkillUi> justPointerDownPlayerSkillUi;
  /// The limb of that marker (the stroke's limb class for recognition).
  BoneType justPointerDownBoneType = BoneType::None;
  /// Raw stroke points on the stroke plane (world units).
  std::vector<glm::vec3> worldInputs;
  /// The stroke resampled at fixed spacing (world units).
  std::vector<glm::vec3> worldResampleInputs;
  /// Where the resampling of worldInputs stands (it grows with each held frame).
  LineUtil::ResampleProgress resampleProgress;
  /// Running stroke length since the last reset (world units).
  float inputLength = 0;

  host::Ref<Player> player;
  host::Ref<Enemy> enemy;             ///< the current opponent, enemies[enemyIndex]
  int enemyIndex = 0;
  std::vector<host::Ref<Enemy>> enemies;  ///< all opponents, in fighting order
  /// True while the skill preview runs; enemies do not act while it is set.
  bool tutorial = true;

  host::Ref<LevelCamera> camera;
  host::Ref<LevelStage> stage;
  host::Ref<LevelUi> ui;

  std::vector<AttackData> playerAttacks;  ///< hits dealt by the player, pending
  std::vector<AttackData> enemyAttacks;   ///< hits dealt by enemies, pending

  /// Pooled effect objects by resource path; an inactive object is free.
  std::map<std::string, std::vector<host::Ref<host::SceneObject>>> effects;
  /// Level-bound routines, each advanced once per level update. An entry may
  /// be null (it is removed at the next walk).
  std::vector<std::unique_ptr<util::ManualCoroutine>> coroutines;
  /// The running hit camera effect.
  util::RoutineSlot coCameraEffect;

  /// True while the level runs: none of cleared, failed and retry is set.
  bool loop() const { return !cleared && !failed && !retry; }

  /// Adds a level routine (its first step runs now) and returns it.
  util::ManualCoroutine& AddCoroutine(host::Routine routine);
};

}  // namespace drawfight
