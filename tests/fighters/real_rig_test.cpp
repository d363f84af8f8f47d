// The fighters on their real bodies (RealRigLevel): idle, the puppets hold
// together and upright; a skill performed from its demonstration stroke
// lands on the enemy's puppet; fighters standing inside one another end up a
// body width apart. The figures (bone offsets, hits, gaps) are printed by
// bench/fighters/real_rig_figures.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/fighters/RealRigLevel.h"
#include "fighters/SkillCharacterUtil.h"
#include "fighters/StageEdge.h"
#include "stroke/SkillData.h"

namespace drawfight::testing {
namespace {

class RealRig : public ::testing::TestWithParam<const char*> {};

TEST_P(RealRig, FightersGetTheirModelsRigAtLevelStartAndStandTogether) {
  RealRigLevel level(GetParam());
  ASSERT_TRUE(level.player->rig) << "the player's model got no rig";
  ASSERT_TRUE(level.enemy->rig) << "the enemy's model got no rig";
  for (Character* c : {static_cast<Character*>(level.player), static_cast<Character*>(level.enemy)}) {
    EXPECT_EQ(c->rig->Joints().size(), 17u);
    EXPECT_NEAR(c->rig->BodyPosition().x, c == level.player ? -1.f : 1.f, 1e-3f) << "the enemy spawns where it stood";
  }

  // The puppets start in their models' rest pose and swing into the idle
  // pose within the first steps; from 0.25 s on every bone keeps to its
  // animated bone.
  constexpr int kSettlingFrames = 15;
  float worstOffset = 0.f;
  for (int frame = 0; frame < 120; ++frame) {  // 2 s idle
    level.Frame();
    for (Character* c : {static_cast<Character*>(level.player), static_cast<Character*>(level.enemy)}) {
      if (frame >= kSettlingFrames) worstOffset = std::max(worstOffset, LargestBoneOffset(*c->rig));

      ASSERT_GT(HeadAboveHips(*c->rig), 0.3f) << c->Object().Name() << " fell over at frame " << frame;
    }
  }
  EXPECT_LT(worstOffset, 0.05f) << "a puppet bone strayed from its animated bone";
  for (Character* c : {static_cast<Character*>(level.player), static_cast<Character*>(level.enemy)})
    EXPECT_NEAR(c->rig->BodyPosition().y, 0.f, 0.1f) << c->Object().Name() << " stands on the ground";

  // The slow motion of drawing (steps of 0.001 s) keeps them just as close.
  util::TimeUtil::SetTimeScale(0.05f);
  float slowOffset = 0.f;
  for (int frame = 0; frame < 60; ++frame) {
    level.Frame();
    for (Character* c : {static_cast<Character*>(level.player), static_cast<Character*>(level.enemy)})
      slowOffset = std::max(slowOffset, LargestBoneOffset(*c->rig));
  }
  EXPECT_LT(slowOffset, 0.05f) << "a puppet bone strayed in slow motion";
}

INSTANTIATE_TEST_SUITE_P(Models, RealRig, ::testing::Values("Player_Garro", "Player_Athletic", "Player_Dummy"));

struct RealSkillCase {
  const char* trigger;
  float reach;  // the enemy's distance in front of the player, world units
};

void PrintTo(const RealSkillCase& c, std::ostream* os) { *os << c.trigger; }

class RealSkill : public ::testing::TestWithParam<RealSkillCase> {};

TEST_P(RealSkill, LandsOnTheEnemysPuppet) {
  const RealSkillCase& c = GetParam();
  RealRigLevel level("Player_Garro", -2.f, -2.f + c.reach);
  ASSERT_TRUE(level.player->rig && level.enemy->rig);
  level.Frames(30);
  const float hpBefore = level.enemy->hp;
  ASSERT_TRUE(level.StartPlayerSkill(c.trigger)) << c.trigger;
  for (int frame = 0; level.player->coSkill && frame < 900; ++frame) level.Frame();
  EXPECT_FALSE(level.player->coSkill) << "the skill never ended";
  EXPECT_GE(level.playerHits, 1) << c.trigger << " never touched the enemy " << c.reach << " in front";
  EXPECT_LT(level.enemy->hp, hpBefore);
}

const RealSkillCase kSkills[] = {
    {"ChargePunch", 1.25f},     {"ContinuousPunch", 2.5f}, {"JumpHighKick", 0.75f},
    {"ReverseRollingKick", 2.f}, {"Upper", 0.5f},          {"JumpGroundPunch", 1.75f},
    {"JumpRollingKick", 1.25f}, {"BackJump", 0.4f},
};

INSTANTIATE_TEST_SUITE_P(PlayerSkills, RealSkill, ::testing::ValuesIn(kSkills),
                         [](const ::testing::TestParamInfo<RealSkillCase>& info) {
                           return std::string(info.param.trigger);
                         });

struct SpacingCase {
  const char* name;
  float playerX, enemyX;
  const char* playerSkill;  // performed first, or null
  const char* enemySkill;
};

void PrintTo(const SpacingCase& c, std::ostream* os) { *os << c.name; }

class FighterSpacingOnRealRigs : public ::testing::TestWithParam<SpacingCase> {};

// Whatever put them there, two fighters that stand inside one another
// between skills end up a body width apart, both still on the stage.
TEST_P(FighterSpacingOnRealRigs, IdleFightersEndUpABodyWidthApart) {
  const SpacingCase& c = GetParam();
  RealRigLevel level("Player_Garro", c.playerX, c.enemyX);
  ASSERT_TRUE(level.player->rig && level.enemy->rig);
  level.Frames(10);
  if (c.playerSkill) ASSERT_TRUE(level.StartPlayerSkill(c.playerSkill)) << c.playerSkill;
  if (c.enemySkill) ASSERT_TRUE(level.StartEnemySkill(c.enemySkill)) << c.enemySkill;
  for (int frame = 0; (level.player->coSkill || level.enemy->coSkill) && frame < 600; ++frame) level.Frame();
  ASSERT_FALSE(level.player->coSkill || level.enemy->coSkill) << "the skill never ended";
  level.Frames(180);  // 3 s idle

  constexpr float kBodyWidth = 0.3f;  // a puppet's torso, seen from the side
  const glm::vec3 p = level.player->rig->BodyPosition();
  const glm::vec3 e = level.enemy->rig->BodyPosition();
  EXPECT_GE(std::fabs(e.x - p.x), kBodyWidth) << "the animated bodies stand inside one another";
  const float puppetGap = std::fabs(level.enemy->rig->BoneObject(host::HumanBone::Hips)->Position().x -
                                    level.player->rig->BoneObject(host::HumanBone::Hips)->Position().x);
  EXPECT_GE(puppetGap, kBodyWidth) << "the puppets stand inside one another";
  for (const glm::vec3& body : {p, e}) EXPECT_NEAR(body.y, 0.f, 0.1f) << "a fighter left the floor";
  // The one that stood still is eased aside, not shoved away.
  constexpr float kAside = FighterSpacing::kMinimumGap;
  if (!c.playerSkill) EXPECT_LE(std::fabs(p.x - c.playerX), kAside) << "the player was shoved";
  if (!c.enemySkill) EXPECT_LE(std::fabs(e.x - c.enemyX), kAside) << "the enemy was shoved";
  EXPECT_FALSE(level.player->killed || level.enemy->killed);
}

const SpacingCase kSpacingCases[] = {
    {"PlacedInsideEachOther", -0.1f, 0.1f, nullptr, nullptr},
    {"PlacedExactlyLevel", 0.f, 0.f, nullptr, nullptr},
    // The ground ends at x = 12: the enemy is not eased over the brink.
    {"EnemyAtTheStageEdge", 11.7f, 11.9f, nullptr, nullptr},
    // A run and the slide after it come to rest about 9 units further on.
    {"PlayerRunsIntoTheEnemy", -2.f, 7.f, "Run", nullptr},
    {"EnemyRunsIntoThePlayer", -8.f, 1.f, nullptr, "Run"},
};

INSTANTIATE_TEST_SUITE_P(Cases, FighterSpacingOnRealRigs, ::testing::ValuesIn(kSpacingCases),
                         [](const ::testing::TestParamInfo<SpacingCase>& info) {
                           return std::string(info.param.name);
                         });

/// The lowest puppet bone centre, world units above the ground's top (y 0).
float LowestBone(const FighterRig& rig) {
  float lowest = 1e9f;
  for (const RigJoint& j : rig.Joints())
    if (j.object) lowest = std::min(lowest, j.object->Position().y);
  return lowest;
}

// Knocked down ("ダメージ2" lies the animated body down), a fighter lies on
// the floor, never in it, and stands up again where it lay.
TEST(RealRigReaction, KnockedDownFighterStaysAboveTheGround) {
  RealRigLevel level("Player_Garro", -3.f, 3.f);
  ASSERT_TRUE(level.enemy->rig);
  level.Frames(30);
  auto heavy = std::make_shared<SkillData>();
  heavy->damageAnimation = "ダメージ2";
  AttackData attack;
  attack.skill = heavy;
  level.enemy->coDamege = util::StartRoutine(level.enemy->CoDamage(level.data, attack));
  float lowest = 1e9f;
  float lowestBody = 1e9f;
  for (int frame = 0; frame < 240; ++frame) {
    level.Frame();
    if (frame == 10) util::TimeUtil::SetTimeScale(1.f);  // the hit's slow motion ends, as the camera effect ends it
    lowest = std::min(lowest, LowestBone(*level.enemy->rig));
    lowestBody = std::min(lowestBody, level.enemy->rig->BodyPosition().y);
  }
  std::cout << "[ measure ] knocked down: lowest bone centre " << lowest << ", lowest body " << lowestBody << "\n";
  // A bone's centre is its joint, inside the limb: a hand lying flat has it
  // a few centimetres from the floor, on either side of its surface.
  EXPECT_GT(lowest, -0.1f) << "the puppet sank into the floor";
  EXPECT_GT(lowestBody, -0.1f) << "the animated body sank into the floor";
  EXPECT_NEAR(level.enemy->rig->BodyPosition().y, 0.f, 0.1f) << "it did not stand up on the floor";
}

// A hit throws the animated body; the puppet follows it through its joints
// and is not thrown as well (that doubled the knock-back).
TEST(RealRigReaction, KnockBackMovesTheAnimatedBodyOnly) {
  RealRigLevel level("Player_Garro", -3.f, 3.f);
  ASSERT_TRUE(level.enemy->rig);
  level.Frames(10);
  level.enemy->rig->SetKinematic(false);
  level.enemy->rig->SetAllBodyVelocities({5.f, 3.f, 0.f});
  EXPECT_NEAR(level.enemy->rig->Velocity().x, 5.f, 1e-4f);
  host::Rigidbody* head = level.enemy->rig->BoneObject(host::HumanBone::Head)->GetComponent<host::Rigidbody>();
  ASSERT_TRUE(head);
  EXPECT_LT(glm::length(head->Velocity()), 1.f) << "the puppet's head was thrown too";
}

// One ordinary hit ("ダメージ1") knocks the victim back a step or two: the
// animated body slides on the floor and comes to rest, it is not thrown
// across the stage (a level's stage is a few body lengths wide).
TEST(RealRigReaction, KnockBackEndsWithinAFewSteps) {
  RealRigLevel level("Player_Garro", -6.f, 0.f);
  ASSERT_TRUE(level.enemy->rig);
  level.Frames(30);
  const float startX = level.enemy->rig->BodyPosition().x;
  auto light = std::make_shared<SkillData>();
  light->damageAnimation = "ダメージ1";
  AttackData attack;
  attack.skill = light;
  level.enemy->coDamege = util::StartRoutine(level.enemy->CoDamage(level.data, attack));
  for (int frame = 0; frame < 300; ++frame) {
    level.Frame();
    if (frame == 10) util::TimeUtil::SetTimeScale(1.f);  // the hit's slow motion ends
  }
  const float moved = std::fabs(level.enemy->rig->BodyPosition().x - startX);
  std::cout << "[ measure ] one hit knocked the victim back " << moved << "\n";
  EXPECT_GT(moved, 0.5f) << "the hit no longer knocks back";
  EXPECT_LT(moved, 3.f) << "the victim slid far across the stage";
}

struct RunInCase {
  const char* name;
  float playerX, enemyX;
  const char* playerSkill;
  const char* enemySkill;
  bool lands;  // the move is meant to hit (the run only carries the fighter)
};

void PrintTo(const RunInCase& c, std::ostream* os) { *os << c.name; }

class BodiesMeet : public ::testing::TestWithParam<RunInCase> {};

// A move into the opponent stops at the opponent: on no frame do the two
// puppets' hips or chests pass into one another, the mover stays on its own
// side facing the opponent, and a move meant to hit still lands.
TEST_P(BodiesMeet, MovesIntoTheOpponentStopAtItsBody) {
  const RunInCase& c = GetParam();
  RealRigLevel level("Player_Garro", c.playerX, c.enemyX);
  ASSERT_TRUE(level.player->rig && level.enemy->rig);
  level.Frames(10);
  if (c.playerSkill) level.StartPlayerSkill(c.playerSkill);
  if (c.enemySkill) level.StartEnemySkill(c.enemySkill);
  constexpr float kTorsoDepth = 0.3f;  // a puppet's torso seen from the side
  float closest = 1e9f;
  for (int frame = 0; frame < 300; ++frame) {
    level.Frame();
    if (level.enemy->hp <= 0.f) break;
    for (host::HumanBone bone : {host::HumanBone::Hips, host::HumanBone::Chest}) {
      const float gap = level.enemy->rig->BoneObject(bone)->Position().x -
                        level.player->rig->BoneObject(bone)->Position().x;
      closest = std::min(closest, gap);
    }
  }
  std::cout << "[ measure ] " << c.name << ": closest torso gap " << closest << ", hits " << level.playerHits
            << "\n";
  EXPECT_GE(closest, kTorsoDepth) << "the torsos passed into one another";
  EXPECT_EQ(level.player->direction, 1) << "the player ended behind the enemy";
  if (c.lands) EXPECT_GE(level.playerHits, 1) << "the limbs no longer reach";
}

const RunInCase kRunInCases[] = {
    {"PlayerRunsIntoTheEnemy", -2.f, 1.f, "Run", nullptr, false},
    {"PlayerContinuousPunch", -2.f, 0.f, "ContinuousPunch", nullptr, true},
    {"PlayerChargePunch", -2.f, -0.5f, "ChargePunch", nullptr, true},
    {"EnemyRunsIntoThePlayer", -1.f, 2.f, nullptr, "Run", false},
};

INSTANTIATE_TEST_SUITE_P(Cases, BodiesMeet, ::testing::ValuesIn(kRunInCases),
                         [](const ::testing::TestParamInfo<RunInCase>& info) {
                           return std::string(info.param.name);
                         });

class OwnMoveAtTheBrink : public ::testing::TestWithParam<const char*> {};

// An opponent near the end of the stage (the ground slab ends at x = 12)
// attacks towards it: its own move never carries it off, it lands on the
// slab with its body on the floor. Without the shortening the run and the
// rolling kick slid it over the brink.
TEST_P(OwnMoveAtTheBrink, AnOpponentsOwnMoveLandsOnTheStage) {
  RealRigLevel level("Player_Garro", -9.f, 9.f);
  ASSERT_TRUE(level.enemy->rig);
  level.Frames(10);
  level.enemy->TurnTowards(1, true, 1.f);
  auto trigger = RealRigLevel::LoadTrigger(GetParam());
  ASSERT_TRUE(trigger);
  level.enemy->coSkill = util::StartRoutine(level.enemy->CoPlaySkill(level.data, *trigger, false));
  float farthest = -1e9f;
  for (int frame = 0; frame < 300; ++frame) {
    level.Frame();
    farthest = std::max(farthest, level.enemy->rig->BodyPosition().x);
  }
  std::cout << "[ measure ] " << GetParam() << " towards the brink: farthest " << farthest << "\n";
  EXPECT_LT(farthest, 12.f) << "the move carried the body past the end of the floor";
  EXPECT_NEAR(level.enemy->rig->BodyPosition().y, 0.f, 0.2f) << "the body is not standing on the floor";
}

// At the very brink no share of a run lands: the opponent holds its ground
// a few turns, then runs after all, so a fight neither side can reach goes on.
TEST(OwnMoveAtTheBrinkHolds, AFewTurnsThenTheMoveIsMade) {
  RealRigLevel level("Player_Garro", -9.f, 11.3f);
  ASSERT_TRUE(level.enemy->rig);
  level.Frames(10);
  auto trigger = RealRigLevel::LoadTrigger("Run");
  ASSERT_TRUE(trigger);
  for (int turn = 1; turn <= StageEdge::kMostHolds + 1; ++turn) {
    level.enemy->TurnTowards(1, true, 1.f);  // away from the player, who it turns to between turns
    const float before = level.enemy->rig->BodyPosition().x;
    level.enemy->coSkill = util::StartRoutine(level.enemy->CoPlaySkill(level.data, *trigger, false));
    level.Frames(120);
    const float moved = level.enemy->rig->BodyPosition().x - before;
    if (turn <= StageEdge::kMostHolds)
      EXPECT_LT(std::fabs(moved), 0.1f) << "turn " << turn << ": it ran off the stage";
    else
      EXPECT_GT(moved, 1.f) << "it never ran again";
  }
}

INSTANTIATE_TEST_SUITE_P(Moves, OwnMoveAtTheBrink,
                         ::testing::Values("Run", "ReverseRollingKick", "JumpHighKick", "ContinuousPunch"));

TEST(RealRigContent, BothFightersStrokeLineMaterialsAreShipped) {
  host::ScopedHostContext context;
  for (const char* path : {"Players/Player_LineRenderer", "Enemies/Enemy_LineRenderer"})
    EXPECT_TRUE(context->resources.LoadJson(path)) << path << " is missing: the line would draw white";
}

}  // namespace
}  // namespace drawfight::testing
