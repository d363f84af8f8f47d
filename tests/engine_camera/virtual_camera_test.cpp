/*
 * Drives a small camera rig frame by frame and measures what the brain puts out. A test places
 * virtual cameras, may give one a target group as its follow target, then steps frames; the brain
 * picks the live camera and its own object takes that pose. Set-up has to come before StepFrames,
 * because the checks read state that a frame produced. The framing tests turn the output state
 * back into geometry and measure how far the spheres are from the view's sides, while the others
 * compare positions during shakes, blends and cuts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/camera/virtual_camera.h"
#include "tests/support/SteppingFixture.h"

namespace {

using host::CameraBrain;
using host::CameraImpulseSource;
using host::CameraTargetGroup;
using host::SceneObject;
using host::VirtualCamera;

// How far (world units) the sphere stays inside the nearest side of the view;
// negative when it pokes out.
float InsideMargin(const host::CameraState& view, float aspect, glm::vec3 center, float radius) {
  // The inverse rotation brings the centre into camera space, where the view looks down -z, so
  // depth is positive in front of the camera. A centre behind it gives a negative depth and
  // therefore a negative margin.
  const glm::vec3 local = glm::inverse(view.rotation) * (center - view.position);
  const float depth = -local.z;
  const float ty = std::tan(glm::radians(view.fieldOfView) / 2), tx = ty * aspect;
  // Distance to the slanted side plane, not the horizontal gap: dividing by sqrt(1 + tx * tx)
  // makes it perpendicular, so a radius can be subtracted from it. With a 90 degree view, aspect 1
  // and a sphere of radius 0.5 centred 10 ahead, tx is 1, the distance is 10 / 1.414 = 7.07 and
  // the margin 6.57. The absolute value covers left and right at once.
  const float toSideX = (tx * depth - std::abs(local.x)) / std::sqrt(1 + tx * tx);
  const float toSideY = (ty * depth - std::abs(local.y)) / std::sqrt(1 + ty * ty);
  return std::min(toSideX, toSideY) - radius;
}

class CameraRigTest : public testing_support::SteppingFixture {
 protected:
  // Members are initialised in declaration order, so this object has to stay above the brain that
  // is added to it.
  SceneObject& brainObject = Scene().CreateObject("MainCamera");
  CameraBrain& brain = brainObject.AddComponent<CameraBrain>();

  // A fighter's six framed bones standing at x: hips, head, feet, hands.
  std::vector<SceneObject*> AddFighter(const std::string& name, float x) {
    SceneObject& root = Scene().CreateObject(name);
    const glm::vec3 bones[] = {{0, 1.0f, 0}, {0, 1.7f, 0}, {-0.15f, 0.1f, 0}, {0.15f, 0.1f, 0}, {-0.4f, 1.3f, 0}, {0.4f, 1.3f, 0}};
    std::vector<SceneObject*> out;
    for (const glm::vec3& b : bones) {
      SceneObject& bone = root.CreateChild("Bone");
      bone.SetLocalPosition(b);
      out.push_back(&bone);
    }
    // Moving the root last carries the bones along, since they hold local positions: with x = 2
    // the right hand ends at 2.4. The root itself is not returned; callers reach it through a
    // bone's Parent().
    root.SetPosition({x, 0, 0});
    return out;
  }
  VirtualCamera& AddCamera(const std::string& name, glm::vec3 position, glm::vec3 eulerDegrees) {
    SceneObject& o = Scene().CreateObject(name);
    o.SetPosition(position);
    o.SetRotation(host::QuatFromEulerDegrees(eulerDegrees));
    return o.AddComponent<VirtualCamera>();
  }
  // Puts the group on the camera's own object and makes it the follow target. One inner list per
  // fighter is flattened into one group; an empty outer list gives a group without members, which
  // the empty-group test relies on.
  CameraTargetGroup& Frame(VirtualCamera& camera, const std::vector<std::vector<SceneObject*>>& fighters) {
    auto& group = camera.Object().AddComponent<CameraTargetGroup>();
    for (const auto& bones : fighters)
      for (SceneObject* b : bones) group.AddMember(b, 1, 0.5f);
    camera.follow = &group;
    return group;
  }
  float WorstMargin(const CameraTargetGroup& group) const {
    // The smallest margin over all spheres decides. An empty group would return this start value
    // and pass any lower bound, so callers need members in the group and at least one frame
    // stepped.
    float worst = 1e9f;
    for (const host::FramedSphere& s : group.Spheres())
      worst = std::min(worst, InsideMargin(brain.OutputState(), brain.aspect, s.center, s.radius));
    return worst;
  }
};

struct AspectCase {
  const char* name;
  float width, height;
  // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
  // raw bytes when a test fails.
  friend void PrintTo(const AspectCase& c, std::ostream* os) { *os << c.name; }
};

class FramingAtAspect : public CameraRigTest, public ::testing::WithParamInterface<AspectCase> {};

TEST_P(FramingAtAspect, KeepsBothFightersInsideTheViewWhileTheyMove) {
  // Set before the first frame, because the margin check uses the brain's aspect too. 9 / 16 gives
  // 0.5625, a view narrower than it is high, so the sideways spread is the hard part.
  brain.aspect = GetParam().width / GetParam().height;
  auto player = AddFighter("Player", -1.5f);
  auto enemy = AddFighter("Enemy", 2.0f);
  VirtualCamera& camera = AddCamera("Camera0", {0, 3, 12}, {-8, 0, 0});
  CameraTargetGroup& group = Frame(camera, {player, enemy});

  StepFrames(1);
  // The first frame frames the group exactly: inside, and touching the window.
  EXPECT_GE(WorstMargin(group), -1e-3f);
  // The upper bound matters as much as the lower one: a camera pulled far back would also keep
  // everybody inside.
  EXPECT_LT(WorstMargin(group), 1.0f);

  // The fighters run apart and jump; the camera follows with its damping.
  for (int frame = 0; frame < 120; ++frame) {
    // Runs from 0 to 119 / 60 = 1.98 s. By then the player is at x = -9.4 and the enemy at 7.9,
    // and the sine has taken the enemy up to 2 and down to -2, so the group grows and shifts in
    // both axes.
    const float t = frame / 60.0f;
    player[0]->Parent()->SetPosition({-1.5f - 4.0f * t, 0, 0});
    enemy[0]->Parent()->SetPosition({2.0f + 3.0f * t, 2.0f * std::sin(3.0f * t), 0});
    StepFrames(1);
    // Checked after each step, as a damped camera could lose a fighter for a few frames and still
    // end well. The assertion stops at the first bad frame and names it.
    ASSERT_GE(WorstMargin(group), -1e-3f) << "frame " << frame;
  }
}

// The last argument turns the case name into the test's suffix. GoogleTest allows letters, digits
// and underscores there, hence 19_5 for 19.5.
INSTANTIATE_TEST_SUITE_P(PhoneScreens, FramingAtAspect,
                         ::testing::Values(AspectCase{"Portrait9x16", 9, 16}, AspectCase{"Tall9x19_5", 9, 19.5f},
                                           AspectCase{"Tablet3x4", 3, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FrameSpheres, ASinglePointIsSeenFromItsOwnPosition) {
  // A sphere of radius 0 needs no room, so the nearest position that frames it is the point
  // itself, whatever the rotation or window.
  const glm::quat turned = host::QuatFromEulerDegrees({-15, 30, 0});
  const glm::vec3 p = host::FrameSpheres({{{1, 2, 3}, 0}}, turned, host::FullViewWindow(60, 0.5f));
  EXPECT_NEAR(glm::distance(p, glm::vec3(1, 2, 3)), 0, 1e-4f);
}

TEST_F(CameraRigTest, EmptyGroupLeavesTheCameraWhereItWas) {
  VirtualCamera& camera = AddCamera("Camera0", {1, 2, 9}, {0, 0, 0});
  CameraTargetGroup& group = Frame(camera, {});
  StepFrames(3);
  EXPECT_EQ(camera.Object().Position(), glm::vec3(1, 2, 9));
  // Members added later are framed at once, not slid towards.
  auto fighter = AddFighter("Player", 0);
  for (SceneObject* b : fighter) group.AddMember(b, 1, 0.5f);
  StepFrames(1);
  // Damping would leave the camera part of the way after a single frame, so being at the ideal
  // position shows that the first framing with members skips it.
  EXPECT_NEAR(glm::distance(camera.Object().Position(), camera.IdealPosition(brain.aspect)), 0, 1e-4f);
}

TEST_F(CameraRigTest, ShakeDecaysToRest) {
  AddCamera("Camera0", {0, 2, 10}, {0, 0, 0});
  auto& source = Scene().CreateObject("Shake").AddComponent<CameraImpulseSource>();
  StepFrames(1);
  // Taken after a frame, once the brain has put its object at the camera's pose; before that there
  // is no rest position to compare with.
  const glm::vec3 rest = brainObject.Position();

  source.GenerateImpulse();
  float largest = 0;
  int frames = 0;
  // The cap of 600 frames ends the loop if the shake never settles, and the AtRest check below
  // then fails instead of the test hanging.
  while (!source.AtRest() && frames < 600) {
    StepFrames(1);
    largest = std::max(largest, glm::distance(brainObject.Position(), rest));
    ++frames;
  }
  EXPECT_TRUE(source.AtRest());
  // The lower bound proves that the shake was seen at all; without it an impulse that did nothing
  // would pass.
  EXPECT_GT(largest, 0.3f * source.amplitude);
  EXPECT_LE(largest, glm::length(source.direction) * source.amplitude + 1e-4f);
  // Gone within its rise, hold and fade (plus the frame that ends it).
  EXPECT_LE(frames, static_cast<int>(std::ceil((source.attack + source.sustain + source.decay) * 60)) + 1);
  StepFrames(1);
  // Exact equality is meant: the offset has to be laid over the camera's pose each frame, since
  // adding and subtracting it in place would leave rounding behind.
  EXPECT_EQ(brainObject.Position(), rest);
  EXPECT_EQ(source.Displacement(), glm::vec3(0));
}

TEST_F(CameraRigTest, ShakeKeepsGoingInSlowMotion) {
  AddCamera("Camera0", {0, 2, 10}, {0, 0, 0});
  auto& source = Scene().CreateObject("Shake").AddComponent<CameraImpulseSource>();
  Time().timeScale = 0.1f;
  source.GenerateImpulse();
  // Enough frames for the full shake in unscaled time. Were it run on scaled time, a scale of 0.1
  // would bring it through just a tenth of its length and it would not be at rest.
  StepFrames(static_cast<int>(std::ceil((source.attack + source.sustain + source.decay) * 60)) + 1);
  EXPECT_TRUE(source.AtRest());
}

TEST_F(CameraRigTest, SwitchingToTheNextEnemysCameraBlends) {
  brain.defaultBlend = {host::CameraBlend::EaseInOut, 0.5f};
  VirtualCamera& first = AddCamera("Camera0", {-3, 2, 10}, {0, 0, 0});
  VirtualCamera& second = AddCamera("Camera1", {4, 3, 8}, {0, -20, 0});
  // Switched off before any frame runs, so the brain's first choice is the other camera and no
  // blend is under way at the start.
  second.Object().SetActive(false);
  StepFrames(2);
  EXPECT_EQ(brain.ActiveVirtualCamera(), &first);
  EXPECT_EQ(brainObject.Position(), first.Object().Position());

  // Both switches happen between two frames, so the brain never sees a frame without a camera,
  // which would make it cut.
  first.Object().SetActive(false);
  second.Object().SetActive(true);
  StepFrames(1);
  EXPECT_EQ(brain.ActiveVirtualCamera(), &second);
  EXPECT_TRUE(brain.IsBlending());
  const glm::vec3 from = first.Object().Position(), to = second.Object().Position();
  float previous = glm::distance(brainObject.Position(), to);
  EXPECT_GT(previous, 0.5f);
  // Strictly less than the whole way (about 7.35): the first frame of the blend already moves.
  EXPECT_LT(previous, glm::distance(from, to));
  // 0.5 s at 60 frames a second is 30 frames: the one above and these 29. The distance may not
  // grow on the way, apart from rounding.
  for (int i = 0; i < 29; ++i) {
    StepFrames(1);
    const float now = glm::distance(brainObject.Position(), to);
    EXPECT_LE(now, previous + 1e-5f);
    previous = now;
  }
  EXPECT_FALSE(brain.IsBlending());
  EXPECT_NEAR(previous, 0, 1e-4f);
  EXPECT_NEAR(glm::dot(brain.OutputState().rotation, second.Object().Rotation()), 1, 1e-5f);
}

TEST_F(CameraRigTest, ACameraAfterAGapCutsIn) {
  VirtualCamera& first = AddCamera("Camera0", {-3, 2, 10}, {0, 0, 0});
  StepFrames(1);
  first.Object().SetActive(false);
  StepFrames(1);  // no camera at all (between levels)
  EXPECT_EQ(brain.ActiveVirtualCamera(), nullptr);
  VirtualCamera& next = AddCamera("NextLevel", {5, 1, 7}, {0, 0, 0});
  StepFrames(1);
  EXPECT_FALSE(brain.IsBlending());
  EXPECT_EQ(brainObject.Position(), next.Object().Position());
}

TEST_F(CameraRigTest, ACutCameraChangeDoesNotBlendFromTheCameraBefore) {
  // A level retried after a loss: its camera goes live with no gap after
  // the lost level's.
  VirtualCamera& lost = AddCamera("Camera0", {-3, 2, 10}, {0, 0, 0});
  StepFrames(1);
  lost.Object().SetActive(false);
  VirtualCamera& retried = AddCamera("Retried", {5, 1, 7}, {0, 0, 0});
  // Called before the frame that first sees the new camera. Without it, this direct change from
  // one live camera to another is the situation in which the brain blends.
  brain.Cut();
  StepFrames(1);
  EXPECT_EQ(brain.ActiveVirtualCamera(), &retried);
  EXPECT_FALSE(brain.IsBlending());
  EXPECT_EQ(brainObject.Position(), retried.Object().Position());
}

TEST_F(CameraRigTest, HigherPriorityWinsAndTheLaterEnabledWinsATie) {
  VirtualCamera& a = AddCamera("A", {0, 0, 5}, {0, 0, 0});
  VirtualCamera& b = AddCamera("B", {1, 0, 5}, {0, 0, 0});
  StepFrames(1);
  EXPECT_EQ(brain.ActiveVirtualCamera(), &b);
  a.priority = 20;
  StepFrames(1);
  EXPECT_EQ(brain.ActiveVirtualCamera(), &a);
  a.priority = 10;
  // Switching a off and on makes it the later enabled of the two, which reverses the first check,
  // where b had been added last.
  a.SetEnabled(false);
  a.SetEnabled(true);
  StepFrames(1);
  EXPECT_EQ(brain.ActiveVirtualCamera(), &a);
}

}  // namespace
