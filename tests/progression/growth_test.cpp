/*
 * Checks buying growth levels, the levels granted for advertisements and when the panel shows, all
 * against the "Default" tables. Tests set levels and coins directly on user_, call Growth, and
 * read the returned change, the record and the saved file. Growth changes the record it is given
 * and saves through the host context's storage, so dropping that storage makes a save fail.
 */
#include "progression/growth.h"

#include <gtest/gtest.h>

#include "platform/log.h"
#include "progression/master_data.h"
#include "tests/progression/user_data_fixture.h"

namespace {

using progression::Growth;
using progression::GrowthStat;
using progression::MasterData;
using progression::UserData;

class GrowthTest : public testing_support::UserDataFixture {
 protected:
  GrowthTest() {
    MasterData::Load("Default", {});  // five rows: prices 2500, 3500, 5000, 5000, 5000
    user_ = UserData::Load(testing_support::TestResourceExists);
  }
  UserData user_;
};

TEST_F(GrowthTest, OfferIsThePriceOfTheNextRow) {
  struct Case {
    int level;
    int coin;
    bool top;
    int price;
    bool affordable;
  };
  // At level L the price is the coin value of row L + 1: level 1 costs 3500, the second row, so
  // the first row's 2500 is not asked. Exactly 3500 coins are enough. From level 5 there is no
  // next row: top is set, the price is 0, and no amount of coins counts as affordable.
  const Case cases[] = {
      {1, 0, false, 3500, false},    {1, 3499, false, 3500, false}, {1, 3500, false, 3500, true},
      {4, 9999, false, 5000, true},  {5, 9999, true, 0, false},     {9, 9999, true, 0, false},
      {UserData::kMaxGrowthLevel, 9999, true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " coins " << c.coin);
    user_.playerAttackLevel = c.level;
    user_.coin = c.coin;
    progression::GrowthOffer offer = Growth::Offer(user_, GrowthStat::Attack);
    EXPECT_EQ(offer.level, c.level);
    EXPECT_EQ(offer.top, c.top);
    EXPECT_EQ(offer.price, c.price);
    EXPECT_EQ(offer.affordable, c.affordable);
  }
}

TEST_F(GrowthTest, BuyingPaysRaisesAndSaves) {
  user_.coin = 3500;
  progression::GrowthChange change = Growth::Buy(user_, GrowthStat::Hp);
  EXPECT_TRUE(change.applied);
  EXPECT_TRUE(change.saved);
  EXPECT_EQ(user_.coin, 0);
  EXPECT_EQ(user_.playerHpLevel, 2);
  EXPECT_EQ(user_.playerAttackLevel, 1);
  EXPECT_NE(SavedText().find(R"("coin":0,)"), std::string::npos);
  // The comma ends the number in the search text; without it a saved level of 20 would match too.
  EXPECT_NE(SavedText().find(R"("playerHpLevel":2,)"), std::string::npos);

  // Too few coins, then the top: nothing changes, nothing is written.
  const std::string before = SavedText();
  // The level is now 2, and the third row costs 5000, one coin more than this.
  user_.coin = 4999;
  EXPECT_FALSE(Growth::Buy(user_, GrowthStat::Hp).applied);
  user_.coin = 1'000'000;
  user_.playerHpLevel = 5;
  EXPECT_FALSE(Growth::Buy(user_, GrowthStat::Hp).applied);
  EXPECT_EQ(user_.coin, 1'000'000);
  EXPECT_EQ(user_.playerHpLevel, 5);
  // Coins and level were changed in memory only, so a save by either refused purchase would show
  // up here as different text.
  EXPECT_EQ(SavedText(), before);
}

TEST_F(GrowthTest, AdvertisementsGrantLevelsUpToTheTopOnly) {
  user_.coin = 10;
  // Two grants lead from 3 to 4 and 5, the last row; the third is refused, and the coins are
  // untouched throughout.
  user_.playerAttackLevel = 3;
  EXPECT_TRUE(Growth::GrantFromAd(user_, GrowthStat::Attack).applied);
  EXPECT_TRUE(Growth::GrantFromAd(user_, GrowthStat::Attack).applied);
  EXPECT_FALSE(Growth::GrantFromAd(user_, GrowthStat::Attack).applied);
  EXPECT_EQ(user_.playerAttackLevel, 5);
  EXPECT_EQ(user_.coin, 10);
}

TEST_F(GrowthTest, FailedSaveIsReportedNotHidden) {
  // Without a storage the save must fail, yet the purchase stays applied in memory: applied and
  // saved are reported separately.
  context_->storage.reset();
  user_.coin = 5000;
  host::ScopedExpectErrors errors;
  progression::GrowthChange change = Growth::Buy(user_, GrowthStat::Attack);
  EXPECT_TRUE(change.applied);
  EXPECT_FALSE(change.saved);
  EXPECT_GE(errors.Count(), 1);
}

TEST_F(GrowthTest, PanelShownWhileGrowthIsOnAndAStatCanRise) {
  struct Case {
    int growth;
    int hpLevel;
    int attackLevel;
    bool shown;
  };
  // One stat below the top is enough, as with 5 and 4. Levels beyond the five rows, 7 and 9, count
  // as the top.
  const Case cases[] = {{1, 1, 1, true}, {0, 1, 1, false}, {1, 5, 4, true}, {1, 5, 5, false}, {1, 7, 9, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.growth << " " << c.hpLevel << " " << c.attackLevel);
    user_.playerGrowth = c.growth;
    user_.playerHpLevel = c.hpLevel;
    user_.playerAttackLevel = c.attackLevel;
    EXPECT_EQ(Growth::PanelShown(user_), c.shown);
  }
}

}  // namespace
