/*
 * Feeds hand-made rays and points to a StrokeCapture and checks what it keeps, without a scene or
 * frame loop. Press begins a stroke, Hold or HoldPoint adds one raw point per call, and the
 * resampled copy can be read after each of them. Release then turns the stroke into two lists
 * relative to its start, one as drawn and one for recognition, and some tests pass the latter on
 * to SkillLibrary. The rest cover ground lifting, rejected input and the cap on points.
 */
#include "stroke/StrokeCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

#include "platform/log.h"
#include "stroke/LineUtil.h"
#include "stroke/SkillLibrary.h"

namespace drawfight {
namespace {

using Points = std::vector<glm::vec3>;

// A camera in front of the fighting plane; rays go from it through the
// wanted point, as the main camera's screen rays do.
const glm::vec3 kCamera(0.f, 1.5f, -10.f);

// The direction is left unnormalised: it reaches from the camera exactly to the wanted point, so
// for a point with z = 0 the ray meets the plane there. The result is Hold's own: whether the
// point was added.
bool HoldAt(StrokeCapture& capture, const glm::vec3& planePoint,
            const std::vector<StrokeCapture::GroundRay>& grounds = {}) {
  return capture.Hold(kCamera, planePoint - kCamera, grounds);
}

// A flat ground whose top is at `top` between x0 and x1.
StrokeCapture::GroundRay Ground(float top, float x0 = -100.f, float x1 = 100.f) {
  // Captures by value because the returned function outlives this call. Both x edges count as
  // ground, and an origin level with the top still hits; one below it misses, as a downward ray
  // would.
  return [=](const glm::vec3& origin) -> std::optional<float> {
    if (origin.x < x0 || origin.x > x1 || origin.y < top) return std::nullopt;
    return top;
  };
}

// The resampled stroke grows frame by frame; it must stay what resampling
// the raw stroke gives, also for the stroke after a new press.
TEST(StrokeCapture, EachFrameHoldsTheWholeRawStrokeResampled) {
  StrokeCapture capture;
  const std::vector<StrokeCapture::GroundRay> grounds{Ground(0.f)};
  for (int press = 0; press < 3; ++press) {
    capture.Press();
    for (int frame = 0; frame < 90; ++frame) {
      const float t = static_cast<float>(frame) / 30.f;
      // Each press draws a different curve, so points left over from the previous stroke would
      // show. The curve starts at y = -0.5, below the ground, which brings lifting into play.
      HoldAt(capture, {std::cos(t * (2.f + static_cast<float>(press))) * (1.f + t), std::sin(t) * 2.f - 0.5f, 0.f},
             grounds);
      // Resamples the stored raw points, not the ones fed in, since lifting may have changed
      // those.
      const Points whole =
          LineUtil::Resample(capture.worldInputs(), StrokeCapture::kResampleDistance, StrokeCapture::kMaxPoints);
      // Exact equality, with no tolerance: growing the stroke step by step has to give the same
      // floats as resampling it in one go.
      ASSERT_EQ(whole, capture.worldResampleInputs()) << "press " << press << ", frame " << frame;
    }
  }
}

TEST(StrokeCapture, ForwardDragFromAFootMarkerRuns) {
  // The finger goes down on the right-foot marker (0.1 above the ground at
  // x = 1) and drags 2 units forward over 20 frames.
  StrokeCapture capture;
  const std::vector<StrokeCapture::GroundRay> grounds{Ground(0.f)};
  capture.Press();
  for (int frame = 0; frame <= 20; ++frame) {
    ASSERT_TRUE(HoldAt(capture, glm::vec3(1.f + 0.1f * frame, 0.1f, 0.f), grounds));
  }
  Points skillInputs, skillSearchInputs;
  capture.Release(1.f, skillInputs, skillSearchInputs);
  // The start plus 20 steps of 0.1. The points are relative to the start, so the first is exactly
  // zero and the last is 2, although the finger ended at x = 3.
  ASSERT_EQ(21u, skillInputs.size());
  EXPECT_EQ(glm::vec3(0.f), skillInputs.front());
  EXPECT_NEAR(2.f, skillInputs.back().x, 1e-4f);

  SkillLibrary library;
  const std::vector<std::string> owned{"走る", "ジャンプハイキック", "ためパンチ", "ジャンプ地面パンチ", "バックジャンプ"};
  library.SetSkillNames(&owned);
  const std::shared_ptr<SkillData> skill = library.GetSkill(skillSearchInputs, BoneType::RightFoot);
  ASSERT_NE(nullptr, skill);
  EXPECT_EQ("走る", skill->animationName);
  EXPECT_FLOAT_EQ(0.f, skill->score);
}

TEST(StrokeCapture, ResampledStrokeStartsOnTheFirstPointAndIsEvenlySpaced) {
  StrokeCapture capture;
  capture.Press();
  // Sparse, uneven frames along an L.
  for (const glm::vec3& p : Points{{0, 1, 0}, {0.33f, 1, 0}, {0.5f, 1, 0}, {0.5f, 1.47f, 0}, {0.5f, 1.55f, 0}}) {
    HoldAt(capture, p);
  }
  const Points& resampled = capture.worldResampleInputs();
  ASSERT_EQ(12u, resampled.size());  // 1.05 units of stroke: the start, 10 full steps, the end
  EXPECT_NEAR(0.f, resampled.front().x, 1e-5f);
  EXPECT_NEAR(1.f, resampled.front().y, 1e-5f);
  // Leaves out the last gap, which is only the remaining 0.05. The corner lies 0.5 along the
  // stroke, a whole number of steps, so the straight distance between samples stays 0.1 there too.
  for (std::size_t i = 1; i + 1 < resampled.size(); ++i) {
    EXPECT_NEAR(0.1f, glm::length(resampled[i] - resampled[i - 1]), 1e-4f) << i;
  }
  EXPECT_NEAR(1.55f, resampled.back().y, 1e-5f);
}

TEST(StrokeCapture, FacingBackwardsMirrorsOnlyTheSearchStroke) {
  StrokeCapture capture;
  capture.Press();
  HoldAt(capture, glm::vec3(0, 1, 0));
  HoldAt(capture, glm::vec3(-1, 1, 0));
  Points skillInputs, skillSearchInputs;
  // A direction of -1 flips x in the search list alone: the drag to x = -1 ends at -1 in
  // skillInputs and at +1 in skillSearchInputs, so a forward move looks the same whichever way the
  // fighter faces.
  capture.Release(-1.f, skillInputs, skillSearchInputs);
  ASSERT_EQ(11u, skillInputs.size());
  EXPECT_NEAR(-1.f, skillInputs.back().x, 1e-5f);
  EXPECT_NEAR(1.f, skillSearchInputs.back().x, 1e-5f);
}

TEST(StrokeCapture, PointsBelowAGroundAreLifted) {
  struct Case {
    const char* name;
    glm::vec3 point;
    std::vector<StrokeCapture::GroundRay> grounds;
    float expectedY;
  };
  const std::vector<Case> cases = {
      {"below the ground", {0, -0.5f, 0}, {Ground(0.f)}, 0.1f},
      {"on the ground", {0, 0, 0}, {Ground(0.f)}, 0.1f},
      {"above every ground", {0, 0.05f, 0}, {Ground(0.f)}, 0.05f},
      {"beside the ground", {5, -1, 0}, {Ground(0.f, -1.f, 1.f)}, -1.f},
      {"a later ground compares with the lifted point", {0, -0.5f, 0}, {Ground(0.f), Ground(0.1f)}, 0.2f},
      {"a lower later ground does nothing", {0, -0.5f, 0}, {Ground(0.f), Ground(-0.2f)}, 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A point at or below a ground's top goes to 0.1 above it, while one already above stays put,
    // even at 0.05. Grounds apply in order: -0.5 rises to 0.1 over the first, which is level with
    // the second's top of 0.1, so it rises again to 0.2.
    EXPECT_NEAR(c.expectedY, StrokeCapture::LiftAboveGrounds(c.point, c.grounds).y, 1e-5f);
  }
}

TEST(StrokeCapture, InputLengthWrapsPastAQuarterUnit) {
  StrokeCapture capture;
  capture.Press();
  HoldAt(capture, glm::vec3(0, 1, 0));
  HoldAt(capture, glm::vec3(0.2f, 1, 0));
  EXPECT_NEAR(0.2f, capture.inputLength(), 1e-5f);
  HoldAt(capture, glm::vec3(0.3f, 1, 0));
  // 0.2 + 0.1 passes 0.25, and the length restarts at exactly 0; the excess of 0.05 is not carried
  // over.
  EXPECT_EQ(0.f, capture.inputLength());
  capture.Press();
  EXPECT_EQ(0.f, capture.inputLength());
  EXPECT_TRUE(capture.worldInputs().empty());
}

TEST(StrokeCapture, TapsLeaveBothStrokeListsEmpty) {
  struct Case {
    const char* name;
    Points holds;
  };
  const std::vector<Case> cases = {
      {"press and release in the same frame", {}},
      {"a press lasting one frame", {{1, 1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StrokeCapture capture;
    capture.Press();
    for (const glm::vec3& p : c.holds) HoldAt(capture, p);
    // Both lists start with a dummy point, so finding them empty proves that Release clears them.
    Points skillInputs{{9, 9, 9}}, skillSearchInputs{{9, 9, 9}};
    capture.Release(1.f, skillInputs, skillSearchInputs);
    EXPECT_TRUE(skillInputs.empty());
    EXPECT_TRUE(skillSearchInputs.empty());
    // Recognition then sees the tap: the start point alone.
    SkillLibrary library;
    const std::vector<std::string> runOnly{"走る"};
    library.SetSkillNames(&runOnly);
    EXPECT_FLOAT_EQ(5.f, library.GetSkill(skillSearchInputs, BoneType::LeftFoot)->score);
  }
}

TEST(StrokeCapture, FingerHeldStillStaysOnePoint) {
  StrokeCapture capture;
  capture.Press();
  for (int i = 0; i < 30; ++i) HoldAt(capture, glm::vec3(2, 1, 0));
  EXPECT_EQ(30u, capture.worldInputs().size());
  EXPECT_EQ(1u, capture.worldResampleInputs().size());
  Points skillInputs, skillSearchInputs;
  capture.Release(1.f, skillInputs, skillSearchInputs);
  // Unlike a one-frame tap, which gives empty lists, a still finger held for several frames gives
  // the start point. Both resample to one point, so the number of raw points makes the difference.
  EXPECT_EQ(Points{glm::vec3(0.f)}, skillSearchInputs);
}

TEST(StrokeCapture, NonFinitePointsAreRejected) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    glm::vec3 origin, direction;
    std::vector<StrokeCapture::GroundRay> grounds;
  };
  // The nearly parallel ray needs about 1e31 steps to reach the plane, which puts x far beyond the
  // float range. The last ray meets the plane at a valid point, and only the lift makes it
  // infinite.
  const std::vector<Case> cases = {
      {"NaN ray", kCamera, {nan, 0, 1}, {}},
      {"infinite origin", {inf, 0, -10}, {0, 0, 1}, {}},
      {"ray parallel to the plane", kCamera, {1, 0, 0}, {}},
      {"ray nearly parallel: the point overflows", kCamera, {1e30f, 0, 1e-30f}, {}},
      {"a ground that reports an infinite height", kCamera, {0, -1.5f, 10},
       {[=](const glm::vec3&) { return std::optional<float>(inf); }}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StrokeCapture capture;
    capture.Press();
    // A good point goes in first, so the final count of 1 shows that the rejected one was not
    // stored and the stroke so far survived.
    HoldAt(capture, glm::vec3(0, 1, 0));
    host::ScopedExpectErrors expect;
    const bool added = capture.Hold(c.origin, c.direction, c.grounds);
    EXPECT_FALSE(added);
    EXPECT_EQ(1, expect.Count());
    EXPECT_EQ(1u, capture.worldInputs().size());
  }
  StrokeCapture capture;
  capture.Press();
  host::ScopedExpectErrors expect;
  // HoldPoint involves no ray, so the point itself has to be checked as well.
  EXPECT_FALSE(capture.HoldPoint(glm::vec3(nan, 0, 0), {}));
  EXPECT_TRUE(capture.worldInputs().empty());
}

TEST(StrokeCapture, AHundredThousandPointStrokeIsCapped) {
  StrokeCapture capture;
  int warnings = 0;
  const int listener = host::Log::AddListener([&](const host::LogMessage& m) {
    if (m.level == host::LogLevel::Warning && m.text.find("[StrokeCapture.Hold]") == 0) ++warnings;
  });
  capture.Press();
  int added = 0;
  for (int i = 0; i < 100000; ++i) {
    // A circle drawn over and over: 0.05 units per frame.
    const float a = 0.05f * static_cast<float>(i);
    if (capture.HoldPoint(glm::vec3(std::cos(a), 1.f + std::sin(a), 0.f), {})) ++added;
  }
  // The listener refers to the local counter, so it must be removed before the test ends.
  host::Log::RemoveListener(listener);
  // Once the stroke is full, HoldPoint returns false, so the accepted calls add up to exactly the
  // cap.
  EXPECT_EQ(static_cast<int>(StrokeCapture::kMaxPoints), added);
  EXPECT_EQ(StrokeCapture::kMaxPoints, capture.worldInputs().size());
  EXPECT_LE(capture.worldResampleInputs().size(), StrokeCapture::kMaxPoints);
  EXPECT_EQ(1, warnings);  // one clear line, not one per frame
  Points skillInputs, skillSearchInputs;
  capture.Release(1.f, skillInputs, skillSearchInputs);
  EXPECT_EQ(capture.worldResampleInputs().size(), skillInputs.size());
}

TEST(StrokeCapture, VeryLongResampledStrokeIsCut) {
  StrokeCapture capture;
  capture.Press();
  capture.HoldPoint(glm::vec3(0, 1, 0), {});
  capture.HoldPoint(glm::vec3(1e6f, 1, 0), {});  // a finger far off the stage
  // At 0.1 spacing this stroke would need about ten million samples from just two raw points, so
  // the resampled list needs a limit of its own.
  EXPECT_EQ(StrokeCapture::kMaxPoints, capture.worldResampleInputs().size());
}

}  // namespace
}  // namespace drawfight
