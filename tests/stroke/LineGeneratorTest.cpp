/*
 * Builds tubes from lists of points and checks their counts, shape and numbers. Generate takes the
 * raw points through optional resampling and spline stages to a path, sets a cross-section ring at
 * each path point, joins neighbouring rings with quads and, with the default settings, closes both
 * ends with caps. The expected counts are worked out from the number of rings and the vertices in
 * a ring, so changing the default settings changes them too.
 */
#include "stroke/LineGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

namespace drawfight {
namespace {

using Points = std::vector<glm::vec3>;

// Catches NaN and infinity, such as those from normalising a zero-length direction, which the size
// checks would miss. An empty mesh passes.
bool AllFinite(const TubeMesh& mesh) {
  for (const glm::vec3& p : mesh.positions) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
  }
  for (const glm::vec3& n : mesh.normals) {
    if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z)) return false;
  }
  for (const glm::vec2& uv : mesh.uvs) {
    if (!std::isfinite(uv.x) || !std::isfinite(uv.y)) return false;
  }
  return true;
}

// The rules for a mesh of whatever shape, empty included: one normal and one uv for each position,
// whole triangles, and indices within range. A failed ASSERT_LT leaves only this helper, so the
// calling test carries on.
void ExpectConsistent(const TubeMesh& mesh) {
  EXPECT_EQ(mesh.positions.size(), mesh.normals.size());
  EXPECT_EQ(mesh.positions.size(), mesh.uvs.size());
  EXPECT_EQ(0u, mesh.indices.size() % 3);
  for (std::uint32_t index : mesh.indices) ASSERT_LT(index, mesh.positions.size());
  EXPECT_TRUE(AllFinite(mesh));
}

TEST(LineGenerator, StraightSquareTubeWithDefaults) {
  LineGenerator generator;
  generator.Generate({{0, 0, 0}, {4, 0, 0}});
  const TubeMesh& mesh = generator.mesh();
  ExpectConsistent(mesh);

  // Rings at x = 0, 1, 2, 3, 4; the split ring has 8 vertices.
  const Points& path = generator.pathPoints();
  ASSERT_EQ(5u, path.size());
  for (std::size_t i = 0; i < path.size(); ++i) EXPECT_NEAR(static_cast<float>(i), path[i].x, 1e-4f);
  // Four corners held twice give 8 vertices, which lets the two sides meeting at a corner have
  // their own flat normals.
  const std::size_t ring = 8;
  ASSERT_EQ(ring, generator.tubeVertices().size());
  // 5 rings + 2 caps of 2 triangles × 3 copied vertices.
  EXPECT_EQ(5 * ring + 12, mesh.positions.size());
  // 4 segments × 7 quads × 2 triangles, then 4 cap triangles.
  EXPECT_EQ((4 * 7 * 2 + 4) * 3u, mesh.indices.size());

  // Cross-section 2 × 2 around the x axis.
  for (std::size_t i = 0; i < 5 * ring; ++i) {
    const glm::vec3& p = mesh.positions[i];
    EXPECT_NEAR(1.f, std::abs(p.y), 1e-4f);
    EXPECT_NEAR(1.f, std::abs(p.z), 1e-4f);
    // The integer division gives the ring number: vertices 8 to 15 belong to ring 1 and must lie
    // at x = 1.
    EXPECT_NEAR(static_cast<float>(i / ring), p.x, 1e-3f);
  }
  // Both caps sit on the end rings and face away from the tube.
  const auto capNormal = [&](std::size_t triangle) {
    // The caps are the last 12 indices, four triangles of three. Triangles 0 and 1 close the end
    // and 2 and 3 the start, and the cross product of two edges gives the facing that the winding
    // order produces.
    const std::size_t t = mesh.indices.size() - 12 + triangle * 3;
    const glm::vec3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
                    c = mesh.positions[mesh.indices[t + 2]];
    return glm::normalize(glm::cross(b - a, c - a));
  };
  const float endFacing = capNormal(0).x;
  const float startFacing = capNormal(2).x;
  EXPECT_NEAR(1.f, std::abs(endFacing), 1e-4f);
  EXPECT_NEAR(-endFacing, startFacing, 1e-4f);
  // Side vertices have flat side normals (unit, perpendicular to the tube).
  for (std::size_t i = 0; i < 5 * ring; ++i) {
    EXPECT_NEAR(1.f, glm::length(mesh.normals[i]), 1e-4f) << i;
    EXPECT_NEAR(0.f, mesh.normals[i].x, 1e-4f) << i;
  }
}

