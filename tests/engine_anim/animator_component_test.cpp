// The "Animator" component in a scene: it poses a tiny body's bone objects,
// cross-fades, follows scaled time, starts over when switched off and on, and
// can be waited on by a routine.
#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/animator_component.h"
#include "engine/core/context.h"
#include "engine/core/frame_loop.h"
#include "engine/core/instantiate.h"
#include "platform/log.h"
#include "tests/support/SteppingFixture.h"
#include "util/ManualCoroutine.h"

namespace host {
namespace {

// "Stand" (initial, looping) keeps the spine straight; "Bend" (1 s, once)
// bends it 90 degrees forward and lowers the hips by 0.5.
constexpr const char* kStand = R"({"length": 1, "loop": true, "keys": [{"time": 0, "pose": {"Spine": [0, 0, 0]}}]})";
// Both keys place the hips, measured against a pose height of 1. The first key therefore moves
// them by 0 and the last by -0.5, whatever height the model's own hips have.
constexpr const char* kBend = R"({"length": 1, "loop": false, "keys": [
    {"time": 0, "pose": {"Spine": [0, 0, 0], "position": [0, 1, 0]}},
    {"time": 1, "pose": {"Spine": [90, 0, 0], "position": [0, 0.5, 0]}}]})";
constexpr const char* kController = R"({"initialState": "Stand", "states": [
    {"name": "Stand", "clip": "Animations/Stand"}, {"name": "Bend", "clip": "Animations/Bend"}]})";

// A body whose bones stand off the humanoid rest: hips at height 2, the spine
// turned 30 degrees, so the rest each bone had is visibly kept.
constexpr const char* kOwnAvatar = R"({"name": "Fighter", "components": [
    {"type": "HumanoidAvatar", "bones": ["Hips", "", "", "", "", "", "", "Hips/Spine"]},
    {"type": "Animator", "controller": "Skills/Test", "avatar": ""}],
  "children": [{"name": "Hips", "position": [0, 2, 0],
                "children": [{"name": "Spine", "position": [0, 0.2, 0], "rotation": [0, 30, 0]}]}]})";
// The virtual body animated with the puppet's avatar: its own copies move.
constexpr const char* kSharedAvatar = R"({"name": "Fighter", "children": [
    {"name": "Puppet", "components": [{"type": "HumanoidAvatar", "bones": ["Hips", "", "", "", "", "", "", "Hips/Spine"]}],
     "children": [{"name": "Hips", "position": [0, 2, 0],
                   "children": [{"name": "Spine", "position": [0, 0.2, 0], "rotation": [0, 30, 0]}]}]},
    {"name": "VirtualBody", "components": [{"type": "Animator", "controller": "Skills/Test", "avatar": "Puppet"}],
     "children": [{"name": "Hips", "position": [0, 2, 0],
                   "children": [{"name": "Spine", "position": [0, 0.2, 0], "rotation": [0, 30, 0]}]}]}]})";

// Angle of the turn that takes one rotation to the other, from 0 to 180 degrees, for unit
// quaternions. The absolute value is needed because q and -q are the same rotation. The clamp
// keeps a dot product rounded slightly above 1 from making acos return NaN.
float DegreesBetween(const glm::quat& a, const glm::quat& b) {
  return glm::degrees(2.f * std::acos(std::min(1.f, std::abs(glm::dot(a, b)))));
}

// Has to match the "rotation" given to "Spine" in both body templates; the expected angles are
// built on it.
const glm::quat kSpineRest = QuatFromEulerDegrees({0.f, 30.f, 0.f});

// The rest stands on the left, so the bend turns about the spine's own x axis after the 30 degree
// turn. The two rotations do not commute, and swapping them would describe another pose.
glm::quat SpineAt(float bendDegrees) {
  return kSpineRest * glm::angleAxis(glm::radians(bendDegrees), glm::vec3(1.f, 0.f, 0.f));
}

