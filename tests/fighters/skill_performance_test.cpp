// Every skill performed from its demonstration stroke on flat ground with an
// opponent standing in reach: the animation states it goes through, its
// attack window and budget, where the body ends up, and that it leaves the
// fighter as it found it (resting layers, dynamic body, turning on, "Idle").
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "fight_fixture.h"

namespace drawfight::testing {
namespace {

using host::HumanBone;

struct SkillCase {
  const char* trigger;             // "SkillTriggers/" + this
  const char* key;                 // the skill it must perform
  bool byEnemy;                    // performed by the enemy (the enemy-only skill)
  std::vector<std::string> states; // the states aimed at, in order
  std::set<HumanBone> attackBones; // the bones its window puts on the attack layer
  float budget;                    // the largest hit budget it arms
  std::string kinematic;           // switches seen frame by frame: K kinematic, D dynamic
  int travel;                      // +1 ends forward of its start, -1 backward, 0 about in place
};

void PrintTo(const SkillCase& c, std::ostream* os) { *os << c.trigger; }

const std::set<HumanBone> kHands{HumanBone::LeftHand, HumanBone::RightHand};
const std::set<HumanBone> kArms{HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand,
                                HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand};
const std::set<HumanBone> kLegs{HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot,
                                HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot};

std::set<HumanBone> Union(std::set<HumanBone> a, const std::set<HumanBone>& b) {
  a.insert(b.begin(), b.end());
  return a;
}

const SkillCase kSkills[] = {
    {"Run", "走る", false, {"走る", "Idle"}, {}, 0, "", +1},
    {"BackJump", "バックジャンプ", false, {"バックジャンプ", "Idle"}, {HumanBone::LeftFoot, HumanBone::RightFoot}, 2, "", -1},
    {"ChargePunch", "ためパンチ", false, {"ためパンチ", "Idle"}, kHands, 2, "KD", +1},
    {"DoublePunch", "ダブルパンチ", true, {"ダブルパンチ", "Idle"}, kArms, 1, "", +1},
    {"ContinuousPunch", "連続パンチ", false, {"連続パンチ", "Idle"}, kArms, 2, "KD", +1},
    {"JumpHighKick", "ジャンプハイキック", false, {"ジャンプハイキック", "Idle"}, kLegs, 2, "KD", +1},
    {"ReverseRollingKick", "逆ローリングキック", false, {"Garro_RPG_Fighter_Combo06_1", "Idle"}, Union(kArms, kLegs), 2, "KD", +1},
    {"Upper", "アッパー", false, {"Idle", "アッパー", "Idle"}, kHands, 4, "KD", 0},
    {"JumpGroundPunch", "ジャンプ地面パンチ", false, {"ジャンプ地面パンチ", "Idle"},
     {HumanBone::LeftHand, HumanBone::RightHand, HumanBone::LeftFoot, HumanBone::RightFoot}, 2, "KD", +1},
    // The whirlwind's first downward probe meets the ground at once: it is
    // placed on its path every frame but never stays kinematic for a frame.
    {"JumpRollingKick", "旋風脚", false, {"旋風脚", "Idle"}, Union(kHands, kLegs), 2, "", +1},
};

/// What a run of one skill showed, frame by frame.
struct Observed {
  std::vector<std::string> states;
  std::set<HumanBone> attackBones;
  float largestBudget = 0.f;
  float smallestBudget = 1e9f;
  std::string kinematic;
  int frames = 0;
};

std::string AimedState(const host::Animator& animator) {
  auto next = animator.GetNextAnimatorStateInfo(0);
  return std::string(next.name.empty() ? animator.GetCurrentAnimatorStateInfo(0).name : next.name);
}

void Observe(Character& fighter, TestRig& rig, Observed& run) {
  const std::string state = AimedState(*rig.Animator());
  if (run.states.empty() || run.states.back() != state) run.states.push_back(state);
  const int attackLayer = SkillManager::AttackLayer(fighter.isPlayer);
  for (size_t i = 0; i < rig.Joints().size(); ++i)
    if (rig.JointLayer(i) == attackLayer) run.attackBones.insert(rig.Joints()[i].bone);
  run.largestBudget = std::max(run.largestBudget, fighter.skill->attackCount);
  run.smallestBudget = std::min(run.smallestBudget, fighter.skill->attackCount);
  const char k = rig.IsKinematic() ? 'K' : 'D';
  if (run.kinematic.empty() ? k == 'K' : run.kinematic.back() != k) run.kinematic.push_back(k);
}

bool AnyBoneOnAttackLayer(Character& fighter, TestRig& rig) {
  for (size_t i = 0; i < rig.Joints().size(); ++i)
    if (rig.JointLayer(i) == SkillManager::AttackLayer(fighter.isPlayer)) return true;
  return false;
}

class SkillPerformance : public ::testing::TestWithParam<SkillCase> {};

TEST_P(SkillPerformance, FollowsItsChoreographyAndLeavesTheFighterAtRest) {
  const SkillCase& c = GetParam();
  // The performer stands at -2 facing the other, who stands 2.5 units away.
  FightFixture f = c.byEnemy ? FightFixture(0.5f, -2.f) : FightFixture(-2.f, 0.5f);
  Character& fighter = c.byEnemy ? static_cast<Character&>(*f.enemy) : *f.player;
  TestRig& rig = c.byEnemy ? f.EnemyRig() : f.PlayerRig();
  f.Steps(10);
  const SkillTrigger trigger = f.Trigger(c.trigger);
  ASSERT_EQ(trigger.animationName, c.key);
  const glm::vec3 start = rig.BodyPosition();
  const float forward = static_cast<float>(fighter.direction);

  if (c.byEnemy)
    f.enemy->coSkill = util::StartRoutine(f.enemy->CoPlaySkill(f.data, trigger, true));
  else
    f.StartPlayerSkill(trigger);
  ASSERT_TRUE(fighter.skill->skillData);
  EXPECT_EQ(fighter.skill->skillData->animationName, c.key) << "recognised from its demonstration stroke";
  const glm::vec3 strokeEnd = fighter.skill->worldInputs.back();

  Observed run;
  while (fighter.coSkill && run.frames < 600) {
    Observe(fighter, rig, run);
    f.Step();
    ++run.frames;
  }
  ASSERT_FALSE(fighter.coSkill) << "still running after 10 s";
  const std::string lastState = AimedState(*rig.Animator());
  if (run.states.back() != lastState) run.states.push_back(lastState);

  EXPECT_EQ(run.states, c.states);
  EXPECT_EQ(run.attackBones, c.attackBones);
  EXPECT_FLOAT_EQ(run.largestBudget, c.budget);
  EXPECT_GE(run.smallestBudget, 0.f) << "the budget never goes below empty";
  EXPECT_EQ(run.kinematic, c.kinematic);

  // The common end: resting layers, dynamic body, turning on, budget armed.
  EXPECT_FALSE(AnyBoneOnAttackLayer(fighter, rig));
  EXPECT_FALSE(rig.IsKinematic());
  EXPECT_TRUE(fighter.skill->updateDirectionEnabled);
  EXPECT_FLOAT_EQ(fighter.skill->attackCount, fighter.skill->defaultAttack);
  EXPECT_FLOAT_EQ(rig.rotationForce, 200.f) << "the drive relaxes after the skill";
  EXPECT_EQ(rig.solverIterations, 8);

  // Settled: standing in "Idle" on the plane, where the stroke led: at its
  // end, or beyond it by the closing push (at most the slide of one push).
  f.Steps(120);
  const glm::vec3 end = rig.BodyPosition();
  EXPECT_EQ(AimedState(*rig.Animator()), "Idle");
  EXPECT_FLOAT_EQ(rig.AnimatorObject()->Position().z, 0.f);
  EXPECT_LT(end.y, 0.2f) << "back on the ground";
  const float moved = (end.x - start.x) * forward;
  const float pastStrokeEnd = (end.x - strokeEnd.x) * forward * static_cast<float>(c.travel);
  if (c.travel != 0) {
    EXPECT_GT(moved * static_cast<float>(c.travel), 0.5f) << "moved " << moved;
    EXPECT_GT(pastStrokeEnd, -0.6f) << "settled at x " << end.x << ", the stroke ends at " << strokeEnd.x;
    EXPECT_LT(pastStrokeEnd, 4.f) << "settled at x " << end.x << ", the stroke ends at " << strokeEnd.x;
  } else {
    EXPECT_LT(std::abs(moved), 0.5f);
    EXPECT_LT(std::abs(end.x - strokeEnd.x), 0.6f);
  }
}

INSTANTIATE_TEST_SUITE_P(AllSkills, SkillPerformance, ::testing::ValuesIn(kSkills),
                         [](const ::testing::TestParamInfo<SkillCase>& info) { return std::string(info.param.trigger); });

}  // namespace
}  // namespace drawfight::testing
