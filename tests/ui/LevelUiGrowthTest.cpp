// The growth panel: what a click buys in each state of the record, the
// advertisement offer and its outcomes, and a double tap.
#include <gtest/gtest.h>

#include "tests/ui/AroundTheFightFixture.h"
#include "ui/LevelUi.h"
#include "ui/LevelUiHud.h"
#include "ui/LevelUiGrowth.h"

namespace {

using drawfight::LevelUiGrowth;
using drawfight::RewardedOutcome;

// Sets the saved record and the local advertisement service, opens the growth panel, clicks and
// steps frames, then reads the record back. The record has to be filled before StartPanel, as the
// labels and the greying are checked right after the panel opens. Tests that loop destroy the HUD
// at the end of each round, so every case gets a newly built panel. The services outlive a single
// test, so a setting the fixture does not restore must be put back by the test itself.
class LevelUiGrowthTest : public ui_test::AroundTheFightFixture {
 protected:
  LevelUiGrowth& StartPanel() {
    drawfight::LevelUi& ui = StartHud();
    return *ui.growth->GetComponent<LevelUiGrowth>();
  }
  // Levels count from 1, so the number of rows is also the highest level.
  int lastHpLevel() const { return static_cast<int>(progression::MasterData::playerHps.size()); }
};

TEST_F(LevelUiGrowthTest, AClickBuysWhatTheRecordAffords) {
  struct Case {
    const char* name;
    int coin;
    int hpLevel;
    bool adReady;
    int wantLevel;
    int wantCoin;
    bool wantGrey;
    const char* wantNumber;
  };
  const int top = lastHpLevel();
  // The price at level 1 is 3500: 4000 coins leave 500, and 3499 are one short, so nothing is
  // bought. wantNumber is the text before the click, which is why it stays at Lv 1 even where the
  // level rises to 2.
  const Case cases[] = {
      {"exactly the price", 3500, 1, false, 2, 0, false, "Lv 1"},
      {"more than the price", 4000, 1, false, 2, 500, false, "Lv 1"},
      {"too few coins, no ad", 3499, 1, false, 1, 3499, true, "Lv 1"},
      {"too few coins, an ad ready", 100, 1, true, 2, 100, false, "Lv 1"},
      {"the last row of the table", 999999, top, false, top, 999999, true, "Max"},
  };
  for (const Case& c : cases) {
    data.user.coin = c.coin;
    data.user.playerHpLevel = c.hpLevel;
    services().rewardedReady = c.adReady;
    LevelUiGrowth& panel = StartPanel();
    drawfight::LevelUiHpGrowthButton& hp = *panel.hp;
    EXPECT_EQ(hp.levelNumber->text, c.wantNumber) << c.name;
    // A red tint below 1 is how a greyed button is recognised.
    EXPECT_EQ(hp.graphics.at(0)->tint.r < 1.f, c.wantGrey) << c.name;
    // The advertisement part is also shown at the top level, where no advertisement is ready.
    EXPECT_EQ(hp.movieRoot->ActiveSelf(), c.adReady || hp.master.top) << c.name;
    Click(hp);
    StepFrames(2);
    EXPECT_EQ(data.user.playerHpLevel, c.wantLevel) << c.name;
    EXPECT_EQ(data.user.coin, c.wantCoin) << c.name;
    Scene().DestroyImmediate(data.level.ui->Object());
  }
}

TEST_F(LevelUiGrowthTest, APurchaseIsSavedAndShownAtOnce) {
  data.user.coin = 8000;
  LevelUiGrowth& panel = StartPanel();
  Click(*panel.attack);
  StepFrames(2);
  EXPECT_EQ(data.user.playerAttackLevel, 2);
  EXPECT_EQ(panel.attack->levelNumber->text, "Lv 2");
  // Loads the record from storage, so the check does not rest on data.user in memory; 8000 - 3500
  // leaves 4500.
  const progression::UserData stored = progression::UserData::Load([](std::string_view) { return true; });
  EXPECT_EQ(stored.playerAttackLevel, 2);
  EXPECT_EQ(stored.coin, 4500);
  EXPECT_EQ(data.level.ui->coin->text->text, "4500") << "the coin counter follows by the next frame";
}

TEST_F(LevelUiGrowthTest, OnlyAnAdvertisementWatchedToTheEndGivesTheLevel) {
  struct Case {
    RewardedOutcome outcome;
    int wantLevel;
  };
  for (const Case c : {Case{RewardedOutcome::Watched, 2}, Case{RewardedOutcome::Skipped, 1},
                       Case{RewardedOutcome::Failed, 1}}) {
    // Without coins the advertisement is the only way to a level, so the outcome alone decides.
    data.user.coin = 0;
    data.user.playerHpLevel = 1;
    services().rewardedReady = true;
    services().rewardedOutcome = c.outcome;
    LevelUiGrowth& panel = StartPanel();
    Click(*panel.hp);
    StepFrames(3);
    EXPECT_EQ(data.user.playerHpLevel, c.wantLevel) << static_cast<int>(c.outcome);
    EXPECT_EQ(data.user.coin, 0) << "an advertisement takes no coins";
    Scene().DestroyImmediate(data.level.ui->Object());
  }
}

TEST_F(LevelUiGrowthTest, TwoQuickTapsOnTheAdvertisementGiveOneLevel) {
  data.user.coin = 0;
  services().rewardedReady = true;
  // The advertisement lasts 30 frames: the second tap comes after 5, and the 60 that follow run
  // well past its end.
  services().rewardedFrames = 30;
  // The counter may already hold shows from earlier tests, so only the difference counts.
  const int shown = services().rewardedShown;
  LevelUiGrowth& panel = StartPanel();
  // The second tap lands while the first advertisement is still showing.
  Click(*panel.hp);
  StepFrames(5);
  Click(*panel.hp);
  StepFrames(60);
  // The fixture does not restore this value, and later tests expect a shorter advertisement.
  services().rewardedFrames = 0;
  EXPECT_EQ(data.user.playerHpLevel, 2);
  EXPECT_EQ(services().rewardedShown, shown + 1);
}

TEST_F(LevelUiGrowthTest, GrowthSwitchedOffHidesBothButtons) {
  // Set before the panel starts, which is when the buttons are hidden.
  data.user.playerGrowth = 0;
  LevelUiGrowth& panel = StartPanel();
  EXPECT_FALSE(panel.hp->Object().ActiveSelf());
  EXPECT_FALSE(panel.attack->Object().ActiveSelf());
}

TEST(GrowthLevelText, FollowsTheVariant) {
  EXPECT_EQ(drawfight::LevelUiGrowthButton::LevelText(3, false), "Lv 3");
  EXPECT_EQ(drawfight::LevelUiGrowthButton::LevelText(3, true), "03");
}

}  // namespace
