#pragma once
// One band of the enemy strength table.
#include <string>

#include "progression/enemy_attack_master.h"

namespace progression {

/// Enemy strength for every user level up to and including `level`.
struct EnemyLevelMaster {
  int level = 1;          ///< the last user level this band serves; the band's key in its table
  float hp = 0.f;         ///< HP factor: maximum HP = model base HP / 10 * hp
  float attack = 0.f;     ///< HP taken from the player by one enemy hit
  int combo = 1;          ///< handed to the fighter set-up
  std::string skillTriggerName;  ///< name of the skill-trigger rows of this band

  /// The trigger row for an enemy that has taken `damageCount` hits and made
  /// `attackCount` attacks: among the rows named `skillTriggerName`, the last
  /// one both counters reach, else the last one the damage count reaches,
  /// else the last one of that name. Null (logged "Null") when no row has
  /// that name. Reads `MasterData::enemySkillTriggers`.
  const EnemyAttackMaster* GetSkillTrigger(int damageCount, int attackCount) const;
};

}  // namespace progression
