/*
 * Checks when an interstitial may be shown and in what state a new level record starts. The pacing
 * tests run on a temporary data folder and a wall clock that moves only when a test advances it,
 * so waits of minutes take no real time. Each one builds its Data after the fixture has installed
 * that clock, moves time, and asks the ad record for its answer. The level tests need neither
 * clock nor folder and work on a bare LevelData.
 */
#include <gtest/gtest.h>

#include "records/Data.h"
#include "engine/core/context.h"
#include "engine/core/storage.h"
#include "tests/support/SteppingFixture.h"

namespace {

using drawfight::Data;
using drawfight::LevelData;

// A data folder and a hand-moved wall clock for the pacing rules.
class RecordsTest : public ::testing::Test {
 protected:
  // The context takes ownership of the clock, so the plain pointer is fetched before the move and
  // stays usable while the context keeps that clock.
  RecordsTest() : storage_(std::make_shared<host::Storage>(dir_.Path())) {
    context_->storage = storage_;
    auto wall = std::make_unique<host::ManualWallClock>();
    wall_ = wall.get();
    context_->SetWallClock(std::move(wall));
  }
  host::ScopedHostContext context_;
  testing_support::TempDir dir_;
  std::shared_ptr<host::Storage> storage_;
  host::ManualWallClock* wall_ = nullptr;
};

// The wait must be exceeded, not just reached: 30.0 s is refused and 30.001 s allowed. The ad's
// end restarts the wait and raises the count to 1, which switches to 60 s: 59 s is refused, 60.5 s
// allowed.
TEST_F(RecordsTest, InterstitialPacingUsesFirstDurationThenTheRegularOne) {
  Data data([](std::string_view) { return true; });
  data.user.firstTimeInterstitialDuration = 30;
  data.user.interstitialDuration = 60;
  ASSERT_EQ(data.user.interstitialCount, 0);

  wall_->Advance(30.0);
  EXPECT_FALSE(data.game.ad.IsShowInterstitial(data)) << "exactly the duration is not enough";
  wall_->Advance(0.001);
  EXPECT_TRUE(data.game.ad.IsShowInterstitial(data));

  data.game.ad.OnInterstitialAdEnd(data);
  EXPECT_EQ(data.user.interstitialCount, 1);
  EXPECT_NE(storage_->ReadFile(progression::UserData::kSavePath).bytes.find("\"interstitialCount\":1"),
            std::string::npos)
      << "the count is saved";
  wall_->Advance(59.0);
  EXPECT_FALSE(data.game.ad.IsShowInterstitial(data)) << "after the first one the regular interval applies";
  wall_->Advance(1.5);
  EXPECT_TRUE(data.game.ad.IsShowInterstitial(data));
}

// After 100 s, the end of a rewarded ad starts the wait afresh. The count stays 0, so the next
// interstitial is still treated as the first.
TEST_F(RecordsTest, RewardedAdPostponesTheNextInterstitialWithoutCounting) {
  Data data([](std::string_view) { return true; });
  wall_->Advance(100.0);
  data.game.ad.OnRewardedAdEnd();
  EXPECT_FALSE(data.game.ad.IsShowInterstitial(data));
  wall_->Advance(30.5);
  EXPECT_TRUE(data.game.ad.IsShowInterstitial(data));
  EXPECT_EQ(data.user.interstitialCount, 0);
}

// An hour back makes the elapsed time negative, which is below the required wait.
TEST_F(RecordsTest, ClockSetBackSuppressesInterstitials) {
  Data data([](std::string_view) { return true; });
  wall_->Advance(-3600.0);
  EXPECT_FALSE(data.game.ad.IsShowInterstitial(data));
}

TEST(LevelDataTest, ANewLevelStartsRunningWithTheTutorialAndEmptyLists) {
  LevelData level;
  EXPECT_TRUE(level.loop());
  EXPECT_TRUE(level.tutorial);
  EXPECT_EQ(level.enemyIndex, 0);
  EXPECT_TRUE(level.playerAttacks.empty());
  EXPECT_TRUE(level.enemyAttacks.empty());
  EXPECT_TRUE(level.effects.empty());
  EXPECT_GE(level.worldInputs.capacity(), 1024u);
}

TEST(LevelDataTest, AnyEndFlagEndsTheLoop) {
  // A fresh level for each flag shows that each one ends the loop by itself.
  for (bool LevelData::*flag : {&LevelData::cleared, &LevelData::failed, &LevelData::retry}) {
    LevelData level;
    level.*flag = true;
    EXPECT_FALSE(level.loop());
  }
}

}  // namespace
