#pragma once
// One row of the player's attack growth table.

namespace progression {

/// Damage of one player hit at one growth level and the price of that level.
struct PlayerAttackMaster {
  int level = 1;      ///< 1-based growth level
  float value = 0.f;  ///< HP taken from an enemy by one player hit
  int coin = 0;       ///< coins paid to go from level - 1 to this level (level 1 is never charged)
};

}  // namespace progression
