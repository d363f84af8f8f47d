/*
 * Checks the camera-facing strips built from a list of points, and the trail that collects such
 * points over time. BuildLineMesh writes two vertices per distinct point and two triangles per
 * segment, taking width and colour from the position along the line. A Trail is fed by Update with
 * a position and a time, drops points by age, and hands the rest to the same kind of mesh, newest
 * point first. Times passed to a trail here only move forward.
 */
#include "engine/render/line_geometry.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/trail.h"

namespace {

const glm::vec3 kCamera{0, 0, 10};

TEST(LineGeometryTest, StripHasWidthFromCurveColourFromGradientAndFacesCamera) {
  const std::vector<glm::vec3> points{{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}};
  const host::LineStyle style{host::Curve::Linear(0.4f, 0.1f),
                              host::Gradient::Between({1, 0, 0, 1}, {0, 0, 1, 0})};
  host::Mesh mesh;
  host::BuildLineMesh(points, style, kCamera, mesh);
  ASSERT_TRUE(mesh.Valid());
  ASSERT_EQ(mesh.VertexCount(), 6u);
  EXPECT_EQ(mesh.TriangleCount(), 4u);
  // Width runs linearly from 0.4 to 0.1, so the middle point, at u = 0.5, gets 0.25. Vertices 2i
  // and 2i + 1 are the two edges of the strip at point i.
  const float widths[] = {0.4f, 0.25f, 0.1f};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(glm::distance(mesh.positions[2 * i], mesh.positions[2 * i + 1]), widths[i], 1e-5f);
    EXPECT_NEAR(mesh.uvs[2 * i].x, 0.5f * static_cast<float>(i), 1e-5f);
  }
  EXPECT_EQ(mesh.colors.front(), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(mesh.colors.back(), glm::vec4(0, 0, 1, 0));
  for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
    const glm::vec3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
                    c = mesh.positions[mesh.indices[t + 2]];
    // The cross product points out of the counter-clockwise side, so a positive dot product with
    // the direction to the camera means the triangle's front is seen.
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), kCamera - a), 0.0f) << "triangle " << t / 3 << " faces away";
  }
}

TEST(LineGeometryTest, StripStaysAcrossTheLineSeenFromAnyCamera) {
  // A line running towards the camera still gets a strip of the right width.
  const std::vector<glm::vec3> points{{0, 0, 0}, {0, 0, 5}};
  host::Mesh mesh;
  // Line direction and view direction are parallel here, so their cross product is zero and gives
  // no sideways direction; normalising it would yield NaN positions.
  host::BuildLineMesh(points, {host::Curve::Constant(0.3f), {}}, {0, 0, 10}, mesh);
  ASSERT_EQ(mesh.VertexCount(), 4u);
  for (const glm::vec3& p : mesh.positions) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  EXPECT_NEAR(glm::distance(mesh.positions[0], mesh.positions[1]), 0.3f, 1e-5f);
}

TEST(LineGeometryTest, RepeatedPointsAreSkippedAndShortLinesAreEmpty) {
  host::Mesh mesh;
  // Four points hold two distinct ones, hence 2 * 2 vertices. A zero-length segment has no
  // direction to build a side from.
  host::BuildLineMesh({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}}, {}, kCamera, mesh);
  EXPECT_EQ(mesh.VertexCount(), 4u);
  for (const glm::vec3& p : mesh.positions) EXPECT_FALSE(std::isnan(p.x));
  // The mesh still holds the strip from above, so these checks also show that a line with fewer
  // than two distinct points clears the output.
  for (const std::vector<glm::vec3>& points :
       {std::vector<glm::vec3>{}, std::vector<glm::vec3>{{1, 2, 3}}, std::vector<glm::vec3>{{1, 2, 3}, {1, 2, 3}}}) {
    host::BuildLineMesh(points, {}, kCamera, mesh);
    EXPECT_EQ(mesh.VertexCount(), 0u);
    EXPECT_EQ(mesh.TriangleCount(), 0u);
  }
}

TEST(TrailTest, KeepsPointsForItsLifetimeAndFadesWithAge) {
  host::TrailSettings settings;
  settings.lifetime = 0.5f;
  settings.minVertexDistance = 0.1f;
  settings.style = {host::Curve::Constant(0.2f), host::Gradient::Between({1, 1, 1, 1}, {1, 1, 1, 0})};
  host::Trail trail(settings);
  double t = 0.0;
  // Each step of 0.2 exceeds minVertexDistance, so each update adds a point. The last update is at
  // 29/60 = 0.483 s, just within the lifetime of the first point.
  for (int i = 0; i < 30; ++i, t += 1.0 / 60.0) trail.Update({static_cast<float>(i) * 0.2f, 0, 0}, t);
  // The loop leaves t one frame past the last update; stepping back makes the head's age zero.
  t -= 1.0 / 60.0;
  // Only the last half second is kept: 30 points a frame apart; those older than 0.5 s are gone.
  EXPECT_LE(trail.PointCount(), 31u);
  EXPECT_GE(trail.PointCount(), 29u);
  host::Mesh mesh;
  trail.BuildMesh(t, kCamera, mesh);
  ASSERT_GE(mesh.VertexCount(), 4u);
  EXPECT_NEAR(mesh.colors.front().a, 1.0f, 1e-5f);  // the head is new
  // The oldest point has used 0.483 / 0.5 = 97% of its life, which leaves an alpha of about 0.03.
  EXPECT_LT(mesh.colors.back().a, 0.1f);           // the tail is nearly gone
  EXPECT_NEAR(mesh.positions.front().x, 29 * 0.2f, 0.11f);

  trail.Expire(t + 1.0);
  EXPECT_EQ(trail.PointCount(), 0u);
  trail.BuildMesh(t + 1.0, kCamera, mesh);
  EXPECT_EQ(mesh.VertexCount(), 0u);
}

TEST(TrailTest, SmallMovesMoveTheHeadInsteadOfAddingPoints) {
  host::TrailSettings settings;
  settings.lifetime = 10.0f;
  settings.minVertexDistance = 0.5f;
  host::Trail trail(settings);
  trail.Update({0, 0, 0}, 0.0);
  // The head reaches x = 0.4, still under 0.5 from the first point, so four updates add one point
  // between them.
  for (int i = 1; i <= 4; ++i) trail.Update({0.1f * static_cast<float>(i), 0, 0}, 0.01 * i);
  EXPECT_EQ(trail.PointCount(), 2u);  // the first point and the head following the owner
  trail.Update({0.6f, 0, 0}, 0.1);
  // 0.6 is far enough from the first point to be kept, while 0.7 is only 0.1 beyond it and just
  // moves the head. That makes 0, 0.6 and 0.7.
  trail.Update({0.7f, 0, 0}, 0.11);
  EXPECT_EQ(trail.PointCount(), 3u);
}

}  // namespace
