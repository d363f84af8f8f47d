// Skills against a real opponent: each one, performed from its demonstration
// stroke, lands on an opponent standing in its reach with the bones its
// window armed; a skill cut short leaves the fighter at rest; and a skill
// performed in slow motion ends where it ends at normal speed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "fight_fixture.h"
#include "util/TimeUtil.h"

namespace drawfight::testing {
namespace {

using host::HumanBone;

constexpr const char* kPlayerTriggers[] = {"Run",          "BackJump",           "ChargePunch", "ContinuousPunch",
                                           "JumpHighKick", "ReverseRollingKick", "Upper",       "JumpGroundPunch",
                                           "JumpRollingKick"};

bool IsEnemyOnly(const std::string& trigger) { return trigger == "DoublePunch"; }

/// The performer at x = -2 facing its opponent, who stands `reach` in front.
FightFixture Facing(const std::string& trigger, float reach) {
  return IsEnemyOnly(trigger) ? FightFixture(-2.f + reach, -2.f) : FightFixture(-2.f, -2.f + reach);
}

void Start(FightFixture& f, const std::string& name) {
  const SkillTrigger trigger = f.Trigger(name);
  if (IsEnemyOnly(name))
    f.enemy->coSkill = util::StartRoutine(f.enemy->CoPlaySkill(f.data, trigger, true));
  else
    f.StartPlayerSkill(trigger);
}

Character& Performer(FightFixture& f, const std::string& name) {
  return IsEnemyOnly(name) ? static_cast<Character&>(*f.enemy) : *f.player;
}

bool AnyBoneOnAttackLayer(Character& fighter, TestRig& rig) {
  for (size_t i = 0; i < rig.Joints().size(); ++i)
    if (rig.JointLayer(i) == SkillManager::AttackLayer(fighter.isPlayer)) return true;
  return false;
}

// ------------------------------------------------------------ landing hits

struct ReachCase {
  const char* trigger;
  float reach;        // opponent's distance in front of the performer, world units
  bool hits;          // whether the skill can hit at all
};

void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.trigger; }

// Reaches are well inside each skill's range with this stage's puppets: the
// opponent stands where a player would use the move.
const ReachCase kReaches[] = {
    {"Run", 1.f, false},          {"BackJump", 0.5f, true},          {"ChargePunch", 1.25f, true},
    {"DoublePunch", 2.f, true},   {"ContinuousPunch", 2.5f, true},   {"JumpHighKick", 0.75f, true},
    {"ReverseRollingKick", 2.f, true}, {"Upper", 0.5f, true},      {"JumpGroundPunch", 1.75f, true},
    {"JumpRollingKick", 1.25f, true},
};

class SkillLands : public ::testing::TestWithParam<ReachCase> {};

TEST_P(SkillLands, OnAStandingOpponentWithTheBonesItsWindowArmed) {
  const ReachCase& c = GetParam();
  FightFixture f = Facing(c.trigger, c.reach);
  Character& attacker = Performer(f, c.trigger);
  Character& victim = IsEnemyOnly(c.trigger) ? static_cast<Character&>(*f.player) : *f.enemy;
  f.Steps(10);
  const float hpBefore = victim.hp;

  Start(f, c.trigger);
  std::set<host::SceneObject*> armedBones;
  for (int frame = 0; attacker.coSkill && frame < 900; ++frame) {
    const auto& joints = attacker.rig->Joints();
    for (size_t i = 0; i < joints.size(); ++i)
      if (attacker.rig->JointLayer(i) == SkillManager::AttackLayer(attacker.isPlayer))
        armedBones.insert(joints[i].object.Get());
    f.Step();
  }
  ASSERT_FALSE(attacker.coSkill);

  if (!c.hits) {
    EXPECT_EQ(f.acceptedHits, 0);
    EXPECT_FLOAT_EQ(victim.hp, hpBefore);
    return;
  }
  ASSERT_GE(f.acceptedHits, 1) << c.trigger << " never touched the opponent " << c.reach << " in front";
  float damage = 0.f;
  for (const AttackData& hit : f.accepted) {
    EXPECT_EQ(hit.fromCharacter.Get(), &attacker);
    EXPECT_EQ(hit.toCharacter.Get(), &victim);
    EXPECT_TRUE(armedBones.count(hit.fromHit.Get())) << "struck with " << hit.fromHit->Name();
    ASSERT_TRUE(hit.skill);
    EXPECT_EQ(hit.skill->animationName, attacker.skill->skillData->animationName);
    damage += hit.damage;
  }
  EXPECT_GT(damage, 0.f);
  EXPECT_FLOAT_EQ(victim.hp, hpBefore - damage);
}

INSTANTIATE_TEST_SUITE_P(AllSkills, SkillLands, ::testing::ValuesIn(kReaches),
                         [](const ::testing::TestParamInfo<ReachCase>& info) { return std::string(info.param.trigger); });

// ------------------------------------------------------------- cut short

class CutShort : public ::testing::TestWithParam<const char*> {};

/// Frames the skill takes when it runs to its end.
int FramesOf(const std::string& trigger) {
  FightFixture f(-2.f, 8.f);
  f.Steps(10);
  Start(f, trigger);
  return f.StepUntil([&] { return !f.player->coSkill; }, 900);
}

TEST_P(CutShort, ByAnEmptiedSlotLeavesTheFighterAtRest) {
  const std::string trigger = GetParam();
  const int whole = FramesOf(trigger);
  // Cut at a third, half and two thirds: the kinematic, armed middle of every skill.
  for (int cutAt : {whole / 3, whole / 2, whole * 2 / 3}) {
    FightFixture f(-2.f, 8.f);
    f.Steps(10);
    Start(f, trigger);
    f.Steps(cutAt);
    ASSERT_TRUE(f.player->coSkill) << "ended before frame " << cutAt;

    f.player->coSkill.reset();  // a new press drops the skill where it stands
    TestRig& rig = f.PlayerRig();
    EXPECT_FALSE(AnyBoneOnAttackLayer(*f.player, rig)) << "cut at frame " << cutAt;
    EXPECT_FALSE(rig.IsKinematic()) << "cut at frame " << cutAt;
    EXPECT_TRUE(f.player->skill->updateDirectionEnabled);
    EXPECT_FLOAT_EQ(rig.Animator()->speed, 1.f);
    EXPECT_FLOAT_EQ(rig.rotationForce, 200.f) << "the drive relaxes";

    f.Steps(120);
    EXPECT_LT(rig.BodyPosition().y, 0.2f) << "falls back to the ground";
  }
}

TEST_P(CutShort, ByTheNextSkillKeepsTheNextSkillsWindow) {
  const std::string trigger = GetParam();
  const int whole = FramesOf(trigger);
  FightFixture f(-2.f, 8.f);
  f.Steps(10);
  Start(f, trigger);
  f.Steps(whole / 2);
  ASSERT_TRUE(f.player->coSkill);

  // The replacing routine takes its first step before the old one is dropped.
  f.StartPlayerSkill(f.Trigger("JumpRollingKick"));
  TestRig& rig = f.PlayerRig();
  EXPECT_TRUE(AnyBoneOnAttackLayer(*f.player, rig)) << "the whirlwind's bones stay armed";
  EXPECT_EQ(f.player->skill->skillData->animationName, "旋風脚");
  EXPECT_FALSE(f.player->skill->updateDirectionEnabled);
  EXPECT_GT(rig.rotationForce, 200.f) << "the whirlwind keeps the stiff drive";
  f.StepUntil([&] { return !f.player->coSkill; }, 900);
  EXPECT_FALSE(AnyBoneOnAttackLayer(*f.player, rig));
}

INSTANTIATE_TEST_SUITE_P(PlayerSkills, CutShort, ::testing::ValuesIn(kPlayerTriggers));

TEST(CutShort, AHitInTheMiddleOfASkillLeavesTheBodyDynamicAndTheWindowClosed) {
  FightFixture f(-2.f, 8.f);
  f.Steps(10);
  Start(f, "ChargePunch");
  f.StepUntil([&] { return f.PlayerRig().IsKinematic(); }, 120);
  ASSERT_TRUE(f.PlayerRig().IsKinematic());

  AttackData attack;
  attack.fromCharacter = f.enemy;
  attack.toCharacter = f.player;
  attack.skill = f.enemy->skill->GetSkill("ためパンチ");
  attack.damage = 1.f;
  f.player->coDamege = util::StartRoutine(f.player->CoDamage(f.data, attack));
  EXPECT_FALSE(f.player->coSkill);
  EXPECT_FALSE(f.PlayerRig().IsKinematic());
  EXPECT_FLOAT_EQ(f.player->skill->attackCount, 0.f);
  EXPECT_FALSE(AnyBoneOnAttackLayer(*f.player, f.PlayerRig()));
  EXPECT_FLOAT_EQ(f.PlayerRig().Animator()->speed, 1.f);
}

// ------------------------------------------------------------ slow motion

class SlowMotion : public ::testing::TestWithParam<const char*> {};

/// Where the body stands when the skill's routine ends, at a time scale.
glm::vec3 EndOfSkill(const std::string& trigger, float timeScale) {
  FightFixture f(-2.f, 12.f);
  f.Steps(10);
  util::TimeUtil::SetTimeScale(timeScale);
  Start(f, trigger);
  const int limit = static_cast<int>(900.f / timeScale);
  f.StepUntil([&] { return !f.player->coSkill; }, limit);
  EXPECT_FALSE(f.player->coSkill);
  const glm::vec3 end = f.PlayerRig().BodyPosition();
  util::TimeUtil::SetTimeScale(1.f);
  return end;
}

TEST_P(SlowMotion, EndsWhereTheSkillEndsAtNormalSpeed) {
  const std::string trigger = GetParam();
  const glm::vec3 normal = EndOfSkill(trigger, 1.f);
  for (float scale : {0.1f, 0.05f}) {
    const glm::vec3 slow = EndOfSkill(trigger, scale);
    EXPECT_NEAR(slow.x, normal.x, 0.25f) << "time scale " << scale;
    EXPECT_NEAR(slow.y, normal.y, 0.25f) << "time scale " << scale;
  }
}

// Every player skill but the rolling kick, whose path sinks the body up to
// 0.1 units into the ground by design: how fast the physics pushes a sunk
// body back out depends on the step length, so it lands elsewhere.
INSTANTIATE_TEST_SUITE_P(PlayerSkills, SlowMotion,
                         ::testing::Values("Run", "BackJump", "ChargePunch", "ContinuousPunch", "JumpHighKick", "Upper",
                                           "JumpGroundPunch", "JumpRollingKick"));

}  // namespace
}  // namespace drawfight::testing
