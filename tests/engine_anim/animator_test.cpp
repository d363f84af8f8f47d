// The animator: playing, cross-fading in fixed time, normalized time and speed.
#include <cmath>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "platform/log.h"

namespace host {
namespace {

// Signed pitch, correct for a turn about x alone, which is all these clips give the spine. At 80
// degrees q.x is sin 40 and q.w is cos 40, so atan2 gives 40 and doubling restores 80.
float SpinePitch(const Pose& pose) {
  const glm::quat& q = pose.rotation(HumanBone::Spine);
  return glm::degrees(2.f * std::atan2(q.x, q.w));
}

// A controller in memory: "Bow" holds the spine at 0 degrees, "Lean" at 80,
// "Half" is a 0.5 s clip sped up 2x by its state, "Twist" at 40.
class AnimatorFixture : public testing::Test {
 protected:
  // A clip with a single key has the same pose at every time. The spine's angle then depends only
  // on which states are blended and by how much, not on how far each has played.
  static std::string Hold(float pitch, float length, bool loop) {
    return "{\"length\": " + std::to_string(length) + ", \"loop\": " + (loop ? "true" : "false") +
           ", \"keys\": [{\"time\": 0, \"pose\": {\"Spine\": [" + std::to_string(pitch) + ", 0, 0]}}]}";
  }

  // The clips are stored before Load, which fetches them through the same reader as the
  // controller. A failed ASSERT here keeps the test body from running with a null controller.
  void SetUp() override {
    _files["Animations/Bow"] = Hold(0.f, 1.f, true);
    // Half a second long, so each 0.1 s played adds 0.2 to the normalized time. "Half" uses this
    // same clip.
    _files["Animations/Lean"] = Hold(80.f, 0.5f, false);
    _files["Animations/Twist"] = Hold(40.f, 1.f, false);
    _files["Skills/Test"] = R"({"initialState": "Bow", "states": [
        {"name": "Bow", "clip": "Animations/Bow"},
        {"name": "Lean", "clip": "Animations/Lean"},
        {"name": "Half", "clip": "Animations/Lean", "speed": 2},
        {"name": "Twist", "clip": "Animations/Twist"}]})";
    _controller = AnimatorController::Load("Skills/Test", Reader());
    ASSERT_NE(_controller, nullptr);
    _animator.SetController(_controller);
  }

  // The map is searched when the reader is called, so files a test adds after SetUp are found too.
  // The function holds the fixture's pointer and must not outlive it. A path not in the map gives
  // nullopt.
  TextResourceReader Reader() {
    return [this](const std::string& path) -> std::optional<std::string> {
      const auto found = _files.find(path);
      if (found == _files.end()) return std::nullopt;
      return found->second;
    };
  }

  std::map<std::string, std::string> _files;
  std::shared_ptr<const AnimatorController> _controller;
  Animator _animator;
};

TEST_F(AnimatorFixture, StartsInTheInitialState) {
  const auto info = _animator.GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Bow"));
  EXPECT_FALSE(info.IsName("Lean"));
  EXPECT_FLOAT_EQ(info.normalizedTime, 0.f);
  EXPECT_FLOAT_EQ(info.length, 1.f);
  EXPECT_FALSE(_animator.IsInTransition(0));
}

TEST_F(AnimatorFixture, CrossFadeBlendsOverFixedTime) {
  _animator.CrossFadeInFixedTime("Lean", 0.2f);
  struct Step {
    float delta;   // seconds passed to Update
    float weight;  // of the incoming state afterwards
  };
  // The weight is the time passed over 0.2 s: 0, 0.05, 0.1 and 0.15 s give 0, 0.25, 0.5 and 0.75.
  // The zero step checks that a new fade still shows the old state alone. "Bow" is at 0 degrees,
  // so the pitch is 80 × weight, 20 at the second step.
  const Step steps[] = {{0.f, 0.f}, {0.05f, 0.25f}, {0.05f, 0.5f}, {0.05f, 0.75f}};
  for (const Step& step : steps) {
    _animator.Update(step.delta);
    EXPECT_NEAR(_animator.TransitionWeight(), step.weight, 1e-4f);
    EXPECT_NEAR(SpinePitch(_animator.Evaluate()), 80.f * step.weight, 0.05f);
    // During the fade the current state is the outgoing one, the next the incoming one.
    EXPECT_TRUE(_animator.GetCurrentAnimatorStateInfo(0).IsName("Bow"));
    EXPECT_TRUE(_animator.GetNextAnimatorStateInfo(0).IsName("Lean"));
  }
  // Brings the total to the full 0.2 s; the incoming state now becomes the current one.
  _animator.Update(0.05f);
  EXPECT_FALSE(_animator.IsInTransition(0));
  EXPECT_TRUE(_animator.GetCurrentAnimatorStateInfo(0).IsName("Lean"));
  // The incoming state has played during the fade: 0.2 s of its 0.5 s.
  EXPECT_NEAR(_animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f, 1e-4f);
  EXPECT_NEAR(SpinePitch(_animator.Evaluate()), 80.f, 0.05f);
}

