// Clip sampling, the key-pose format and the pose helpers.
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/animation.h"
#include "platform/log.h"

namespace host {
namespace {

constexpr float kTolerance = 1e-3f;

// Angle in degrees of a rotation about +x (the rotation must be about x).
float PitchDegrees(const glm::quat& q) { return glm::degrees(2.f * std::atan2(q.x, q.w)); }

float AngleBetweenDegrees(const glm::quat& a, const glm::quat& b) {
  const float dot = std::min(1.f, std::abs(glm::dot(a, b)));
  return glm::degrees(2.f * std::acos(dot));
}

AnimationClip ClipFromText(const std::string& text) {
  auto clip = AnimationClip::FromJson(nlohmann::json::parse(text), "test");
  EXPECT_TRUE(clip.has_value());
  return clip ? *clip : AnimationClip{};
}

// Spine pitches 0 degrees at 0.25 s and 90 at 0.75 s; the hips rise 0 -> 1
// over the same keys.
std::string TwoKeyClip(bool loop) {
  return std::string(R"({"length": 1.0, "loop": )") + (loop ? "true" : "false") + R"(, "keys": [
    {"time": 0.25, "pose": {"position": [0, 0, 0], "Spine": [0, 0, 0]}},
    {"time": 0.75, "pose": {"position": [0, 1, 0], "Spine": [90, 0, 0]}}]})";
}

struct SampleCase {
  const char* what;
  bool loop;
  float seconds;
  float pitch;  // degrees
};

void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.what; }

class ClipSampling : public testing::TestWithParam<SampleCase> {};

TEST_P(ClipSampling, SpineAndHipsFollowTheKeys) {
  const SampleCase& c = GetParam();
  const AnimationClip clip = ClipFromText(TwoKeyClip(c.loop));
  const Pose pose = clip.Sample(c.seconds);
  EXPECT_NEAR(PitchDegrees(pose.rotation(HumanBone::Spine)), c.pitch, 0.05f) << c.what;
  // Both tracks share the keys: the hips height is the same fraction of 1.
  EXPECT_NEAR(pose.hipsPosition.y, c.pitch / 90.f, 0.01f) << c.what;
  // Unkeyed bones stay at rest.
  EXPECT_NEAR(AngleBetweenDegrees(pose.rotation(HumanBone::Head), glm::quat(1, 0, 0, 0)), 0.f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClipSampling,
    testing::Values(SampleCase{"start, before the first key, holds it", false, 0.f, 0.f},
                    SampleCase{"on the first key", false, 0.25f, 0.f},
                    SampleCase{"halfway between keys (slerp is even in angle)", false, 0.5f, 45.f},
                    SampleCase{"a quarter of the way", false, 0.375f, 22.5f},
                    SampleCase{"end holds the last key", false, 1.f, 90.f},
                    SampleCase{"past the end clamps", false, 3.f, 90.f},
                    SampleCase{"before the start clamps", false, -1.f, 0.f},
                    SampleCase{"looping, between keys", true, 0.5f, 45.f},
                    SampleCase{"looping, after the last key blends back to the first", true, 0.875f, 67.5f},
                    SampleCase{"looping, before the first key comes from the last", true, 0.125f, 22.5f},
                    SampleCase{"looping, past the end wraps", true, 1.5f, 45.f},
                    SampleCase{"looping, several lengths on", true, 4.875f, 67.5f},
                    SampleCase{"looping, negative time wraps", true, -0.5f, 45.f}));

TEST(ClipSampling, TakesTheShortestArc) {
  // 170 and -170 degrees of yaw are 20 degrees apart across 180, not 340 across 0.
  const AnimationClip clip = ClipFromText(R"({"length": 1, "keys": [
      {"time": 0, "pose": {"Hips": [0, 170, 0]}}, {"time": 1, "pose": {"Hips": [0, -170, 0]}}]})");
  const glm::quat half = clip.Sample(0.5f).rotation(HumanBone::Hips);
  EXPECT_NEAR(AngleBetweenDegrees(half, glm::angleAxis(glm::radians(180.f), glm::vec3(0, 1, 0))), 0.f, 0.1f);

  // q and -q are the same rotation; blending them must not pass through another.
  const glm::quat q = glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 3)));
  EXPECT_NEAR(AngleBetweenDegrees(SlerpShortest(q, -q, 0.5f), q), 0.f, 0.1f);
}

TEST(ClipSampling, EaseShapesTheWayIntoAKey) {
  const AnimationClip clip = ClipFromText(R"({"length": 1, "keys": [
      {"time": 0, "pose": {"Spine": [0, 0, 0]}},
      {"time": 1, "ease": "out", "pose": {"Spine": [80, 0, 0]}}]})");
  // "out" is 1 - (1 - f)^2: three quarters of the way at half the time.
  EXPECT_NEAR(PitchDegrees(clip.Sample(0.5f).rotation(HumanBone::Spine)), 60.f, 0.05f);
}

