// The shipped controller "Skills/SkillAnimator": every state the game plays is
// there, and each strike reaches where its choreography needs it.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "platform/log.h"

namespace host {
namespace {

std::shared_ptr<const AnimatorController> SkillAnimator() {
  static const auto controller = [] {
    ScopedExpectErrors expect;  // counted below: the shipped content must load cleanly
    auto loaded =
        AnimatorController::Load("Skills/SkillAnimator", AnimatorController::AssetFolderReader(DRAWFIGHT_ASSETS_DIR));
    EXPECT_EQ(expect.Count(), 0) << "the shipped animations logged errors";
    return loaded;
  }();
  return controller;
}

struct StateCase {
  const char* name;
  bool loop;  // the choreographies wait for the non-looping ones to end
};

void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class SkillAnimatorStates : public testing::TestWithParam<StateCase> {};

TEST_P(SkillAnimatorStates, ExistsWithAClipOfPositiveLength) {
  const auto controller = SkillAnimator();
  ASSERT_NE(controller, nullptr);
  const AnimatorState* state = controller->FindState(GetParam().name);
  ASSERT_NE(state, nullptr) << GetParam().name;
  ASSERT_NE(state->clip, nullptr);
  EXPECT_GT(state->clip->length, 0.f);
  EXPECT_GT(state->speed, 0.f);
  EXPECT_EQ(state->clip->loop, GetParam().loop) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    EveryStateTheGamePlays, SkillAnimatorStates,
    testing::Values(StateCase{"Idle", true}, StateCase{"走る", true}, StateCase{"バックジャンプ", false},
                    StateCase{"ためパンチ", false}, StateCase{"ダブルパンチ", false}, StateCase{"連続パンチ", false},
                    StateCase{"ジャンプハイキック", false}, StateCase{"Garro_RPG_Fighter_Combo06_1", false},
                    StateCase{"アッパー", false}, StateCase{"ジャンプ地面パンチ", false}, StateCase{"旋風脚", false},
                    StateCase{"ダメージ1", false}, StateCase{"ダメージ2", false},
                    StateCase{"Garro_RPG_Fighter_Hit_Knockdown_edit", false}, StateCase{"Falling", true}));

// A choreography moves the body for fixed times before it waits for the
// state's end (or cuts to "Idle"); a clip shorter than that would stop the
// move half-way, one much longer would leave the fighter frozen in a wait.
struct LengthCase {
  const char* name;
  float atLeast;  // clip seconds the choreography plays before it lets go
  float atMost;
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

class SkillAnimatorLengths : public testing::TestWithParam<LengthCase> {};

TEST_P(SkillAnimatorLengths, CoverTheirChoreography) {
  const auto controller = SkillAnimator();
  ASSERT_NE(controller, nullptr);
  const AnimatorState* state = controller->FindState(GetParam().name);
  ASSERT_NE(state, nullptr);
  const float seconds = state->clip->length / state->speed;
  EXPECT_GE(seconds, GetParam().atLeast) << GetParam().name;
  EXPECT_LE(seconds, GetParam().atMost) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Choreographies, SkillAnimatorLengths,
    testing::Values(LengthCase{"ためパンチ", 0.5833f + 0.4f, 2.f},              // charge, then 0.4 s along the stroke
                    LengthCase{"連続パンチ", 1.0f / 0.9f, 2.f},                 // advance, two jabs, waits; ends at 0.9
                    LengthCase{"ジャンプハイキック", 0.1667f + 0.1667f + 0.5f + 0.2f, 2.f},  // started 0.17 s in
                    LengthCase{"アッパー", 0.4167f, 2.f},
                    LengthCase{"ジャンプ地面パンチ", 0.2167f + 0.3667f + 0.2f * 0.2f + 0.1833f, 2.f},  // hang at 0.2x
                    LengthCase{"バックジャンプ", 0.5f, 1.5f},
                    LengthCase{"ダブルパンチ", 0.1f + 0.7f, 1.5f},
                    LengthCase{"ダメージ1", 0.3f, 1.5f},  // waited on to 0.8, standing again
                    LengthCase{"ダメージ2", 0.5f, 2.f}));

// The choreographies cut (not fade) from a standing fighter into these states
// at these times; a start pose away from the guard would jump on screen and
// jerk the puppet's joints.
struct CutCase {
  const char* name;
  float startSeconds;
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class SkillAnimatorCuts : public testing::TestWithParam<CutCase> {};

TEST_P(SkillAnimatorCuts, StartInTheGuardOfIdle) {
  const auto controller = SkillAnimator();
  ASSERT_NE(controller, nullptr);
  const AnimatorState* state = controller->FindState(GetParam().name);
  ASSERT_NE(state, nullptr);
  const Pose guard = controller->FindState("Idle")->clip->Sample(0.f);
  const Pose start = state->clip->Sample(GetParam().startSeconds);
  for (const auto& info : kHumanBones) {
    const float dot = std::min(1.f, std::abs(glm::dot(guard.rotation(info.bone), start.rotation(info.bone))));
    EXPECT_LT(glm::degrees(2.f * std::acos(dot)), 5.f) << GetParam().name << " " << info.name;
  }
  EXPECT_LT(glm::distance(guard.hipsPosition, start.hipsPosition), 0.02f) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    StatesPlayedFromStanding, SkillAnimatorCuts,
    testing::Values(CutCase{"ためパンチ", 0.f}, CutCase{"ダブルパンチ", 0.f}, CutCase{"連続パンチ", 0.f},
                    CutCase{"バックジャンプ", 0.f}, CutCase{"ジャンプハイキック", 0.16666667f},
                    CutCase{"Garro_RPG_Fighter_Combo06_1", 0.f}, CutCase{"ジャンプ地面パンチ", 0.f},
                    CutCase{"Garro_RPG_Fighter_Hit_Knockdown_edit", 0.f}));

TEST(SkillAnimator, StartsInIdle) {
  Animator animator(SkillAnimator());
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

// Where a bone is at a moment of a clip, measured from the hips joint in the
// fighter's space (it faces +z).
enum class Measure {
  Forward,   // ahead of the hips joint
  Straight,  // ahead of the shoulder (upper-arm joint) of the same side: a punch reaching out
  Up,        // above the hips joint
  Height,    // above the ground
  Reach,     // horizontal distance from the hips joint
};

struct ReachCase {
  const char* what;
  const char* state;
  float seconds;  // into the clip
  HumanBone bone;
  Measure measure;
  float atLeast;
  float atMost;
};

void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.what; }

class SkillAnimatorContact : public testing::TestWithParam<ReachCase> {};

TEST_P(SkillAnimatorContact, TheStrikingLimbIsWhereTheMoveNeedsIt) {
  const ReachCase& c = GetParam();
  const auto controller = SkillAnimator();
  ASSERT_NE(controller, nullptr);
  const AnimatorState* state = controller->FindState(c.state);
  ASSERT_NE(state, nullptr);
  const auto bones = ComputeModelSpace(state->clip->Sample(c.seconds));
  const glm::vec3 p = bones[static_cast<int>(c.bone)].position;
  const glm::vec3 hips = bones[static_cast<int>(HumanBone::Hips)].position;
  float value = 0.f;
  switch (c.measure) {
    case Measure::Forward: value = p.z - hips.z; break;
    case Measure::Straight: {
      const HumanBone shoulder = HumanBoneInfoOf(c.bone).name.rfind("Left", 0) == 0 ? HumanBone::LeftUpperArm
                                                                                    : HumanBone::RightUpperArm;
      value = p.z - bones[static_cast<int>(shoulder)].position.z;
      break;
    }
    case Measure::Up: value = p.y - hips.y; break;
    case Measure::Height: value = p.y; break;
    case Measure::Reach: value = std::hypot(p.x - hips.x, p.z - hips.z); break;
  }
  EXPECT_GE(value, c.atLeast) << c.what;
  EXPECT_LE(value, c.atMost) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SkillAnimatorContact,
    testing::Values(
        ReachCase{"standing guard: head up", "Idle", 0.3f, HumanBone::Head, Measure::Height, 1.45f, 1.8f},
        ReachCase{"charge punch winds the right fist back", "ためパンチ", 0.55f, HumanBone::RightHand,
                  Measure::Forward, -1.f, 0.05f},
        ReachCase{"charge punch crouches while it charges", "ためパンチ", 0.45f, HumanBone::Hips, Measure::Height,
                  0.6f, 0.78f},
        ReachCase{"charge punch bursts out: fist out within 0.1 s of the charge", "ためパンチ", 0.68f,
                  HumanBone::RightHand, Measure::Straight, 0.42f, 1.f},
        ReachCase{"charge punch lands a long right straight", "ためパンチ", 0.8f, HumanBone::RightHand,
                  Measure::Straight, 0.42f, 1.f},
        ReachCase{"double punch: left jab first", "ダブルパンチ", 0.18f, HumanBone::LeftHand, Measure::Straight,
                  0.42f, 1.f},
        ReachCase{"double punch: then the right", "ダブルパンチ", 0.45f, HumanBone::RightHand, Measure::Straight,
                  0.42f, 1.f},
        ReachCase{"rapid punches end on a right", "連続パンチ", 0.9f, HumanBone::RightHand, Measure::Straight, 0.42f,
                  1.f},
        ReachCase{"rapid punches alternate: left out", "連続パンチ", 0.46f, HumanBone::LeftHand, Measure::Straight,
                  0.42f, 1.f},
        ReachCase{"high kick: right foot at head height", "ジャンプハイキック", 0.5f, HumanBone::RightFoot,
                  Measure::Up, 0.45f, 1.f},
        ReachCase{"high kick: right foot in front", "ジャンプハイキック", 0.5f, HumanBone::RightFoot,
                  Measure::Forward, 0.35f, 1.f},
        // The rolling kick turns head over heels along its arch, then kicks out in front.
        ReachCase{"rolling kick: head first into the roll", "Garro_RPG_Fighter_Combo06_1", 0.3f, HumanBone::Head,
                  Measure::Forward, 0.3f, 1.f},
        ReachCase{"rolling kick: upside down at the top", "Garro_RPG_Fighter_Combo06_1", 0.4f, HumanBone::Head,
                  Measure::Up, -1.f, -0.3f},
        ReachCase{"rolling kick: the right foot strikes out in front", "Garro_RPG_Fighter_Combo06_1", 0.65f,
                  HumanBone::RightFoot, Measure::Forward, 0.6f, 1.1f},
        ReachCase{"uppercut starts low", "アッパー", 0.05f, HumanBone::RightHand, Measure::Height, 0.f, 1.15f},
        ReachCase{"uppercut rises above the chin", "アッパー", 0.35f, HumanBone::RightHand, Measure::Height, 1.5f,
                  2.3f},
        ReachCase{"ground punch: fist raised at the top", "ジャンプ地面パンチ", 0.6f, HumanBone::RightHand,
                  Measure::Up, 0.6f, 1.2f},
        ReachCase{"ground punch: fist on the ground", "ジャンプ地面パンチ", 0.9f, HumanBone::RightHand,
                  Measure::Height, -0.05f, 0.25f},
        ReachCase{"whirlwind kick: leg out to the side", "旋風脚", 0.5f, HumanBone::RightFoot, Measure::Reach, 0.8f,
                  1.f},
        ReachCase{"back jump: feet forward", "バックジャンプ", 0.36f, HumanBone::RightFoot, Measure::Forward, 0.4f,
                  1.f},
        ReachCase{"light hit: head thrown back", "ダメージ1", 0.08f, HumanBone::Head, Measure::Forward, -1.f,
                  -0.05f},
        ReachCase{"heavy hit ends lying down", "ダメージ2", 1.f, HumanBone::Head, Measure::Height, -0.05f, 0.35f},
        ReachCase{"knock-down ends lying down", "Garro_RPG_Fighter_Hit_Knockdown_edit", 1.4f, HumanBone::Head,
                  Measure::Height, -0.05f, 0.35f}));

}  // namespace
}  // namespace host
