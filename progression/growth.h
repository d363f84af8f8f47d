#pragma once
// Buying the player's hit-point and attack growth levels with coins, priced
// by the growth rows of the balance tables.
#include "progression/user_data.h"

namespace progression {

/// The two stats the growth panel sells.
enum class GrowthStat { Hp, Attack };

/// What one growth button offers now.
struct GrowthOffer {
  int level = 1;           ///< the stat's current growth level (`playerHpLevel` / `playerAttackLevel`)
  bool top = true;         ///< no row for level + 1: the button shows "Max" and ignores clicks
  int price = 0;           ///< coins for level + 1; 0 at the top
  bool affordable = false; ///< the user has at least `price` coins; false at the top
};

/// How a change to the record went.
struct GrowthChange {
  bool applied = false;  ///< the record changed (and a save was tried)
  bool saved = false;    ///< that save succeeded
};

/// Growth purchases on the user record. Reads the tables of `MasterData`,
/// which must be loaded.
class Growth {
 public:
  /// The stat's growth level in the record.
  static int Level(const UserData& user, GrowthStat stat);
  /// The offer for level + 1: the row of the stat's table whose `level` is
  /// exactly one more than the current one.
  static GrowthOffer Offer(const UserData& user, GrowthStat stat);
  /// Whether the panel's buttons are shown: growth is on for the user and at
  /// least one stat is below the size of its table.
  static bool PanelShown(const UserData& user);
  /// Pays the price of level + 1, raises the level and saves. Nothing changes
  /// at the top or with too few coins.
  static GrowthChange Buy(UserData& user, GrowthStat stat);
  /// After a rewarded advertisement: raises the level by one without coins
  /// and saves. At the top nothing changes, so several advertisements
  /// watched in a row never carry a stat past its table.
  static GrowthChange GrantFromAd(UserData& user, GrowthStat stat);
};

}  // namespace progression
