// The reward window: the bar over successive clears up to the get button,
// the advertisement's outcomes and a double tap, and a window with nothing
// to offer.
#include <gtest/gtest.h>

#include <algorithm>

#include "progression/reward_progress.h"
#include "tests/ui/AroundTheFightFixture.h"
#include "ui/LevelUi.h"
#include "ui/UiRewardSkill.h"
#include "util/ManualCoroutine.h"

namespace {

using drawfight::RewardedOutcome;
using drawfight::UiRewardSkill;

class UiRewardSkillTest : public ui_test::AroundTheFightFixture {
 protected:
  /// Opens the window after a clear and steps it until `press` says which
  /// button to press (or the window closes); returns the frames it took.
  int Open(const char* press) {
    if (!ui) ui = &StartHud();
    util::ManualCoroutine window(ui->CoOpenRewardSkill(data), true);
    int frames = 0;
    bool pressed = false;
    while (!window.Finished() && frames < 1200) {
      UiRewardSkill* reward = ui->windowRoot->GetComponentInChildren<UiRewardSkill>();
      if (reward) {
        if (reward->preview) previewMoved = previewMoved || reward->preview->PointsShown() > 0;
        if (reward->progress && reward->progress->ratioText) lastRatio = reward->progress->ratioText->text;
      }
      if (reward && !pressed) {
        drawfight::UiRewardSkillButton* button = nullptr;
        if (std::string(press) == "next") button = reward->nextButton.Get();
        if (std::string(press) == "get") button = reward->getButton.Get();
        if (std::string(press) == "ad") button = reward->rewardButton.Get();
        if (button && button->root && button->root->ActiveInHierarchy()) {
          Click(*button);
          pressed = true;
        }
      }
      // The level steps the window inside the frame, before the buttons' flags end.
      window.MoveNext();
      StepFrames(1);
      ++frames;
    }
    StepFrames(1);
    return frames;
  }
  drawfight::LevelUi* ui = nullptr;
  bool previewMoved = false;
  std::string lastRatio;
};

TEST_F(UiRewardSkillTest, EachClearMovesTheBarAndTheFullBarGivesTheSkill) {
  const progression::RewardOffer first = progression::RewardProgress::Offer(data.user);
  ASSERT_TRUE(first.skill);
  const std::string key = first.skill->skillName;
  ASSERT_EQ(first.maxProgress, 4);
  for (int clear = 1; clear < first.maxProgress; ++clear) {
    Open("next");
    EXPECT_EQ(data.user.rewardProgress, clear);
    EXPECT_EQ(lastRatio, std::to_string(clear * 100 / 4) + "%");
  }
  EXPECT_TRUE(previewMoved) << "the preview draws the skill's stroke";
  const size_t owned = data.user.skillNames.size();
  Open("get");
  EXPECT_EQ(lastRatio, "100%");
  EXPECT_EQ(data.user.rewardProgress, 0);
  ASSERT_EQ(data.user.skillNames.size(), owned + 1);
  EXPECT_EQ(data.user.skillNames.back(), key);
  EXPECT_NE(progression::RewardProgress::Offer(data.user).skill->skillName, key) << "the next reward is offered";
}

TEST_F(UiRewardSkillTest, OnlyAWatchedAdvertisementGivesTheSkill) {
  struct Case {
    RewardedOutcome outcome;
    bool taken;
  };
  for (const Case c : {Case{RewardedOutcome::Watched, true}, Case{RewardedOutcome::Skipped, false}}) {
    data.user.rewardProgress = 0;
    const size_t owned = data.user.skillNames.size();
    services().rewardedReady = true;
    services().rewardedOutcome = c.outcome;
    Open("ad");
    if (!c.taken) {
      // The choice stays open after a skipped advertisement; the player goes on.
      EXPECT_EQ(data.user.skillNames.size(), owned);
      continue;
    }
    EXPECT_EQ(data.user.skillNames.size(), owned + 1);
    EXPECT_EQ(data.user.rewardProgress, 0);
  }
}

TEST_F(UiRewardSkillTest, TwoQuickTapsOnGetTakeTheSkillOnce) {
  data.user.rewardProgress = 3;
  const size_t owned = data.user.skillNames.size();
  const std::string key = progression::RewardProgress::Offer(data.user).skill->skillName;
  ui = &StartHud();
  util::ManualCoroutine window(ui->CoOpenRewardSkill(data), true);
  UiRewardSkill* reward = ui->windowRoot->GetComponentInChildren<UiRewardSkill>();
  ASSERT_NE(reward, nullptr);
  for (int frame = 0; frame < 600 && !window.Finished(); ++frame) {
    if (reward->getButton->root->ActiveInHierarchy()) reward->getButton->justClicked = true;
    window.MoveNext();
    if (!window.Finished()) reward->getButton->justClicked = true;  // a second tap in the same breath
    window.MoveNext();
    StepFrames(1);
  }
  EXPECT_EQ(data.user.skillNames.size(), owned + 1);
  EXPECT_EQ(std::count(data.user.skillNames.begin(), data.user.skillNames.end(), key), 1);
}

TEST_F(UiRewardSkillTest, NothingToOfferClosesAtOnce) {
  for (const std::string& key : progression::MasterData::rewards) data.user.skillNames.push_back(key);
  EXPECT_LE(Open("next"), 1);
  EXPECT_EQ(ui->windowRoot->ChildCount(), 0u);
}

}  // namespace