TEST(ClipFormat, BasePoseAndOwnPoseCombine) {
  const AnimationClip clip = ClipFromText(R"({"length": 1,
      "poses": {"Guard": {"Spine": [10, 0, 0], "Head": [20, 0, 0]}},
      "keys": [{"time": 0, "base": "Guard", "pose": {"Head": [30, 0, 0]}}]})");
  const Pose pose = clip.Sample(0.f);
  EXPECT_NEAR(PitchDegrees(pose.rotation(HumanBone::Spine)), 10.f, 0.05f);
  EXPECT_NEAR(PitchDegrees(pose.rotation(HumanBone::Head)), 30.f, 0.05f);
  EXPECT_EQ(clip.name, "test");
}

TEST(ClipFormat, RightBonesAreWrittenAsTheLeftMirror) {
  // The same numbers on both arms raise both hands forward and up alike.
  const AnimationClip clip = ClipFromText(R"({"length": 1, "keys": [{"time": 0, "pose": {
      "LeftUpperArm": [0, -60, 30], "RightUpperArm": [0, -60, 30],
      "LeftLowerArm": [0, -45, 20], "RightLowerArm": [0, -45, 20]}}]})");
  const auto bones = ComputeModelSpace(clip.Sample(0.f));
  const glm::vec3 left = bones[static_cast<int>(HumanBone::LeftHand)].position;
  const glm::vec3 right = bones[static_cast<int>(HumanBone::RightHand)].position;
  EXPECT_NEAR(left.x, -right.x, kTolerance);
  EXPECT_NEAR(left.y, right.y, kTolerance);
  EXPECT_NEAR(left.z, right.z, kTolerance);
  EXPECT_GT(left.z, 0.2f);  // y− swings forward
}

TEST(ClipFormat, BadContentIsRefusedWithTheFileAndPlace) {
  const char* bad[] = {
      R"({"keys": [{"time": 0}]})",                                    // no length
      R"({"length": -1, "keys": [{"time": 0}]})",                      // negative length
      R"({"length": 1})",                                              // no keys
      R"({"length": 1, "keys": [{"time": 2, "pose": {}}]})",           // key outside the clip
      R"({"length": 1, "keys": [{"time": 0, "pose": {"Tail": [0, 0, 0]}}]})",   // unknown bone
      R"({"length": 1, "keys": [{"time": 0, "pose": {"Head": [0, 0]}}]})",      // two angles
      R"({"length": 1, "keys": [{"time": 0, "ease": "bounce", "pose": {}}]})",  // unknown ease
      R"({"length": 1, "keys": [{"time": 0, "base": "Missing"}]})",             // unknown base pose
      R"([1, 2, 3])",                                                            // not an object
  };
  for (const char* text : bad) {
    ScopedExpectErrors expect;
    EXPECT_FALSE(AnimationClip::FromJson(nlohmann::json::parse(text), "Animations/Bad").has_value()) << text;
    EXPECT_GT(expect.Count(), 0) << text;
  }
}

TEST(PoseHelpers, RestPoseMatchesTheSkeleton) {
  const auto bones = ComputeModelSpace(Pose());
  // Left hand: shoulder 0.05 + 0.13 + 0.28 + 0.26 out, 1.5 up.
  const glm::vec3 hand = bones[static_cast<int>(HumanBone::LeftHand)].position;
  EXPECT_NEAR(hand.x, 0.72f, kTolerance);
  EXPECT_NEAR(hand.y, 1.5f, kTolerance);
  // The head joint hangs from the upper chest, whose id comes last.
  EXPECT_NEAR(bones[static_cast<int>(HumanBone::Head)].position.y, 1.65f, kTolerance);
  EXPECT_NEAR(bones[static_cast<int>(HumanBone::RightToes)].position.z, 0.12f, kTolerance);
}

TEST(PoseHelpers, MirrorReflectsThePoseThroughTheMiddle) {
  const AnimationClip clip = ClipFromText(R"({"length": 1, "keys": [{"time": 0, "pose": {
      "position": [0.1, 0.9, 0.2], "Spine": [10, 30, 5], "RightUpperArm": [0, -90, 10],
      "LeftUpperLeg": [-70, 10, 5]}}]})");
  const Pose pose = clip.Sample(0.f);
  const auto original = ComputeModelSpace(pose);
  const auto mirrored = ComputeModelSpace(MirrorPose(pose));
  for (const auto& info : kHumanBones) {
    std::string other(info.name);
    if (other.rfind("Left", 0) == 0) other = "Right" + other.substr(4);
    else if (other.rfind("Right", 0) == 0) other = "Left" + other.substr(5);
    const glm::vec3 a = original[static_cast<int>(info.bone)].position;
    const glm::vec3 b = mirrored[static_cast<int>(HumanBoneFromName(other))].position;
    EXPECT_NEAR(a.x, -b.x, kTolerance) << info.name;
    EXPECT_NEAR(a.y, b.y, kTolerance) << info.name;
    EXPECT_NEAR(a.z, b.z, kTolerance) << info.name;
  }
}

}  // namespace
}  // namespace host