TEST_F(AnimatorFixture, CrossFadeStartsAtTheOffsetAndFollowsTheSpeed) {
  _animator.speed = 2.f;
  // The last argument is the normalized time at which the incoming state starts, not seconds.
  _animator.CrossFadeInFixedTime("Lean", 0.2f, 0, 0.5f);
  EXPECT_NEAR(_animator.GetNextAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);
  _animator.Update(0.05f);  // 0.1 s of animator time
  EXPECT_NEAR(_animator.TransitionWeight(), 0.5f, 1e-4f);
  _animator.Update(0.05f);
  EXPECT_FALSE(_animator.IsInTransition(0));
  // Two updates of 0.05 s at speed 2 make 0.2 s, which is 0.4 of the 0.5 s clip, on top of the 0.5
  // offset. The fade runs on the same sped-up time, so it ends after 0.1 s of updates.
  EXPECT_NEAR(_animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.9f, 1e-4f);
}

TEST_F(AnimatorFixture, AnInterruptedFadeContinuesFromWhatIsShown) {
  _animator.CrossFadeInFixedTime("Lean", 0.2f);
  _animator.Update(0.1f);  // halfway: 40 degrees
  const float before = SpinePitch(_animator.Evaluate());
  // The second fade has to start from the blended 40 degrees. Starting from "Bow" or "Lean" alone
  // would jump to 0 or 80.
  _animator.CrossFadeInFixedTime("Twist", 0.2f);
  EXPECT_NEAR(SpinePitch(_animator.Evaluate()), before, 0.05f);  // no jump
  EXPECT_TRUE(_animator.GetNextAnimatorStateInfo(0).IsName("Twist"));
  _animator.Update(0.2f);
  EXPECT_TRUE(_animator.GetCurrentAnimatorStateInfo(0).IsName("Twist"));
  EXPECT_NEAR(SpinePitch(_animator.Evaluate()), 40.f, 0.05f);
}

TEST_F(AnimatorFixture, PlayCutsAFadeAndStartsAtTheGivenTime) {
  _animator.CrossFadeInFixedTime("Lean", 0.2f);
  _animator.Update(0.1f);
  // Cuts the fade off halfway, at 40 degrees. "Twist" is also at 40, so the transition flag and
  // the time are what show that the cut took place.
  _animator.Play("Twist", 0, 0.25f);
  EXPECT_FALSE(_animator.IsInTransition(0));
  EXPECT_NEAR(_animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-5f);
  EXPECT_NEAR(SpinePitch(_animator.Evaluate()), 40.f, 0.05f);
  // A fade of no time is a Play.
  _animator.CrossFadeInFixedTime("Lean", 0.f);
  EXPECT_TRUE(_animator.GetCurrentAnimatorStateInfo(0).IsName("Lean"));
  EXPECT_FALSE(_animator.IsInTransition(0));
}

struct TimeCase {
  const char* what;
  const char* state;
  float animatorSpeed;
  float timeScale;  // the game passes frame time × time scale
  int frames;       // of 1/60 s
  // frames / 60 × timeScale × animatorSpeed × the state's speed / clip length. For 45 frames of
  // "Lean": 0.75 / 0.5 = 1.5.
  float normalizedTime;
};

void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.what; }

