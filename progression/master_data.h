#pragma once
// The game's balance tables: skills, reward order, player growth, enemy
// strength bands and enemy attack timing. Filled in code once per boot for
// the balance variant the user record names; read-only afterwards.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "progression/enemy_attack_master.h"
#include "progression/enemy_level_master.h"
#include "progression/player_attack_master.h"
#include "progression/player_hp_master.h"
#include "progression/skill_master.h"

namespace progression {

class UserData;

/// The static balance tables. Row order is significant for every lookup.
class MasterData {
 public:
  /// Balance variant names the user record can hold; any other name is "Default".
  static constexpr std::string_view kToralMaster = "ToralMaster";
  static constexpr std::string_view kToralMaster2 = "ToralMaster2";
  static constexpr std::string_view kDefault = "Default";

  static inline std::vector<SkillMaster> skills;
  /// Skill keys offered as rewards, in order.
  static inline std::vector<std::string> rewards;
  static inline std::vector<PlayerAttackMaster> playerAttacks;
  static inline std::vector<PlayerHpMaster> playerHps;
  static inline std::vector<EnemyLevelMaster> enemyLevels;
  static inline std::vector<EnemyAttackMaster> enemySkillTriggers;

  /// Clears and refills every table for the record's `masterDataName` and
  /// `rewardSkillNames`.
  static void Load(const UserData& user);
  /// The same from the two inputs: "ToralMaster" and "ToralMaster2" pick
  /// their variants (exact comparison), any other name the default one;
  /// every "旋風脚" in `rewardSkillNames` appends "旋風脚" to the reward order.
  static void Load(std::string_view masterDataName, const std::vector<std::string>& rewardSkillNames);

  /// Whether `skillName` is the key of a skill of the game (in every balance
  /// variant; needs no `Load`).
  static bool IsSkillKey(std::string_view skillName);
  /// The skill row with this key, or null.
  static const SkillMaster* FindSkill(std::string_view skillName);
  /// The HP row whose `level` equals `level`, or null.
  static const PlayerHpMaster* FindPlayerHp(int level);
  /// The attack row whose `level` equals `level`, or null.
  static const PlayerAttackMaster* FindPlayerAttack(int level);
  /// The HP row for a growth level: the equal one, else the last row; null only before Load.
  static const PlayerHpMaster* GetPlayerHp(int level);
  /// The attack row for a growth level: the equal one, else the last row; null only before Load.
  static const PlayerAttackMaster* GetPlayerAttack(int level);
  /// The enemy band of a user level: the first row whose `level` is at least
  /// `userLevel`, else the last row; null only before Load.
  static const EnemyLevelMaster* GetEnemyLevel(int userLevel);
  /// The band whose `level` equals `bandLevel` (a band's key), or null.
  static const EnemyLevelMaster* FindEnemyLevel(int bandLevel);
  /// The trigger row with this key, or null.
  static const EnemyAttackMaster* FindEnemySkillTrigger(const EnemyAttackKey& key);
  /// The next reward skill: the first key of `rewards` not in `owned`, if any.
  static std::optional<std::string> NextRewardSkill(const std::vector<std::string>& owned);
};

}  // namespace progression
