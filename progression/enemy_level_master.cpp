/*
 * Splits comma-separated trigger lists and picks the attack row that fits an enemy's hits taken
 * and attacks made.
 */
#include "progression/enemy_level_master.h"

#include "platform/format.h"
#include "platform/log.h"
#include "progression/master_data.h"

namespace progression {

// Empty parts are kept and spaces are not trimmed: "A,,B" gives three names, and an empty text
// gives one empty name.
std::vector<std::string> EnemyAttackMaster::SplitNames(const std::string& text) {
  std::vector<std::string> names;
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    names.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return names;
    start = comma + 1;
  }
}

// Later rows replace earlier matches, so table order matters. With rows (damageCount, attackCount)
// of (-1, 0), (3, 0) and (3, 2), 3 hits and 1 attack choose the second: the third meets only the
// damage count. The result points into the master table and is valid only until that is refilled.
const EnemyAttackMaster* EnemyLevelMaster::GetSkillTrigger(int damageCount, int attackCount) const {
  const EnemyAttackMaster* full = nullptr;
  const EnemyAttackMaster* damage = nullptr;
  const EnemyAttackMaster* named = nullptr;
  for (const EnemyAttackMaster& row : MasterData::enemySkillTriggers) {
    if (row.name != skillTriggerName) continue;
    named = &row;
    if (damageCount >= row.damageCount) {
      damage = &row;
      if (attackCount >= row.attackCount) full = &row;
    }
  }
  const EnemyAttackMaster* chosen = full ? full : damage ? damage : named;
  if (!chosen) {
    host::Log::Error("Null");
    return nullptr;
  }
  host::Log::Info(host::Format(
      "[SkillTrigger] name:{0} damageCount:{1} attackCount:{2} idleMin:{3} idleMax:{4} damageMin:{5} damageMax:{6}",
      chosen->name, chosen->damageCount, chosen->attackCount, chosen->idleMinTime, chosen->idleMaxTime,
      chosen->damageMinTime, chosen->damageMaxTime));
  return chosen;
}

}  // namespace progression
