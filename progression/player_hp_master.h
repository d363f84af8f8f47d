#pragma once
// One row of the player's hit-point growth table.

namespace progression {

/// Maximum HP at one growth level and the price of buying that level.
struct PlayerHpMaster {
  int level = 1;      ///< 1-based growth level
  float value = 0.f;  ///< the player's maximum HP at this level
  int coin = 0;       ///< coins paid to go from level - 1 to this level (level 1 is never charged)
};

}  // namespace progression
