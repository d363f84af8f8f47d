/*
 * Checks the tables that MasterData::Load fills for each named variant, and the lookups over them.
 * The tables are static and shared by the tests, so each test that reads them loads its variant
 * first, and uses pointers and references into them only until the next Load. The load tests
 * compare sizes and sample rows; the lookup tests cover exact keys, level bands, rows used as a
 * fallback and the order of rewards.
 */
#include "progression/master_data.h"

#include <gtest/gtest.h>

#include "platform/log.h"

namespace {

using progression::MasterData;

// With no names passed to Load, the rewards are just the four fixed ones.
const std::vector<std::string> kNoRewards;

TEST(MasterDataLoad, VariantIsChosenByExactName) {
  struct Case {
    const char* masterDataName;
    size_t growthRows;
    size_t bands;
    float firstBandHp;
  };
  // The name must match to the letter: a different case, a trailing space and an empty name all
  // end at the Default tables with 5 growth rows. The two ToralMaster variants share the first
  // band's hp of 75, so the number of bands, 12 or 39, tells them apart.
  const Case cases[] = {
      {"ToralMaster", 11, 12, 75.f}, {"ToralMaster2", 11, 39, 75.f}, {"Default", 5, 5, 10.f},
      {"", 5, 5, 10.f},              {"toralmaster", 5, 5, 10.f},    {"ToralMaster ", 5, 5, 10.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.masterDataName);
    MasterData::Load(c.masterDataName, kNoRewards);
    EXPECT_EQ(MasterData::skills.size(), 9u);
    EXPECT_EQ(MasterData::playerHps.size(), c.growthRows);
    EXPECT_EQ(MasterData::playerAttacks.size(), c.growthRows);
    EXPECT_EQ(MasterData::enemyLevels.size(), c.bands);
    EXPECT_EQ(MasterData::enemyLevels.front().hp, c.firstBandHp);
    for (const auto& band : MasterData::enemyLevels) EXPECT_EQ(band.combo, 1);
  }
}

TEST(MasterDataLoad, SampleRowsOfEachVariant) {
  MasterData::Load("ToralMaster", kNoRewards);
  // Floats are compared exactly here and below, so a table value that is rounded even one step
  // differently fails.
  EXPECT_EQ(MasterData::playerHps[3].value, 195.99998f);
  EXPECT_EQ(MasterData::playerAttacks[10].value, 413.22086f);
  EXPECT_EQ(MasterData::playerAttacks[10].coin, 20000);
  // Bands skip levels, so an index is not a level: index 3 holds level 10.
  EXPECT_EQ(MasterData::enemyLevels[3].level, 10);
  EXPECT_EQ(MasterData::enemyLevels[3].hp, 150.f);
  EXPECT_EQ(MasterData::enemyLevels[3].attack, 15.f);
  EXPECT_EQ(MasterData::enemyLevels[11].hp, 2108.2698f);
  EXPECT_EQ(MasterData::enemySkillTriggers.size(), 6u);
  EXPECT_EQ(MasterData::enemySkillTriggers[0].skillTriggerNames, std::vector<std::string>{"Demo"});

  MasterData::Load("ToralMaster2", kNoRewards);
  EXPECT_EQ(MasterData::enemyLevels[6].level, 14);
  EXPECT_EQ(MasterData::enemyLevels[6].hp, 391.99997f);
  EXPECT_EQ(MasterData::enemyLevels[6].skillTriggerName, "B2");
  EXPECT_EQ(MasterData::enemyLevels.back().level, 101);
  EXPECT_EQ(MasterData::enemyLevels.back().hp, 4132.2085f);
  EXPECT_EQ(MasterData::enemyLevels.back().skillTriggerName, "D7");
  // An assert, not an expect, because rows 32 and 33 are read next and a shorter table would be
  // read past its end.
  ASSERT_EQ(MasterData::enemySkillTriggers.size(), 34u);
  const auto& b7 = MasterData::enemySkillTriggers[32];
  EXPECT_EQ(b7.name, "B7");
  EXPECT_EQ(b7.attackCount, 0);
  EXPECT_EQ(b7.damageCount, -1);
  EXPECT_EQ(b7.idleMaxTime, 1.5f);
  EXPECT_EQ(MasterData::enemySkillTriggers[33].idleMinTime, 0.5f);
  EXPECT_EQ(b7.skillTriggerNames,
            (std::vector<std::string>{"CometPunch", "JumpHightKick2", "ReverseRollingKick3"}));

  MasterData::Load("Default", kNoRewards);
  EXPECT_EQ(MasterData::playerHps[2].value, 9.799999f);
  EXPECT_EQ(MasterData::playerAttacks[4].value, 3.8415997f);
  EXPECT_EQ(MasterData::playerHps[0].coin, 2500);
  EXPECT_EQ(MasterData::enemyLevels[2].hp, 19.599998f);
  ASSERT_EQ(MasterData::enemySkillTriggers.size(), 2u);
  EXPECT_EQ(MasterData::enemySkillTriggers[1].idleMinTime, 1.f);
  EXPECT_EQ(MasterData::enemySkillTriggers[1].damageMaxTime, 3.f);
}

TEST(MasterDataLoad, SkillTableIsTheSameInEveryVariant) {
  MasterData::Load("ToralMaster2", kNoRewards);
  const auto* upper = MasterData::FindSkill("アッパー");
  ASSERT_NE(upper, nullptr);
  EXPECT_EQ(upper->englishSkillName, "Upper");
  EXPECT_EQ(upper->rewardPlayerWaitTime, 1.f);
  EXPECT_EQ(upper->rewardEnemySkill, "ReverseRollingKick");
  EXPECT_EQ(upper->rewardEnemyKillTime, 1.3f);
  const auto* whirlwind = MasterData::FindSkill("旋風脚");
  ASSERT_NE(whirlwind, nullptr);
  EXPECT_EQ(whirlwind->maxRewardProgress, 6);
  EXPECT_EQ(whirlwind->rewardPlayerOffset.x, -3.f);
  // A skill without an enemy reward has an empty rewardEnemySkill and a kill time of -1.
  EXPECT_EQ(MasterData::FindSkill("走る")->rewardEnemyKillTime, -1.f);
  EXPECT_FALSE(MasterData::FindSkill("走る")->rewardEnemySkill.has_value());
  // Skills are found by their Japanese name; the English word for 走る finds nothing.
  EXPECT_EQ(MasterData::FindSkill("Run"), nullptr);
}

// Enemies keep rows by key across a reload of the tables: in every variant
// a key finds its own row, not an earlier one of the same key.
TEST(MasterDataLookup, EveryEnemyRowIsFoundByItsKey) {
  for (const char* variant : {"Default", "ToralMaster", "ToralMaster2"}) {
    SCOPED_TRACE(variant);
    MasterData::Load(variant, kNoRewards);
    // Addresses are compared, not fields: if two bands had the same level, the later one would
    // find the earlier and fail here.
    for (const progression::EnemyLevelMaster& band : MasterData::enemyLevels)
      EXPECT_EQ(MasterData::FindEnemyLevel(band.level), &band) << band.level;
    // One name can have several rows, as L1 does, so the key carries two numbers besides the name.
    for (const progression::EnemyAttackMaster& row : MasterData::enemySkillTriggers)
      EXPECT_EQ(MasterData::FindEnemySkillTrigger(row.Key()), &row) << row.name;
  }
  // The last variant loaded, ToralMaster2, is still in place. This lookup wants the exact level
  // and gives null for a gap, where GetEnemyLevel would go up to the next band.
  EXPECT_EQ(MasterData::FindEnemyLevel(4), nullptr);
  EXPECT_EQ(MasterData::FindEnemySkillTrigger({"NoSuchRows", -1, 0}), nullptr);
}

TEST(MasterDataLookup, EnemyBandAtItsEdges) {
  struct Case {
    const char* variant;
    int userLevel;
    int bandLevel;
    const char* trigger;
  };
  // A band's level is its upper end: the first band at or above the user level is taken, so 2
  // finds band 3 and, in ToralMaster2, 8 finds band 10. Levels below the first band get the first
  // one, -5 giving 1, and levels past the end get the last, 101 giving 100.
  const Case cases[] = {
      {"ToralMaster", -5, 1, "L1"},     {"ToralMaster", 1, 1, "L1"},      {"ToralMaster", 2, 3, "L2"},
      {"ToralMaster", 3, 3, "L2"},      {"ToralMaster", 100, 100, "Default"},
      {"ToralMaster", 101, 100, "Default"}, {"ToralMaster", 2147483647, 100, "Default"},
      {"ToralMaster2", 7, 7, "B1"},     {"ToralMaster2", 8, 10, "D1"},    {"ToralMaster2", 98, 98, "B5"},
      {"ToralMaster2", 102, 101, "D7"}, {"Default", 1, 5, "Default"},     {"Default", 26, 25, "Default"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variant) + " level " + std::to_string(c.userLevel));
    // Cases of different variants are mixed, so each one loads its own tables.
    MasterData::Load(c.variant, kNoRewards);
    const auto* band = MasterData::GetEnemyLevel(c.userLevel);
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->level, c.bandLevel);
    EXPECT_EQ(band->skillTriggerName, c.trigger);
  }
}

