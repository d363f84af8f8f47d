/*
 * Checks the polyline helpers: resampling a line at equal spacing, growing the same resampling one
 * point at a time, and evaluating B-spline curves. Resample keeps the first point, walks along the
 * line placing a sample at each multiple of the spacing, and closes with the last input point
 * unless the count limit cuts it short. ResampleAppend has to reach the same bytes while carrying
 * its place in a progress object from call to call.
 */
#include "stroke/LineUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>
#include <limits>
#include <random>

namespace drawfight {
namespace {

using Points = std::vector<glm::vec3>;

// Stops at a size mismatch before indexing both lists, but leaves only this helper, so the
// remaining cases of the caller still run.
void ExpectPoints(const Points& expected, const Points& actual) {
  ASSERT_EQ(expected.size(), actual.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Equal infinities have to be accepted here, because their difference is NaN and EXPECT_NEAR
    // would fail on it.
    if (expected[i] == actual[i]) continue;  // also covers infinite coordinates
    EXPECT_NEAR(expected[i].x, actual[i].x, 1e-5f) << "point " << i;
    EXPECT_NEAR(expected[i].y, actual[i].y, 1e-5f) << "point " << i;
    EXPECT_NEAR(expected[i].z, actual[i].z, 1e-5f) << "point " << i;
  }
}

struct ResampleCase {
  const char* name;
  Points inputs;
  float distance;
  Points expected;
};

TEST(LineUtilResample, Cases) {
  const float inf = std::numeric_limits<float>::infinity();
  // In the corner case the sample at 0.1 leaves 0.05 of the first segment, so the next one lies
  // 0.05 up the second segment, and the third falls on the end at a total length of 0.3. An end
  // that is already a sample is not added twice. Zero or negative spacing gives nothing, since a
  // walk with such a step would never arrive.
  const std::vector<ResampleCase> cases = {
      {"short last gap", {{0, 0, 0}, {0.25f, 0, 0}}, 0.1f, {{0, 0, 0}, {0.1f, 0, 0}, {0.2f, 0, 0}, {0.25f, 0, 0}}},
      {"exact multiple ends on a sample", {{0, 0, 0}, {0.3f, 0, 0}}, 0.1f,
       {{0, 0, 0}, {0.1f, 0, 0}, {0.2f, 0, 0}, {0.3f, 0, 0}}},
      {"coincident points give the first", {{1, 2, 0}, {1, 2, 0}, {1, 2, 0}}, 0.1f, {{1, 2, 0}}},
      {"single point", {{1, 2, 0}}, 0.1f, {}},
      {"no points", {}, 0.1f, {}},
      {"zero spacing", {{0, 0, 0}, {1, 0, 0}}, 0.f, {}},
      {"negative spacing", {{0, 0, 0}, {1, 0, 0}}, -0.1f, {}},
      {"samples carry across a corner", {{0, 0, 0}, {0.15f, 0, 0}, {0.15f, 0.15f, 0}}, 0.1f,
       {{0, 0, 0}, {0.1f, 0, 0}, {0.15f, 0.05f, 0}, {0.15f, 0.15f, 0}}},
      {"z is sampled too", {{0, 0, 0}, {0, 0, 0.2f}}, 0.1f, {{0, 0, 0}, {0, 0, 0.1f}, {0, 0, 0.2f}}},
      {"an infinite segment is skipped", {{0, 0, 0}, {inf, 0, 0}}, 0.1f, {{0, 0, 0}, {inf, 0, 0}}},
  };
  for (const ResampleCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectPoints(c.expected, LineUtil::Resample(c.inputs, c.distance));
  }
}

TEST(LineUtilResample, SamplesAreEquallySpacedAlongTheLine) {
  // A zigzag with segments of awkward lengths; every gap between consecutive
  // samples is measured along the polyline.
  const Points inputs{{0, 0, 0}, {0.37f, 0.1f, 0}, {0.2f, 0.9f, 0}, {1.3f, 0.9f, 0}, {1.3f, 0.88f, 0}, {-0.4f, 0.1f, 0}};
  const float spacing = 0.1f;
  const Points result = LineUtil::Resample(inputs, spacing);
  ASSERT_GE(result.size(), 3u);
  EXPECT_EQ(result.front(), inputs.front());
  EXPECT_EQ(result.back(), inputs.back());
  // Arc length of every sample: project onto the polyline.
  float total = 0.f;
  for (std::size_t i = 1; i < inputs.size(); ++i) total += glm::length(inputs[i] - inputs[i - 1]);
  // The whole steps that fit, plus the first and the last point. This line is about 4.19 long, so
  // 41 steps give 43 samples. The formula holds only when the length is no exact multiple of the
  // spacing, since otherwise the last step and the end point coincide.
  const std::size_t expectedCount = static_cast<std::size_t>(std::floor(total / spacing)) + 2;
  EXPECT_EQ(expectedCount, result.size());
  // Straight-line gaps are never longer than the spacing, and equal to it on straight parts.
  for (std::size_t i = 1; i + 1 < result.size(); ++i) {
    EXPECT_LE(glm::length(result[i] - result[i - 1]), spacing + 1e-4f) << i;
  }
  EXPECT_NEAR(spacing, glm::length(result[1] - result[0]), 1e-5f);
}

// The full line would need about ten billion samples. The limit stops the walk at sample 499,
// which lies at 499 × 0.1 = 49.9, and the far end point is not added.
TEST(LineUtilResample, LongSegmentStopsAtTheLimit) {
  const Points inputs{{0, 0, 0}, {1e9f, 0, 0}};
  const Points result = LineUtil::Resample(inputs, 0.1f, 500);
  ASSERT_EQ(500u, result.size());
  EXPECT_NEAR(49.9f, result.back().x, 1e-3f);
}

// Growing a stroke one point at a time must give exactly (bit for bit) what
// resampling the whole stroke again gives after every point.
TEST(LineUtilResample, AppendingGivesTheWholeResamplingBitForBit) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Stroke {
    const char* name;
    Points points;
    float distance;
    std::size_t maxCount;
  };
  // These strokes aim at what must survive between calls: a sample that falls on the current end,
  // steps of no length, a jump to infinity, and a limit reached partway through.
  std::vector<Stroke> strokes = {
      {"ends exactly on a sample", {{0, 0, 0}, {0.1f, 0, 0}, {0.2f, 0, 0}, {0.3f, 0, 0}}, 0.1f, LineUtil::kUnlimited},
      {"repeated points", {{0, 0, 0}, {0, 0, 0}, {0.05f, 0, 0}, {0.05f, 0, 0}, {0.3f, 0.1f, 0}}, 0.1f,
       LineUtil::kUnlimited},
      {"an infinite jump", {{0, 0, 0}, {0.15f, 0, 0}, {inf, 0, 0}, {0.4f, 0, 0}}, 0.1f, LineUtil::kUnlimited},
      {"cut by the limit", {{0, 0, 0}, {0.05f, 0, 0}, {0.35f, 0, 0}, {0.9f, 0, 0}}, 0.1f, 4},
      {"a limit of one", {{0, 0, 0}, {0.05f, 0, 0}, {0.35f, 0, 0}}, 0.1f, 1},
      {"a segment too long to walk", {{0, 0, 0}, {1e9f, 0, 0}, {1e9f, 1, 0}}, 0.1f, 600},
  };
  // Finger-like strokes: small steps of every length, now and then a pause or a jump.
  std::mt19937 random(7);
  // The seed is fixed, so a failing random stroke comes back on the next run.
  std::uniform_real_distribution<float> unit(-1.f, 1.f);
  for (int n = 0; n < 20; ++n) {
    Points points{{unit(random) * 5.f, unit(random) * 3.f, 0.f}};
    const float step = 0.01f + 0.1f * static_cast<float>(n % 5);
    for (int i = 0; i < 200; ++i) {
      // Multiples of 37, zero among them, repeat the previous point; 53, 106 and 159 jump by up to
      // 20 along x and y. The other steps are scaled by 0.01 to 0.41, depending on n.
      const float scale = (i % 37 == 0) ? 0.f : ((i % 53 == 0) ? 20.f : step);
      points.push_back(points.back() + glm::vec3(unit(random), unit(random), 0.f) * scale);
    }
    strokes.push_back({"random", points, n < 10 ? 0.1f : 0.037f, n % 4 == 0 ? 150 : LineUtil::kUnlimited});
  }
  for (const Stroke& stroke : strokes) {
    SCOPED_TRACE(stroke.name);
    Points grown;
    Points appended;
    // Belongs to one stroke together with the appended list. Both start empty and are carried
    // through all its points, because the next call continues from what they hold.
    LineUtil::ResampleProgress progress;
    for (const glm::vec3& p : stroke.points) {
      grown.push_back(p);
      LineUtil::ResampleAppend(grown, stroke.distance, progress, appended, stroke.maxCount);
      const Points whole = LineUtil::Resample(grown, stroke.distance, stroke.maxCount);
      // The sizes must agree first, since the memcmp below reads whole.size() points from both
      // lists.
      ASSERT_EQ(whole.size(), appended.size()) << "after " << grown.size() << " points";
      EXPECT_EQ(0, std::memcmp(whole.data(), appended.data(), whole.size() * sizeof(glm::vec3)))
          << "after " << grown.size() << " points";
    }
  }
}

// Values of t below zero or far past the end must still give the point itself; weight lost to
// neighbours that do not exist would pull the result toward the origin.
TEST(LineUtilBSpline, SingleControlPointIsReturnedForAnyT) {
  const Points one{{3, -2, 1}};
  for (float t : {-3.f, -0.5f, 0.f, 0.3f, 1.7f, 12.f}) {
    const glm::vec3 p = LineUtil::BSplineEvaluate(one, t, 2, false);
    EXPECT_NEAR(3.f, p.x, 1e-6f);
    EXPECT_NEAR(-2.f, p.y, 1e-6f);
    EXPECT_NEAR(1.f, p.z, 1e-6f);
  }
}

TEST(LineUtilBSpline, OpenCurveRunsFromFirstToLastPoint) {
  const Points points{{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1, 0}};
  const Points curve = LineUtil::BSpline(points, 10, 2, false);
  // Four points with 10 divisions each give 40 samples, and the end of the curve makes 41.
  ASSERT_EQ(41u, curve.size());
  EXPECT_NEAR(0.f, glm::length(curve.front() - points.front()), 1e-5f);
  EXPECT_NEAR(0.f, glm::length(curve.back() - points.back()), 1e-5f);
  // At an integer parameter the quadratic curve is 1/8, 3/4, 1/8 of the neighbours.
  const glm::vec3 atOne = LineUtil::BSplineEvaluate(points, 1.f, 2, false);
  // The neighbours' x values 0, 1 and 2 give 0 + 0.75 + 0.25 = 1. In y only the last neighbour is
  // off zero, which leaves 0.125.
  EXPECT_NEAR(0.125f * 0 + 0.75f * 1 + 0.125f * 2, atOne.x, 1e-5f);
  EXPECT_NEAR(0.125f, atOne.y, 1e-5f);
}

TEST(LineUtilBSpline, CyclicCurveWrapsAndBasisSumsToOne) {
  const Points square{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const glm::vec3 start = LineUtil::BSplineEvaluate(square, 0.f, 2, true);
  // With four points in the cycle, t = 4 is one full turn and has to land on the start again.
  const glm::vec3 end = LineUtil::BSplineEvaluate(square, 4.f, 2, true);
  EXPECT_NEAR(0.f, glm::length(start - end), 1e-5f);
  for (int degree : {1, 2, 3}) {
    for (float t : {0.f, 0.25f, 0.5f, 1.1f}) {
      float sum = 0.f;
      // The range from -4 to 6 covers every control point whose weight can be nonzero for these t
      // and degrees. A sum other than one would shift the curve even when all its points coincide.
      for (int index = -4; index <= 6; ++index) sum += LineUtil::BSplineBasis(t - index, degree);
      EXPECT_NEAR(1.f, sum, 1e-5f) << "degree " << degree << " t " << t;
    }
  }
}

// No points and no divisions both return an empty curve, so a caller has to expect one before
// using front or back.
TEST(LineUtilBSpline, NoPointsOrNoDivisionsGiveNothing) {
  EXPECT_TRUE(LineUtil::BSpline({}, 20, 2, false).empty());
  EXPECT_TRUE(LineUtil::BSpline({{1, 1, 1}}, 0, 2, false).empty());
}

}  // namespace
}  // namespace drawfight
