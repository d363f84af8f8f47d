/*
 * Checks the reward bar: which skill is offered, how far the bar moves, and what taking the skill
 * or going on writes to the record. The fixture loads the Default tables and then a first-launch
 * record; none of its five skills is a reward, so the offers start with the first reward. Tests
 * set rewardProgress on the record, call RewardProgress, and read the offer, the record and the
 * saved text.
 */
#include "progression/reward_progress.h"

#include <gtest/gtest.h>

#include "progression/master_data.h"
#include "tests/progression/user_data_fixture.h"

namespace {

using progression::MasterData;
using progression::RewardProgress;
using progression::UserData;

class RewardProgressTest : public testing_support::UserDataFixture {
 protected:
  RewardProgressTest() {
    MasterData::Load("Default", {});
    user_ = UserData::Load(testing_support::TestResourceExists);  // the five starting skills
  }
  UserData user_;
};

TEST_F(RewardProgressTest, OfferFollowsTheRewardOrderAndTheSteps) {
  struct Case {
    std::vector<std::string> extraSkills;
    int progress;
    const char* skill;
    float from;
    float to;
    bool fills;
  };
  // The bar goes from progress / steps to (progress + 1) / steps, both held within 0 and 1. The
  // first skill takes 4 steps, so 2 gives 0.5 to 0.75 and 3 fills it; -3 gives -0.75 and -0.5,
  // both raised to 0. 旋風脚 takes 6, so 5 gives 5/6 to 1.
  const Case cases[] = {
      {{}, 0, "逆ローリングキック", 0.f, 0.25f, false},
      {{}, 2, "逆ローリングキック", 0.5f, 0.75f, false},
      {{}, 3, "逆ローリングキック", 0.75f, 1.f, true},
      {{}, 9, "逆ローリングキック", 1.f, 1.f, true},  // more steps than needed: a full bar
      {{}, -3, "逆ローリングキック", 0.f, 0.f, false},
      {{"逆ローリングキック", "連続パンチ", "アッパー"}, 5, "旋風脚", 5.f / 6.f, 1.f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skill + std::to_string(c.progress));
    // A copy for each case, or the extra skills would pile up from one case to the next.
    UserData user = user_;
    user.skillNames.insert(user.skillNames.end(), c.extraSkills.begin(), c.extraSkills.end());
    user.rewardProgress = c.progress;
    progression::RewardOffer offer = RewardProgress::Offer(user);
    ASSERT_NE(offer.skill, nullptr);
    EXPECT_EQ(offer.skill->skillName, c.skill);
    EXPECT_FLOAT_EQ(offer.fromRatio, c.from);
    EXPECT_FLOAT_EQ(offer.toRatio, c.to);
    EXPECT_EQ(offer.fillsBar, c.fills);
  }
  // With all four rewards owned there is nothing to offer, shown by a null skill.
  user_.skillNames.insert(user_.skillNames.end(), {"逆ローリングキック", "連続パンチ", "アッパー", "旋風脚"});
  EXPECT_EQ(RewardProgress::Offer(user_).skill, nullptr);
}

TEST_F(RewardProgressTest, TakingTheSkillResetsTheBarAndAppendsOnce) {
  user_.rewardProgress = 3;
  user_.forcePreviewSkill = 1;
  // The offer itself is gone after this line, so the skill it points to must outlive it and stay
  // unchanged while TakeSkill edits the record.
  const progression::SkillMaster& skill = *RewardProgress::Offer(user_).skill;
  EXPECT_TRUE(RewardProgress::TakeSkill(user_, skill));
  // Taking the same skill again succeeds but adds no second entry.
  EXPECT_TRUE(RewardProgress::TakeSkill(user_, skill));
  EXPECT_EQ(user_.rewardProgress, 0);
  EXPECT_EQ(std::count(user_.skillNames.begin(), user_.skillNames.end(), "逆ローリングキック"), 1);
  EXPECT_EQ(user_.forcePreviewSkillName, "逆ローリングキック");
  // The search text pins the place as well: the new skill is the last in the list, right before
  // effectVersion.
  EXPECT_NE(SavedText().find(R"(,"逆ローリングキック"],"effectVersion")"), std::string::npos);
  EXPECT_NE(SavedText().find(R"("forcePreviewSkillName":"逆ローリングキック")"), std::string::npos);
  EXPECT_EQ(RewardProgress::Offer(user_).skill->skillName, "連続パンチ");
}

TEST_F(RewardProgressTest, GoingOnKeepsTheStep) {
  EXPECT_TRUE(RewardProgress::KeepStep(user_));
  EXPECT_EQ(user_.rewardProgress, 1);
  EXPECT_NE(SavedText().find(R"("rewardProgress":1,)"), std::string::npos);
  // At the cap the step is not counted, yet the call still succeeds.
  user_.rewardProgress = UserData::kMaxCount;
  EXPECT_TRUE(RewardProgress::KeepStep(user_));
  EXPECT_EQ(user_.rewardProgress, UserData::kMaxCount);
}

TEST(RewardPercent, WholePartOfTheRatio) {
  EXPECT_EQ(RewardProgress::Percent(0.f), 0);
  EXPECT_EQ(RewardProgress::Percent(1.f / 3.f), 33);
  EXPECT_EQ(RewardProgress::Percent(2.f / 3.f), 66);
  // The fraction is cut off, not rounded, which makes this value delicate: 0.29f lies just under
  // 0.29, and times 100 in double it is 28.9999992, cut to 28. The float product rounds to 29.
  EXPECT_EQ(RewardProgress::Percent(0.29f), 29);
  EXPECT_EQ(RewardProgress::Percent(1.f), 100);
  EXPECT_EQ(RewardProgress::Percent(1.5f), 100);
  EXPECT_EQ(RewardProgress::Percent(-1.f), 0);
}

}  // namespace