// Length 3.5 at a spacing of 1 gives samples at 0, 1, 2 and 3 plus the end at 3.5, so 5 rings.
// With every stage off, the two raw points are the rings.
TEST(LineGenerator, PathStagesFollowTheSwitches) {
  struct Case {
    const char* name;
    bool useResample, useSpline, useResampleSpline;
    std::size_t expectedRings;
  };
  // Raw 0 → 3.5: resampled every 1 gives 5 points, the spline 101 samples.
  const std::vector<Case> cases = {
      {"all stages", true, true, true, 5},
      {"without the final resampling the curve samples are the rings", true, true, false, 101},
      // Without the spline the raw points go on, skipping the first resampling.
      {"no spline: raw points, resampled", true, false, true, 5},
      {"no stage at all", false, false, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LineGenerator generator;
    generator.settings.useResample = c.useResample;
    generator.settings.useSpline = c.useSpline;
    generator.settings.useResampleSpline = c.useResampleSpline;
    generator.Generate({{0, 0, 0}, {3.5f, 0, 0}});
    EXPECT_EQ(c.expectedRings, generator.pathPoints().size());
    ExpectConsistent(generator.mesh());
  }
}

TEST(LineGenerator, DegeneratePathsBuildNothingOrStayFinite) {
  struct Case {
    const char* name;
    Points raw;
    bool expectEmpty;
  };
  const std::vector<Case> cases = {
      {"no children", {}, true},
      {"one child", {{1, 2, 3}}, true},
      {"coincident children", {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, true},
      {"a repeated child in the middle", {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {4, 1, 0}}, false},
      {"straight up", {{0, 0, 0}, {0, 3, 0}}, false},
      {"turning straight back", {{0, 0, 0}, {3, 0, 0}, {1, 0, 0}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Running with the stages off as well matters for repeated points: resampling merges them, but
    // without it they reach the ring building directly, where the step between them has no
    // direction.
    for (bool stages : {true, false}) {
      LineGenerator generator;
      generator.settings.useResample = stages;
      generator.settings.useSpline = stages;
      generator.settings.useResampleSpline = stages;
      generator.Generate(c.raw);
      EXPECT_EQ(c.expectEmpty, generator.mesh().positions.empty());
      ExpectConsistent(generator.mesh());
    }
  }
}

// Rings at x = 0, 1 and 2 with 5 vertices give 15 positions and no extra ones for caps. Two
// segments of 4 quads, each 2 triangles, make 48 indices.
TEST(LineGenerator, ClosedRingWithoutCaps) {
  LineGenerator generator;
  generator.settings.splitVertex = false;
  generator.settings.gap = false;
  generator.Generate({{0, 0, 0}, {2, 0, 0}});
  ASSERT_EQ(5u, generator.tubeVertices().size());  // 4 corners and the first again
  const TubeMesh& mesh = generator.mesh();
  ExpectConsistent(mesh);
  EXPECT_EQ(3u * 5u, mesh.positions.size());
  EXPECT_EQ(2u * 4u * 2u * 3u, mesh.indices.size());
}

// The second tube has 3 rings of 8 and 12 cap vertices, 36 in all; vertices left over from the
// first tube's 5 rings would raise that number.
TEST(LineGenerator, RebuildReplacesTheMesh) {
  LineGenerator generator;
  generator.Generate({{0, 0, 0}, {4, 0, 0}});
  generator.Generate({{0, 0, 0}, {2, 0, 0}});
  EXPECT_EQ(3u * 8u + 12u, generator.mesh().positions.size());
  // Too few points must clear the mesh as well, not leave the previous tube standing.
  generator.Generate({});
  EXPECT_TRUE(generator.mesh().positions.empty());
  EXPECT_TRUE(generator.mesh().indices.empty());
}

}  // namespace
}  // namespace drawfight
