/*
 * Fills the static balance tables from constant rows and answers lookups on them. Load empties the
 * tables, fills skills and rewards the same way for all variants, then picks growth, bands and
 * triggers by the variant name. The tables are linked: a user level selects an enemy band, and the
 * band's trigger name refers to a trigger set of the same variant. Except for IsSkillKey, lookups
 * need Load first, and the pointers they return lead into the vectors, so another Load makes them
 * invalid.
 */
#include "progression/master_data.h"

#include <algorithm>

#include "progression/user_data.h"

namespace progression {
namespace {

// Growth rows shared by HP and attack: level, HP value, attack value, price.
struct GrowthRow {
  int level;
  float hp;
  float attack;
  int coin;
};

// Both "Toral" variants grow the player over eleven levels. The values are
// stored as balanced by hand (about 1.4 times per level from level 3 on).
constexpr GrowthRow kToralGrowth[] = {
    {1, 50.f, 10.f, 1000},           {2, 100.f, 20.f, 2500},          {3, 140.f, 28.f, 4500},
    {4, 195.99998f, 39.199997f, 5000}, {5, 274.4f, 54.879997f, 5500},   {6, 384.15997f, 76.83199f, 6000},
    {7, 537.824f, 107.56479f, 7000}, {8, 752.95355f, 150.5907f, 8000}, {9, 1054.1349f, 210.827f, 10000},
    {10, 1475.7888f, 295.15778f, 15000}, {11, 2066.1042f, 413.22086f, 20000},
};

// Five levels, each about 1.4 times the one before: HP goes 5, 7, 9.8. Level 6 has no row, so
// FindPlayerHp(6) is null while GetPlayerHp(6) stays at the level 5 row.
constexpr GrowthRow kDefaultGrowth[] = {
    {1, 5.f, 1.f, 2500},
    {2, 7.f, 1.4f, 3500},
    {3, 9.799999f, 1.9599999f, 5000},
    {4, 13.719999f, 2.744f, 5000},
    {5, 19.207998f, 3.8415997f, 5000},
};

// HP and attack of an enemy band, kept as a pair so that several bands can share one step.
struct Strength {
  float hp;
  float attack;
};

// The strength steps the second Toral variant mixes its bands from.
constexpr Strength kS0{75.f, 10.f};
// From here on, step n has the attack of level n in kToralGrowth and about twice its HP: kS5 has
// 548.8 HP against 274.4 at growth level 5. A change to one table shifts this ratio unless the
// other follows.
constexpr Strength kS1{100.f, 10.f};
constexpr Strength kS2{200.f, 20.f};
constexpr Strength kS3{280.f, 28.f};
constexpr Strength kS4{391.99997f, 39.199997f};
constexpr Strength kS5{548.8f, 54.879997f};
constexpr Strength kS6{768.31995f, 76.83199f};
constexpr Strength kS7{1075.648f, 107.56479f};
constexpr Strength kS8{1505.9071f, 150.5907f};
constexpr Strength kS9{2108.2698f, 210.827f};
constexpr Strength kS10{2951.5776f, 295.15778f};
constexpr Strength kS11{4132.2085f, 413.22086f};

// One enemy band. Its level is the highest user level it serves; the lowest is one above the
// previous row's level. The trigger name has to exist in the trigger sets loaded with the same
// variant, or the lookup by key finds no row.
struct BandRow {
  int level;
  Strength strength;
  const char* skillTriggerName;
};

// Rows must stay in ascending level order, because GetEnemyLevel takes the first one that reaches
// the user level. Level 4 skips rows 1 and 3 and gets row 5; levels above 100 get the last row.
const BandRow kToralBands[] = {
    {1, kS0, "L1"},
    {3, kS1, "L2"},
    {5, kS1, "Default"},
    {10, {150.f, 15.f}, "Default"},
    {15, kS2, "Default"},
    {20, kS3, "Default"},
    {30, kS4, "Default"},
    {40, kS5, "Default"},
    {50, kS6, "Default"},
    {65, kS7, "Default"},
    {80, kS8, "Default"},
    {100, kS9, "Default"},
};

// Each "B" row lies one level above the row before it, so it serves a single user level, a
// multiple of 7. Level 14 gets kS4 with "B2", while 13 before it and 15 after it get kS3.
// Inserting or moving a row changes the range of the row that follows it.
const BandRow kToral2Bands[] = {
    {1, kS0, "L1"},    {3, kS1, "L2"},    {6, kS1, "Default"}, {7, kS2, "B1"},    {10, kS2, "D1"},
    {13, kS3, "D1"},   {14, kS4, "B2"},   {15, kS3, "D2"},     {20, kS4, "D2"},   {21, kS5, "B3"},
    {27, kS5, "D3"},   {28, kS6, "B4"},   {30, kS5, "D4"},     {34, kS6, "D4"},   {35, kS7, "B5"},
    {40, kS6, "D5"},   {41, kS7, "D5"},   {42, kS8, "B6"},     {48, kS7, "D6"},   {49, kS8, "B7"},
    {50, kS7, "D7"},   {55, kS8, "D7"},   {56, kS9, "B5"},     {62, kS8, "D5"},   {63, kS9, "B6"},
    {65, kS8, "D6"},   {69, kS9, "D6"},   {70, kS10, "B7"},    {76, kS9, "D7"},   {77, kS10, "B5"},
    {80, kS9, "D5"},   {83, kS10, "D5"},  {84, kS11, "B6"},    {90, kS10, "D6"},  {91, kS11, "B7"},
    {97, kS10, "D7"},  {98, kS11, "B5"},  {100, kS10, "D5"},   {101, kS11, "D7"},
};

// The steps follow kDefaultGrowth: band n has the attack of growth level n and about twice its HP.
// User level 7 gets the band of level 10, and levels above 25 stay on the last one.
const BandRow kDefaultBands[] = {
    {5, {10.f, 1.f}, "Default"},
    {10, {14.f, 1.4f}, "Default"},
    {15, {19.599998f, 1.9599999f}, "Default"},
    {20, {27.439999f, 2.744f}, "Default"},
    {25, {38.415997f, 3.8415997f}, "Default"},
};

// A trigger set: two rows, for an enemy that has not attacked yet and for
// every later attack. Times are seconds.
struct TriggerSet {
  const char* name;
  const char* skillTriggerNames;
  float idle0Min, idle0Max, damage0Min, damage0Max;
  float idle1Min, idle1Max, damage1Min, damage1Max;
};

const TriggerSet kToralTriggers[] = {
    {"L1", "Demo", 2, 2, 2, 2, 2, 3, 2, 3},
    {"L2", "JumpHightKick1,TamePunch,ReverseRollingKick_2", 2, 2, 1.5f, 3, 1.5f, 2, 1.5f, 3},
    {"Default", "JumpHightKick1,TamePunch,ReverseRollingKick_2", 2, 2, 1, 3, 1, 2, 1, 3},
};

// Set names are part of the lookup key and must be unique within a variant, since
// FindEnemySkillTrigger returns the first match. The names kToralBands also uses, such as "L1",
// can hold other skills here because only one variant is loaded at a time.
const TriggerSet kToral2Triggers[] = {
    {"L1", "JumpHightKick1,TamePunch,ReverseRollingKick_2", 2, 2, 2, 2, 2, 3, 2, 3},
    {"L2", "JumpHightKick4,DoublePunch,ReverseRollingKick6E", 2, 2, 1.5f, 3, 1.5f, 2, 1.5f, 3},
    {"Default", "ReverseRollingKick8triangle,ContinuousPunch,ReverseRollingKick7B", 2, 2, 1, 3, 1, 2, 1, 3},
    {"D1", "JumpHightKick7m,JumpHammer,ReverseRollingKick_2", 1, 2, 1, 2, 1, 2, 1, 2},
    {"D2", "JumpHightKick7m,CometPunch2star,ReverseRollingKick5M", 1, 2, 1, 2, 1, 2, 1, 2},
    {"D3", "JumpHightKick3,CometPunch2star,ReverseRollingKick5M", 2, 2, 1, 3, 1, 2, 1, 3},
    {"D4", "JumpHightKick3,JumpHightKick6arrow,ContinuousPunch", 2, 2, 1, 3, 1, 2, 1, 3},
    {"D5", "JumpHightKick2,ContinuousPunch,ReverseRollingKick5M", 2, 2, 1, 3, 1, 2, 1, 3},
    {"D6", "JumpHightKick4,JumpHammer,ReverseRollingKick8triangle", 2, 2, 1, 3, 1, 2, 1, 3},
    {"D7", "JumpHightKick2,JumpHammer,ReverseRollingKick10T", 2, 2, 1, 3, 1, 2, 1, 3},
    {"B1", "DoublePunch,JumpHammer,JumpHightKick7m", 1, 2, 1, 2, 1, 2, 1, 2},
    {"B2", "CometPunch2star,JumpHammer,ReverseRollingKick5M", 1, 2, 1, 2, 1, 2, 1, 2},
    {"B3", "CometPunch2star,ContinuousPunch,JumpHightKick2", 1, 2, 1, 2, 1, 2, 1, 2},
    {"B4", "JumpHightKick6arrow,ContinuousPunch,ReverseRollingKick3", 1, 2, 1, 2, 1, 2, 1, 2},
    {"B5", "CometPunch,JumpHightKick6arrow,JumpHightKick2", 1, 2, 1, 2, 1, 2, 1, 2},
    {"B6", "JumpHightKick5star,JumpHammer,ReverseRollingKick3", 1, 2, 1, 2, 1, 2, 1, 2},
    {"B7", "CometPunch,JumpHightKick2,ReverseRollingKick3", 1, 1.5f, 1, 1.5f, 0.5f, 1.5f, 0.5f, 1.5f},
};

const TriggerSet kDefaultTriggers[] = {
    {"Default", "JumpHightKick1,TamePunch,ReverseRollingKick_2", 2, 2, 1, 3, 1, 2, 1, 3},
};

// One spelling for the skill row, the reward order and the filter in Load, which match it by its
// exact text.
constexpr const char* kWhirlwindKick = "旋風脚";

// Builds a fresh list on each call, so IsSkillKey can keep its own copy apart from the table that
// Load refills.
std::vector<SkillMaster> SkillRows() {
  std::vector<SkillMaster> rows;
  // The returned reference is for setting further fields at once: the next add may reallocate the
  // vector and leave it dangling.
  auto add = [&rows](const char* key, const char* english, float killTime, int progress) -> SkillMaster& {
    SkillMaster& skill = rows.emplace_back();
    skill.skillName = key;
    skill.englishSkillName = english;
    skill.rewardEnemyKillTime = killTime;
    skill.maxRewardProgress = progress;
    return skill;
  };
  add("走る", "Run", -1.f, 4);
  add("ジャンプハイキック", "JumpHighKick", -1.f, 4);
  add("ためパンチ", "ChargePunch", -1.f, 4);
  add("ジャンプ地面パンチ", "JumpGroundPunch", -1.f, 4);
  add("バックジャンプ", "BackJump", -1.f, 4);
  add("逆ローリングキック", "ReverseRollingKick", 1.4f, 4);
  add("連続パンチ", "ContinuousPunch", 1.f, 4);
  SkillMaster& upper = add("アッパー", "Upper", 1.3f, 4);
  upper.rewardPlayerWaitTime = 1.f;
  upper.rewardEnemySkill = "ReverseRollingKick";
  add(kWhirlwindKick, "JumpRollingKick", 1.f, 6).rewardPlayerOffset = {-3.f, 0.f, 0.f};
  return rows;
}

void FillSkills() { MasterData::skills = SkillRows(); }

// Splits each row into an HP row and an attack row with the same level and price: {2, 100, 20,
// 2500} becomes HP {2, 100, 2500} and attack {2, 20, 2500}. The array reference lets N be deduced,
// so tables of different lengths fit.
template <size_t N>
void FillGrowth(const GrowthRow (&rows)[N]) {
  for (const GrowthRow& row : rows) {
    MasterData::playerHps.push_back({row.level, row.hp, row.coin});
    MasterData::playerAttacks.push_back({row.level, row.attack, row.coin});
  }
}

template <size_t N>
void FillBands(const BandRow (&rows)[N]) {
  for (const BandRow& row : rows) {
    MasterData::enemyLevels.push_back({row.level, row.strength.hp, row.strength.attack, 1, row.skillTriggerName});
  }
}

// Adds two rows per set that differ in the 0 or 1 after the -1 and in their times. The skill names
// are split once and used for both.
template <size_t N>
void FillTriggers(const TriggerSet (&sets)[N]) {
  for (const TriggerSet& set : sets) {
    std::vector<std::string> names = EnemyAttackMaster::SplitNames(set.skillTriggerNames);
    MasterData::enemySkillTriggers.push_back(
        {set.name, names, -1, 0, set.idle0Min, set.idle0Max, set.damage0Min, set.damage0Max});
    MasterData::enemySkillTriggers.push_back(
        {set.name, names, -1, 1, set.idle1Min, set.idle1Max, set.damage1Min, set.damage1Max});
  }
}

}  // namespace

void MasterData::Load(const UserData& user) { Load(user.masterDataName, user.rewardSkillNames); }

// Clearing comes first because the fill helpers only append; without it a second call would double
// the growth, band and trigger tables.
void MasterData::Load(std::string_view masterDataName, const std::vector<std::string>& rewardSkillNames) {
  skills.clear();
  rewards.clear();
  playerAttacks.clear();
  playerHps.clear();
  enemyLevels.clear();
  enemySkillTriggers.clear();

  FillSkills();
  rewards = {"逆ローリングキック", "連続パンチ", "アッパー", kWhirlwindKick};
  // Names other than this one are ignored. A match is added after the four fixed rewards, so it
  // never moves ahead of them.
  for (const std::string& name : rewardSkillNames) {
    if (name == kWhirlwindKick) rewards.emplace_back(kWhirlwindKick);
  }

  // The three fills of a branch belong together: bands of one variant with triggers of another
  // could name a set that is not loaded.
  if (masterDataName == kToralMaster) {
    FillGrowth(kToralGrowth);
    FillBands(kToralBands);
    FillTriggers(kToralTriggers);
  } else if (masterDataName == kToralMaster2) {
    FillGrowth(kToralGrowth);
    FillBands(kToral2Bands);
    FillTriggers(kToral2Triggers);
  } else {
    FillGrowth(kDefaultGrowth);
    FillBands(kDefaultBands);
    FillTriggers(kDefaultTriggers);
  }
}

bool MasterData::IsSkillKey(std::string_view skillName) {
  // Built on the first call and kept for the program's life, so the answer depends neither on Load
  // nor on the current contents of skills.
  static const std::vector<SkillMaster> kRows = SkillRows();
  return std::any_of(kRows.begin(), kRows.end(), [&](const SkillMaster& row) { return row.skillName == skillName; });
}

const SkillMaster* MasterData::FindSkill(std::string_view skillName) {
  for (const SkillMaster& skill : skills) {
    if (skill.skillName == skillName) return &skill;
  }
  return nullptr;
}

const PlayerHpMaster* MasterData::FindPlayerHp(int level) {
  for (const PlayerHpMaster& row : playerHps) {
    if (row.level == level) return &row;
  }
  return nullptr;
}

const PlayerAttackMaster* MasterData::FindPlayerAttack(int level) {
  for (const PlayerAttackMaster& row : playerAttacks) {
    if (row.level == level) return &row;
  }
  return nullptr;
}

// Any level without its own row gets the last one, not the nearest: with eleven rows, 12 gives row
// 11, and so does 0. Use FindPlayerHp to learn whether a level exists.
const PlayerHpMaster* MasterData::GetPlayerHp(int level) {
  const PlayerHpMaster* row = FindPlayerHp(level);
  return row || playerHps.empty() ? row : &playerHps.back();
}

const PlayerAttackMaster* MasterData::GetPlayerAttack(int level) {
  const PlayerAttackMaster* row = FindPlayerAttack(level);
  return row || playerAttacks.empty() ? row : &playerAttacks.back();
}

// A user level below the first band gets the first row. With kToralBands, 16 passes row 15 and
// stops at row 20.
const EnemyLevelMaster* MasterData::GetEnemyLevel(int userLevel) {
  for (const EnemyLevelMaster& row : enemyLevels) {
    if (row.level >= userLevel) return &row;
  }
  return enemyLevels.empty() ? nullptr : &enemyLevels.back();
}

// Exact match on a band's own level, unlike GetEnemyLevel: with kToralBands, 20 finds a row but
// user level 16 gives null.
const EnemyLevelMaster* MasterData::FindEnemyLevel(int bandLevel) {
  for (const EnemyLevelMaster& row : enemyLevels) {
    if (row.level == bandLevel) return &row;
  }
  return nullptr;
}

// All three parts of the key must match; there is no fallback to another count or to the "Default"
// set.
const EnemyAttackMaster* MasterData::FindEnemySkillTrigger(const EnemyAttackKey& key) {
  for (const EnemyAttackMaster& row : enemySkillTriggers) {
    if (row.name == key.name && row.damageCount == key.damageCount && row.attackCount == key.attackCount) return &row;
  }
  return nullptr;
}

// The order of rewards decides, not that of owned: a user who owns only the second reward is
// offered the first. The result is a copy, so it outlives a later Load.
std::optional<std::string> MasterData::NextRewardSkill(const std::vector<std::string>& owned) {
  for (const std::string& name : rewards) {
    if (std::find(owned.begin(), owned.end(), name) == owned.end()) return name;
  }
  return std::nullopt;
}

}  // namespace progression
