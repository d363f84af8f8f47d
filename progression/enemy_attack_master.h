#pragma once
// One skill-trigger row: which attacks an enemy picks from and its pauses.
#include <string>
#include <vector>

namespace progression {

/// What tells a trigger row apart from the others of its table (the rows of
/// one name differ in their counters; no two rows of a table share all
/// three). Keepers of a row across frames keep this key, not the row's
/// address: every boot clears and refills the table.
struct EnemyAttackKey {
  std::string name;
  int damageCount = -1;
  int attackCount = 0;
};

/// Enemy attack timing for one stage of a fight; several rows share a `name`.
struct EnemyAttackMaster {
  /// The trigger set's name, matched against `EnemyLevelMaster::skillTriggerName`.
  std::string name;
  /// Trigger resources ("SkillTriggers/" + name) the enemy picks from uniformly.
  std::vector<std::string> skillTriggerNames;
  /// The row applies once the enemy has taken at least this many hits.
  int damageCount = -1;
  /// The row applies once the enemy has performed at least this many attacks.
  int attackCount = 0;
  /// Range of the pause before the next attack at level start and after an attack, seconds.
  float idleMinTime = 0.f, idleMaxTime = 0.f;
  /// Range of the pause before the next attack after being hit, seconds.
  float damageMinTime = 0.f, damageMaxTime = 0.f;

  EnemyAttackKey Key() const { return {name, damageCount, attackCount}; }

  /// Splits a comma-separated trigger list ("Demo" gives ["Demo"]).
  static std::vector<std::string> SplitNames(const std::string& text);
};

}  // namespace progression