TEST(MasterDataLookup, SingleLevelBandsOfTheSecondVariant) {
  MasterData::Load("ToralMaster2", kNoRewards);
  // The multiples of 7 up to 98 each have a band to themselves. For level - 1 to miss it, another
  // band must end right before: 6 may not reach band 7, and 8 has already moved on to band 10.
  for (int level : {7, 14, 21, 28, 35, 42, 49, 56, 63, 70, 77, 84, 91, 98}) {
    SCOPED_TRACE(level);
    EXPECT_EQ(MasterData::GetEnemyLevel(level)->level, level);
    EXPECT_NE(MasterData::GetEnemyLevel(level - 1)->level, level);
    EXPECT_NE(MasterData::GetEnemyLevel(level + 1)->level, level);
  }
}

TEST(MasterDataLookup, GrowthRowsByEqualLevelElseTheLast) {
  MasterData::Load("Default", kNoRewards);
  EXPECT_EQ(MasterData::GetPlayerHp(1)->value, 5.f);
  EXPECT_EQ(MasterData::GetPlayerHp(5)->value, 19.207998f);
  // A level without a row of its own gets the last row, not the nearest: 0 gives the value of
  // level 5 just as 6 does. The Find functions return null instead, so callers can tell that there
  // is no such row.
  EXPECT_EQ(MasterData::GetPlayerHp(6)->value, 19.207998f);
  EXPECT_EQ(MasterData::GetPlayerHp(0)->value, 19.207998f);
  EXPECT_EQ(MasterData::GetPlayerAttack(2)->value, 1.4f);
  EXPECT_EQ(MasterData::GetPlayerAttack(99)->level, 5);
  EXPECT_EQ(MasterData::FindPlayerHp(6), nullptr);
  EXPECT_EQ(MasterData::FindPlayerAttack(5)->coin, 5000);
}

