/*
 * Checks the camera geometry helpers against positions worked out by hand. Points are placed
 * relative to a turned camera with InFrontOf, and the focus position or view size is compared with
 * the trigonometric result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/component_registry.h"
#include "stage/CameraUtil.h"

namespace {

using drawfight::CameraUtil;

// Moved and rotated, so mixing up world and view axes changes the results. The 60 degree field of
// view gives the 30 degree half angle used below.
host::Camera TurnedCamera() {
  host::Camera c;
  c.position = {2, 3, 14};
  c.rotation = host::QuatFromEulerDegrees({-10, 15, 0});
  c.fieldOfView = 60;
  return c;
}

// The camera looks along its local negative z, hence the sign change.
glm::vec3 InFrontOf(const host::Camera& c, glm::vec3 view) {  // x right, y up, z forward
  return c.position + c.rotation * glm::vec3(view.x, view.y, -view.z);
}

TEST(CameraUtilFocus, ASinglePointGivesItsOwnPosition) {
  const host::Camera c = TurnedCamera();
  const std::vector<glm::vec3> points = {{1, 2, -3}};
  EXPECT_NEAR(glm::distance(CameraUtil::GetFocusPosition(c, 0.5625f, points), points[0]), 0, 1e-4f);
}

TEST(CameraUtilFocus, TwoPointsSitOnTheEdgesOfTheView) {
  const host::Camera c = TurnedCamera();
  const float aspect = 9.0f / 16.0f, t = std::tan(glm::radians(30.0f));
  const std::vector<glm::vec3> points = {InFrontOf(c, {-1, 0, 10}), InFrontOf(c, {1, 0, 10})};
  const glm::vec3 focus = CameraUtil::GetFocusPosition(c, aspect, points);
  // Half the spread is 1 and t * aspect is about 0.325, so the camera must stand 3.08 before the
  // points, 6.92 forward.
  const glm::vec3 expected = InFrontOf(c, {0, 0, 10 - 1 / (t * aspect)});
  EXPECT_NEAR(glm::distance(focus, expected), 0, 1e-3f);
  // The caller's points are not changed.
  EXPECT_NEAR(glm::distance(points[0], InFrontOf(c, {-1, 0, 10})), 0, 1e-5f);
  // Seen from there, they lie on the left and right edges.
  host::Camera moved = c;
  moved.position = focus;
  const glm::ivec2 screen(720, 1280);
  EXPECT_NEAR(host::WorldToScreenPoint(moved, screen, points[0]).x, 0, 0.05f);
  EXPECT_NEAR(host::WorldToScreenPoint(moved, screen, points[1]).x, 720, 0.05f);
}

TEST(CameraUtilFocus, NoPointsKeepsTheCamera) {
  const host::Camera c = TurnedCamera();
  EXPECT_EQ(CameraUtil::GetFocusPosition(c, 1.0f, std::vector<glm::vec3>{}), c.position);
}

TEST(CameraUtilFrustum, ViewSizeAtAPointOnTheAxis) {
  const host::Camera c = TurnedCamera();
  const float aspect = 0.75f;
  const glm::vec2 size = CameraUtil::CalcFrustum(c, aspect, InFrontOf(c, {0, 0, 10}));
  // At depth 10 the view is about 11.55 high and 8.66 wide.
  EXPECT_NEAR(size.y, 2 * 10 * std::tan(glm::radians(30.0f)), 1e-4f);
  EXPECT_NEAR(size.x, size.y * aspect, 1e-4f);
  // Off the axis only the depth counts.
  EXPECT_NEAR(CameraUtil::CalcFrustum(c, aspect, InFrontOf(c, {3, -2, 10})).y, size.y, 1e-4f);
}

}  // namespace