class AnimatorTime : public AnimatorFixture, public testing::WithParamInterface<TimeCase> {};

TEST_P(AnimatorTime, NormalizedTimeFollowsScaledTimeAndSpeed) {
  const TimeCase& c = GetParam();
  _animator.Play(c.state);
  _animator.speed = c.animatorSpeed;
  for (int i = 0; i < c.frames; ++i) _animator.Update(c.timeScale / 60.f);
  // Up to 600 small float steps are summed, so the tolerance is wider than in the single-step
  // tests.
  EXPECT_NEAR(_animator.GetCurrentAnimatorStateInfo(0).normalizedTime, c.normalizedTime, 1e-3f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, AnimatorTime,
    testing::Values(TimeCase{"a non-looping state keeps counting past 1", "Lean", 1.f, 1.f, 45, 1.5f},
                    TimeCase{"a looping state counts its loops", "Bow", 1.f, 1.f, 150, 2.5f},
                    TimeCase{"animator speed doubles the pace", "Lean", 2.f, 1.f, 15, 1.f},
                    TimeCase{"the state's own speed multiplies", "Half", 1.f, 1.f, 15, 1.f},
                    TimeCase{"both speeds multiply", "Half", 0.5f, 1.f, 15, 0.5f},
                    TimeCase{"drawing slow motion (0.05) slows it alike", "Lean", 1.f, 0.05f, 600, 1.f},
                    TimeCase{"a paused game (0) stops it", "Lean", 1.f, 0.f, 600, 0.f},
                    TimeCase{"speed 0 holds it", "Lean", 0.f, 1.f, 60, 0.f}));

TEST_F(AnimatorFixture, SpeedChangesMidStateKeepThePlayedTime) {
  _animator.Play("Lean");
  _animator.Update(0.1f);   // 0.2
  _animator.speed = 0.5f;
  _animator.Update(0.2f);   // + 0.2
  _animator.speed = 3.f;
  _animator.Update(0.05f);  // + 0.3
  // Each step counts at the speed in force when it was taken. Applying the last speed to the whole
  // 0.35 s would give 2.1 instead.
  EXPECT_NEAR(_animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.7f, 1e-4f);
}

// A NaN or an infinity added once to the played time would stay there for good, so such steps must
// leave it unchanged.
TEST_F(AnimatorFixture, BadTimeStepsAreIgnored) {
  _animator.Play("Lean");
  _animator.Update(-1.f);
  _animator.Update(std::nanf(""));
  _animator.Update(INFINITY);
  EXPECT_FLOAT_EQ(_animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);
}

TEST_F(AnimatorFixture, RebindReturnsToTheInitialStateAndKeepsSpeed) {
  _animator.speed = 0.5f;
  _animator.CrossFadeInFixedTime("Lean", 0.2f);
  _animator.Update(0.1f);
  // Called in the middle of a fade, so both the fade and the incoming state have to be dropped.
  _animator.Rebind();
  EXPECT_FALSE(_animator.IsInTransition(0));
  EXPECT_TRUE(_animator.GetCurrentAnimatorStateInfo(0).IsName("Bow"));
  EXPECT_FLOAT_EQ(_animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);
  EXPECT_FLOAT_EQ(_animator.speed, 0.5f);
}

TEST_F(AnimatorFixture, UnknownStatesAndLayersAreLoggedAndIgnored) {
  _animator.Play("Lean");
  _animator.Update(0.1f);
  {
    ScopedExpectErrors expect;
    _animator.Play("Nope");
    _animator.CrossFadeInFixedTime("Nope", 0.2f);
    _animator.Play("Twist", 1);
    // One error for each call: two for the unknown name, and one for a known state on layer 1, as
    // layer 0 is the only one these tests play on.
    EXPECT_EQ(expect.Count(), 3);
  }
  EXPECT_TRUE(_animator.GetCurrentAnimatorStateInfo(0).IsName("Lean"));
  EXPECT_NEAR(_animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-5f);
  // Asking about a layer that does not exist gives an info that does not match the playing state,
  // and is made outside the error scope.
  EXPECT_FALSE(_animator.GetCurrentAnimatorStateInfo(1).IsName("Lean"));
}

TEST_F(AnimatorFixture, WithoutAControllerThereIsNoStateAndTheRestPose) {
  Animator empty;
  empty.Update(1.f);
  EXPECT_FALSE(empty.GetCurrentAnimatorStateInfo(0).IsName("Bow"));
  EXPECT_FLOAT_EQ(SpinePitch(empty.Evaluate()), 0.f);
  // The rest pose has its hips at height 1, not at the origin.
  EXPECT_FLOAT_EQ(empty.Evaluate().hipsPosition.y, 1.f);
}

TEST_F(AnimatorFixture, MirrorPlaysWithTheOtherSide) {
  _files["Animations/Reach"] = R"({"length": 1, "keys": [{"time": 0, "pose": {"RightUpperArm": [0, -90, 0]}}]})";
  _files["Skills/Reach"] = R"({"initialState": "Reach", "states": [{"name": "Reach", "clip": "Animations/Reach"}]})";
  Animator animator(AnimatorController::Load("Skills/Reach", Reader()));
  animator.mirror = true;
  // Turning the upper arm moves the joints below it, so the check needs the hands' positions in
  // model space. The clip turns only the right arm; mirrored, the left hand goes forward along z
  // and the right stays at 0.
  const auto bones = ComputeModelSpace(animator.Evaluate());
  EXPECT_GT(bones[static_cast<int>(HumanBone::LeftHand)].position.z, 0.4f);
  EXPECT_NEAR(bones[static_cast<int>(HumanBone::RightHand)].position.z, 0.f, 1e-4f);
}

TEST_F(AnimatorFixture, ControllerLoadingSkipsBrokenStatesAndNeedsItsInitialState) {
  // A length of 0 and no keys make this clip unusable, so a state that names it is left out of the
  // controller.
  _files["Animations/Broken"] = R"({"length": 0, "keys": []})";
  _files["Skills/Partial"] = R"({"initialState": "Bow", "states": [
      {"name": "Bow", "clip": "Animations/Bow"}, {"name": "Broken", "clip": "Animations/Broken"},
      {"name": "Missing", "clip": "Animations/Missing"}, {"name": "Bow", "clip": "Animations/Lean"}]})";
  _files["Skills/NoStart"] = R"({"initialState": "Broken", "states": [{"name": "Broken", "clip": "Animations/Broken"}]})";
  ScopedExpectErrors expect;
  const auto partial = AnimatorController::Load("Skills/Partial", Reader());
  ASSERT_NE(partial, nullptr);
  ASSERT_EQ(partial->states().size(), 1u);
  // The length tells the two apart: the first "Bow" has the 1 s clip, the second the 0.5 s one of
  // "Lean".
  EXPECT_FLOAT_EQ(partial->FindState("Bow")->clip->length, 1.f);  // the first "Bow" is kept
  // The only state is skipped as broken, which leaves the initial state undefined, so there is no
  // controller at all.
  EXPECT_EQ(AnimatorController::Load("Skills/NoStart", Reader()), nullptr);
  EXPECT_EQ(AnimatorController::Load("Skills/Nothing", Reader()), nullptr);
  // Three from "Partial" (broken, missing and repeated state) and at least one from each of the
  // two failed loads.
  EXPECT_GE(expect.Count(), 5);
}

TEST(AssetFolderReader, RefusesPathsThatLeaveTheAssetFolder) {
  const auto read = AnimatorController::AssetFolderReader(DRAWFIGHT_ASSETS_DIR);
  // Shows that the folder is right and reading works, so the refusals below are not caused by a
  // wrong root.
  EXPECT_TRUE(read("Skills/SkillAnimator").has_value());
  // The explicit length 8 keeps the zero byte and the "x" after it; built from the literal alone,
  // the string would end at "Skills".
  const std::string paths[] = {"../CMakeLists", "/etc/passwd", "Skills/../../x", std::string("Skills\0x", 8)};
  for (const std::string& path : paths) {
    // Made anew for each path, so every refusal has to log exactly one error of its own.
    ScopedExpectErrors expect;
    EXPECT_FALSE(read(path).has_value()) << path;
    EXPECT_EQ(expect.Count(), 1) << path;
  }
}

}  // namespace
}  // namespace host