TEST(MasterDataLookup, RewardOrderAndTheExtraWhirlwindKick) {
  // Of the names passed in, only 旋風脚 has an effect: it is added a second time after the four fixed
  // rewards, while "other" is left out.
  MasterData::Load("Default", {"旋風脚", "other"});
  EXPECT_EQ(MasterData::rewards,
            (std::vector<std::string>{"逆ローリングキック", "連続パンチ", "アッパー", "旋風脚", "旋風脚"}));
  // Loading again replaces the list; if it added to it, more than four entries would remain.
  MasterData::Load("Default", kNoRewards);
  ASSERT_EQ(MasterData::rewards.size(), 4u);
  EXPECT_EQ(MasterData::NextRewardSkill({}), "逆ローリングキック");
  // The result is the first reward not yet owned. 走る is no reward, so owning it changes nothing;
  // the order of the owned names does not matter either, and with all four owned there is no next
  // skill.
  EXPECT_EQ(MasterData::NextRewardSkill({"走る", "逆ローリングキック"}), "連続パンチ");
  EXPECT_EQ(MasterData::NextRewardSkill({"逆ローリングキック", "連続パンチ", "アッパー"}), "旋風脚");
  EXPECT_EQ(MasterData::NextRewardSkill({"旋風脚", "アッパー", "連続パンチ", "逆ローリングキック"}), std::nullopt);
}

TEST(MasterDataLookup, SkillTriggerRowForTheEnemyCounters) {
  MasterData::Load("ToralMaster", kNoRewards);
  const auto& l1 = MasterData::enemyLevels.front();
  ASSERT_EQ(l1.skillTriggerName, "L1");
  // The arguments are the damage count, then the attack count. (0, 0) and (5, 3) reach different
  // rows of L1, told apart by their idleMaxTime.
  EXPECT_EQ(l1.GetSkillTrigger(0, 0)->idleMaxTime, 2.f);
  EXPECT_EQ(l1.GetSkillTrigger(5, 3)->idleMaxTime, 3.f);
  EXPECT_EQ(l1.GetSkillTrigger(0, 1)->attackCount, 1);
  // Below every row's damage count, the last row of the name is chosen.
  EXPECT_EQ(l1.GetSkillTrigger(-2, 0)->attackCount, 1);

  // A copy, because l1 refers to the row in the shared table and renaming that would change the
  // table itself.
  progression::EnemyLevelMaster unknown = l1;
  unknown.skillTriggerName = "Nope";
  host::ScopedExpectErrors errors;
  EXPECT_EQ(unknown.GetSkillTrigger(0, 0), nullptr);
  EXPECT_EQ(errors.Count(), 1);
}

TEST(MasterDataLookup, TriggerTextSplitsAtCommas) {
  using progression::EnemyAttackMaster;
  EXPECT_EQ(EnemyAttackMaster::SplitNames("Demo"), std::vector<std::string>{"Demo"});
  // Nothing between two commas still counts as a name, so the result has four entries, the third
  // one empty.
  EXPECT_EQ(EnemyAttackMaster::SplitNames("a,b,,c"), (std::vector<std::string>{"a", "b", "", "c"}));
}

}  // namespace
