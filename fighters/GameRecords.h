#pragma once
// The game-state records the fighters read and write: the user record, the
// level's fighters and pending hits, the development switches and the layer
// numbers. Every fighter routine takes the one Data record.
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "host/ref.h"
#include "host/scene.h"
#include "host/time.h"
#include "progression/user_data.h"
#include "stroke/BoneType.h"
#include "stroke/SkillData.h"
#include "util/ManualCoroutine.h"

namespace drawfight {

class Character;
class Player;
class Enemy;

/// Physics layer numbers.
struct LayerData {
  static constexpr int ground = 6;
  static constexpr int playerPuppet = 8;
  static constexpr int enemyPuppet = 9;
  static constexpr int playerHumanoid = 10;
  static constexpr int enemyHumanoid = 11;
  static constexpr int playerPuppetAttack = 12;
  static constexpr int enemyPuppetAttack = 13;
};

/// One pending hit.
struct AttackData {
  host::WallClock::TimePoint startAt{};       ///< when the contact was registered (wall clock)
  host::Ref<Character> fromCharacter;         ///< the fighter that dealt the hit
  host::Ref<host::SceneObject> fromHit;       ///< the attacking body part
  host::Ref<Character> toCharacter;           ///< the fighter that was hit
  host::Ref<host::SceneObject> toHit;         ///< the body part that was hit
  glm::vec3 position{0.f};                    ///< world point of the contact (player hits only)
  std::shared_ptr<SkillData> skill;           ///< the attacker's current skill
  float damage = 0.f;                         ///< HP taken from the victim
};

/// The current level as the fighters see it.
struct LevelData {
  host::Ref<Player> player;
  host::Ref<Enemy> enemy;                     ///< the current opponent
  std::vector<host::Ref<Enemy>> enemies;
  bool tutorial = true;                       ///< enemies do not act while true
  /// Limb of the skill marker nearest to the last press.
  BoneType justPointerDownBoneType = BoneType::None;
  std::vector<AttackData> playerAttacks;
  std::vector<AttackData> enemyAttacks;
  std::vector<util::RoutineSlot> coroutines;
};

struct GameData {
  bool editorMode = false;  ///< development aids (debug skill list)
  bool debug = false;       ///< a debug manager is present (stroke recording)
};

struct Data {
  progression::UserData user;
  GameData game;
  LevelData level;
};

}  // namespace drawfight