class AnimatorComponentTest : public testing::Test {
 protected:
  // The order matters: the files are in place before the context is pointed at their folder, and
  // the loop is built on an existing context. The component types are registered before a test
  // spawns a body that names them. Files are written with ".json", while the templates and tests
  // refer to them without it.
  void SetUp() override {
    Write("Animations/Stand.json", kStand);
    Write("Animations/Bend.json", kBend);
    Write("Skills/Test.json", kController);
    Write("Bodies/Own.json", kOwnAvatar);
    Write("Bodies/Shared.json", kSharedAvatar);
    HostContext::Options options;
    options.assetsRoot = _assets.Path();
    _context = std::make_unique<ScopedHostContext>(options);
    _loop = std::make_unique<FrameLoop>(Host());
    RegisterAnimationComponents(Host().registry);
  }

  HostContext& Host() { return _context->Get(); }
  // An ofstream does not create folders, so they are made first. The stream is a temporary, closed
  // at the end of its statement, so the text is on disk when this returns.
  void Write(const std::string& path, const char* text) {
    const auto file = _assets.Path() / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  SceneObject& Spawn(const char* path) {
    SceneObject* root = Instantiate(Host().Templates(), path, nullptr);
    EXPECT_NE(root, nullptr);
    return *root;
  }
  // The default empty path means the root itself, which is where "Bodies/Own" has its Animator.
  AnimatorComponent& AnimatorOf(SceneObject& root, const char* path = "") {
    auto* animator = root.FindPath(path)->GetComponent<AnimatorComponent>();
    EXPECT_NE(animator, nullptr);
    return *animator;
  }
  // The expected values count 60 frames to a second: 30 frames bring a 1 s clip played at normal
  // speed to 0.5.
  void StepFrames(int n) {
    for (int i = 0; i < n; ++i) _loop->RunFrame();
  }

  // Members are destroyed in reverse order: the loop goes before the context it was built on, and
  // the folder goes last.
  testing_support::TempDir _assets;
  std::unique_ptr<ScopedHostContext> _context;
  std::unique_ptr<FrameLoop> _loop;
};

struct BodyCase {
  const char* name;
  const char* body;
  const char* animatorPath;
  // Put directly in front of "Hips", so it is either empty or ends in a slash, unlike
  // animatorPath.
  const char* posedBones;      // where the animator's hips and spine are
  const char* untouchedBones;  // another body's bones it must leave alone, or ""
};

// googletest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.name; }

class AnimatorPosesBones : public AnimatorComponentTest, public testing::WithParamInterface<BodyCase> {};

TEST_P(AnimatorPosesBones, OnTopOfEachBonesRest) {
  const BodyCase& c = GetParam();
  SceneObject& fighter = Spawn(c.body);
  AnimatorComponent& animator = AnimatorOf(fighter, c.animatorPath);
  SceneObject* hips = fighter.FindPath(std::string(c.posedBones) + "Hips");
  SceneObject* spine = fighter.FindPath(std::string(c.posedBones) + "Hips/Spine");
  ASSERT_TRUE(hips && spine);
  // The eighth entry of the avatar's "bones" is the spine. In the shared body the avatar belongs
  // to the puppet, yet the animator must return the virtual body's own "Hips/Spine".
  EXPECT_EQ(animator.GetBoneTransform(HumanBone::Spine), spine);
  EXPECT_EQ(animator.GetBoneTransform(HumanBone::Chest), nullptr) << "a bone the model does not have";

  animator.Play("Bend");
  StepFrames(30);  // half a second: half the bend, half the drop

  EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
  EXPECT_LT(DegreesBetween(spine->LocalRotation(), SpineAt(45.f)), 0.05f);
  EXPECT_NEAR(hips->LocalPosition().y, 1.75f, 1e-4f) << "rest height 2, moved by the pose's -0.25";
  EXPECT_NEAR(glm::length(spine->LocalPosition() - glm::vec3(0.f, 0.2f, 0.f)), 0.f, 1e-6f)
      << "only the hips are placed";
  // Empty for the body with its own avatar, which has no second skeleton to compare.
  if (*c.untouchedBones) {
    SceneObject* other = fighter.FindPath(std::string(c.untouchedBones) + "Hips/Spine");
    ASSERT_NE(other, nullptr);
    // The puppet lends its avatar only: its spine keeps the 30 degree rest and its hips stay at
    // height 2.
    EXPECT_LT(DegreesBetween(other->LocalRotation(), kSpineRest), 0.01f);
    EXPECT_FLOAT_EQ(fighter.FindPath(std::string(c.untouchedBones) + "Hips")->LocalPosition().y, 2.f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, AnimatorPosesBones,
    testing::Values(BodyCase{"OwnAvatar", "Bodies/Own", "", "", ""},
                    BodyCase{"PuppetsAvatarOnTheVirtualBody", "Bodies/Shared", "VirtualBody", "VirtualBody/", "Puppet/"}));

TEST_F(AnimatorComponentTest, CrossFadeBlendsTheBonesInFixedTime) {
  SceneObject& fighter = Spawn("Bodies/Own");
  AnimatorComponent& animator = AnimatorOf(fighter);
  SceneObject* spine = fighter.FindPath("Hips/Spine");
  // The last argument is normalized time. "Bend" does not loop, so starting at 1 keeps it on its
  // last key, a steady 90 degrees to fade from.
  animator.Play("Bend", 0, 1.f);  // held fully bent
  StepFrames(1);
  EXPECT_LT(DegreesBetween(spine->LocalRotation(), SpineAt(90.f)), 0.05f);

  animator.CrossFadeInFixedTime("Stand", 0.2f);
  StepFrames(6);  // 0.1 s: halfway
  EXPECT_TRUE(animator.IsInTransition(0));
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Bend")) << "the outgoing state is current in a fade";
  EXPECT_TRUE(animator.GetNextAnimatorStateInfo(0).IsName("Stand"));
  EXPECT_LT(DegreesBetween(spine->LocalRotation(), SpineAt(45.f)), 0.5f);

  // 13 frames in all, about 0.217 s. The twelfth lands right on the 0.2 s fade length, so one more
  // keeps rounding from deciding the result.
  StepFrames(7);
  EXPECT_FALSE(animator.IsInTransition(0));
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Stand"));
  EXPECT_LT(DegreesBetween(spine->LocalRotation(), kSpineRest), 0.05f);
}

struct ScaleCase {
  float timeScale;
  float speed;
  // 0.5 s × timeScale × speed, as "Bend" lasts 1 s. For scale 0.1 and speed 2 that is 0.1, a bend
  // of 9 degrees.
  float normalizedAfterHalfASecond;
};

class AnimatorFollowsScaledTime : public AnimatorComponentTest, public testing::WithParamInterface<ScaleCase> {};

TEST_P(AnimatorFollowsScaledTime, AndItsSpeed) {
  const ScaleCase& c = GetParam();
  SceneObject& fighter = Spawn("Bodies/Own");
  AnimatorComponent& animator = AnimatorOf(fighter);
  animator.SetSpeed(c.speed);
  animator.Play("Bend");
  Host().time.timeScale = c.timeScale;
  StepFrames(30);  // half a second of real time
  EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, c.normalizedAfterHalfASecond, 1e-4f);
  EXPECT_LT(DegreesBetween(fighter.FindPath("Hips/Spine")->LocalRotation(), SpineAt(90.f * c.normalizedAfterHalfASecond)),
            0.05f);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, AnimatorFollowsScaledTime,
                         testing::Values(ScaleCase{1.f, 1.f, 0.5f},
                                         ScaleCase{0.05f, 1.f, 0.025f},  // while a stroke is drawn
                                         ScaleCase{0.1f, 2.f, 0.1f},     // after a hit, a sped-up state
                                         ScaleCase{0.f, 1.f, 0.f}));     // paused

TEST_F(AnimatorComponentTest, SwitchedOffAndOnItStartsOverInTheInitialState) {
  SceneObject& fighter = Spawn("Bodies/Own");
  AnimatorComponent& animator = AnimatorOf(fighter);
  animator.SetSpeed(0.5f);
  animator.Play("Bend", 0, 0.5f);
  StepFrames(1);
  fighter.SetActive(false);
  StepFrames(10);
  // One frame at speed 0.5 added 0.5/60 to the starting 0.5, giving about 0.5083; the ten inactive
  // frames add nothing.
  EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f + 0.5f / 60.f, 1e-4f)
      << "an inactive animator does not advance";

  fighter.SetActive(true);
  // Read before another frame runs, so the restart has to happen in SetActive itself and not in
  // the next update.
  const auto info = animator.GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Stand"));
  EXPECT_FLOAT_EQ(info.normalizedTime, 0.f);
  EXPECT_FALSE(animator.IsInTransition(0));
  EXPECT_FLOAT_EQ(animator.Speed(), 0.5f) << "the speed is the game's to reset";
  StepFrames(1);
  EXPECT_LT(DegreesBetween(fighter.FindPath("Hips/Spine")->LocalRotation(), kSpineRest), 0.05f);
}

// The game's routines: play a state and wait for it, the way a skill does.
struct WaitRecord {
  bool ended = false;
  // Stays -1 until the wait ends, and is also -1 if the animator reference is empty by then, so it
  // can't pass for a played time.
  float normalizedAtEnd = -1.f;
};

// The record is a plain pointer and has to outlive the routine; the test keeps it in a local
// variable. The animator is passed as a Ref by value, so the coroutine holds its own copy across
// the wait.
Routine PlayAndWait(Ref<AnimatorComponent> animator, WaitRecord* record) {
  animator->Play("Bend");
  co_yield AnimatorWait{animator};
  record->ended = true;
  // Frames have passed since the co_yield, so the reference is tested again before use.
  record->normalizedAtEnd = animator ? animator->StateNormalizedTime(0) : -1.f;
}

// Steps the routine once per Update, so the wait is checked in the scene's frame order, as it
// would be for a routine run by a component.
struct RoutineRunner : Component {
  util::RoutineSlot slot;
  void Update() override { util::StepSlot(slot); }
};

TEST_F(AnimatorComponentTest, AWaitEndsWhenTheStateReachesItsEnd) {
  SceneObject& fighter = Spawn("Bodies/Own");
  AnimatorComponent& animator = AnimatorOf(fighter);
  WaitRecord record;
  auto& runner = Host().scene.CreateObject("Level").AddComponent<RoutineRunner>();
  runner.slot = util::StartRoutine(PlayAndWait(&animator, &record));

  // Each frame's Update sees the animator as the previous frame left it: 59
  // frames in, 58/60 of the state has played.
  StepFrames(59);
  EXPECT_FALSE(record.ended) << animator.StateNormalizedTime(0);
  // 62 frames in all, enough to pass the end at 60 even with the one-frame lag.
  StepFrames(3);
  EXPECT_TRUE(record.ended);
  EXPECT_GE(record.normalizedAtEnd, 1.f);
  // A non-looping state keeps counting past 1, so the value shows how late the wait ended: 61/60
  // is about 1.017 and passes, 62/60 is about 1.033 and fails.
  EXPECT_LT(record.normalizedAtEnd, 1.f + 1.5f / 60.f) << "it ends in the first frame past the end";
  EXPECT_FLOAT_EQ(animator.StateLength(0), 1.f);
}

TEST_F(AnimatorComponentTest, ControllersAreSharedAndAMissingOneIsReportedOnce) {
  SceneObject& a = Spawn("Bodies/Own");
  SceneObject& b = Spawn("Bodies/Own");
  // Compares pointers: both bodies must hold the same loaded object, not equal copies.
  EXPECT_EQ(AnimatorOf(a).Player().controller(), AnimatorOf(b).Player().controller());
  EXPECT_NE(AnimatorOf(a).Player().controller(), nullptr);

  ScopedExpectErrors expect;
  AnimatorOf(a).SetController("Skills/Missing");
  AnimatorOf(b).SetController("Skills/Missing");
  // Taken after both animators have asked for the missing controller, so the later comparison
  // shows whether running frames adds errors.
  const auto errors = expect.Count();
  EXPECT_GE(errors, 1);
  StepFrames(5);
  EXPECT_EQ(expect.Count(), errors) << "no error per frame or per animator";
  EXPECT_LT(DegreesBetween(a.FindPath("Hips/Spine")->LocalRotation(), kSpineRest), 0.01f)
      << "without a controller the bones stay where they are";
}

}  // namespace
}  // namespace host
