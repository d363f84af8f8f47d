/*
 * Prices and applies the player's HP and attack upgrades. Offer works out the next level's price
 * without changing the record; Buy and GrantFromAd both ask it first, then raise the level and
 * save. Prices come from the rows in MasterData, so the tables also set the highest level.
 */
#include "progression/growth.h"

#include "platform/format.h"
#include "platform/log.h"
#include "progression/master_data.h"

namespace progression {
namespace {

// Returns a reference so that the caller can raise the stored level in place.
int& LevelField(UserData& user, GrowthStat stat) {
  return stat == GrowthStat::Hp ? user.playerHpLevel : user.playerAttackLevel;
}

// The price of `level`, or none when the stat's table has no such row.
std::optional<int> PriceOf(GrowthStat stat, int level) {
  if (stat == GrowthStat::Hp) {
    const PlayerHpMaster* row = MasterData::FindPlayerHp(level);
    return row ? std::optional<int>(row->coin) : std::nullopt;
  }
  const PlayerAttackMaster* row = MasterData::FindPlayerAttack(level);
  return row ? std::optional<int>(row->coin) : std::nullopt;
}

int TableSize(GrowthStat stat) {
  return static_cast<int>(stat == GrowthStat::Hp ? MasterData::playerHps.size() : MasterData::playerAttacks.size());
}

const char* StatName(GrowthStat stat) { return stat == GrowthStat::Hp ? "hp" : "attack"; }

}  // namespace

int Growth::Level(const UserData& user, GrowthStat stat) {
  return stat == GrowthStat::Hp ? user.playerHpLevel : user.playerAttackLevel;
}

GrowthOffer Growth::Offer(const UserData& user, GrowthStat stat) {
  GrowthOffer offer;
  offer.level = Level(user, stat);
  // The load-time repairs keep growth levels far below INT_MAX; the guard
  // keeps level + 1 defined for a record changed in memory.
  if (offer.level >= UserData::kMaxGrowthLevel) return offer;
  // The price stands in the row of the level being bought: going from level 3 to 4 costs row 4's
  // coins. When that row is missing, the offer is returned before top is cleared.
  std::optional<int> price = PriceOf(stat, offer.level + 1);
  if (!price) return offer;
  offer.top = false;
  offer.price = *price;
  offer.affordable = user.coin >= offer.price;
  return offer;
}

bool Growth::PanelShown(const UserData& user) {
  if (user.playerGrowth == 0) return false;
  // Compares levels with row counts, which fits tables numbered from 1 without gaps: with 10 rows,
  // a stat has room to grow up to level 9.
  return user.playerHpLevel < TableSize(GrowthStat::Hp) || user.playerAttackLevel < TableSize(GrowthStat::Attack);
}

GrowthChange Growth::Buy(UserData& user, GrowthStat stat) {
  GrowthOffer offer = Offer(user, stat);
  // Checked before the record is touched, so a refused purchase changes nothing and saves nothing.
  if (offer.top || !offer.affordable) return {};
  user.coin -= offer.price;
  ++LevelField(user, stat);
  host::Log::Info(host::Format("[Growth.Buy] {0} level {1} for {2} coins", StatName(stat), offer.level + 1,
                               offer.price));
  // Coins and level have both changed by now, so one save carries the whole purchase.
  return {true, user.Save()};
}

GrowthChange Growth::GrantFromAd(UserData& user, GrowthStat stat) {
  // Only the top level refuses the grant; the price and the player's coins play no part.
  if (Offer(user, stat).top) return {};
  ++LevelField(user, stat);
  host::Log::Info(host::Format("[Growth.GrantFromAd] {0} level {1}", StatName(stat), Level(user, stat)));
  return {true, user.Save()};
}

}  // namespace progression
