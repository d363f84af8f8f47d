/*
 * Checks the conversions between world, screen and viewport space, the rays cast from screen
 * points, and the layer mask of a camera. Screen points are pixels with the origin at the bottom
 * left, and their z is the distance in front of the camera. Most checks go out and back: a world
 * point is projected, then recovered from the screen point or from the ray through it. The camera
 * is aimed with LookAt before any conversion.
 */
#include "platform/camera.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace {

constexpr glm::ivec2 kScreen{720, 1280};

host::Camera FrontCamera(host::Projection projection) {
  host::Camera camera;
  camera.projection = projection;
  camera.orthographicSize = 6.0f;
  camera.LookAt({0, 0, 10}, {0, 0, 0});
  return camera;
}

void ExpectNear(glm::vec3 a, glm::vec3 b, float tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(CameraTest, OriginAppearsAtScreenCentreAndPlusXOnTheRight) {
  for (host::Projection projection : {host::Projection::Perspective, host::Projection::Orthographic}) {
    const host::Camera camera = FrontCamera(projection);
    // The centre of 720 x 1280 is (360, 640), and z is 10 because the eye stands 10 units from the
    // origin.
    ExpectNear(host::WorldToScreenPoint(camera, kScreen, {0, 0, 0}), {360, 640, 10}, 1e-3f);
    const glm::vec3 right = host::WorldToScreenPoint(camera, kScreen, {1, 0, 0});
    const glm::vec3 up = host::WorldToScreenPoint(camera, kScreen, {0, 1, 0});
    EXPECT_GT(right.x, 360.0f);
    EXPECT_NEAR(right.y, 640.0f, 1e-3f);
    EXPECT_GT(up.y, 640.0f);
  }
}

TEST(CameraTest, ScreenWorldRoundTrip) {
  struct Case {
    host::Projection projection;
    glm::vec4 viewport;
    glm::vec3 eye;
  };
  // The second case uses only part of the screen, pixels 180 to 540 across and 640 to 1280 up. The
  // last looks almost straight down, close to where the view direction and the y axis become
  // parallel.
  const Case cases[] = {
      {host::Projection::Perspective, {0, 0, 1, 1}, {0, 3, 12}},
      {host::Projection::Perspective, {0.25f, 0.5f, 0.5f, 0.5f}, {-4, 6, -9}},
      {host::Projection::Orthographic, {0, 0, 1, 1}, {2, 5, 8}},
      {host::Projection::Orthographic, {0.1f, 0.0f, 0.8f, 0.6f}, {0, 20, 0.01f}},
  };
  const glm::vec3 points[] = {{0, 0, 0}, {1.5f, 2.0f, -0.5f}, {-3, 0.2f, 1}};
  for (const Case& c : cases) {
    host::Camera camera;
    camera.projection = c.projection;
    camera.viewport = c.viewport;
    camera.LookAt(c.eye, {0, 1, 0});
    for (const glm::vec3& world : points) {
      const glm::vec3 screen = host::WorldToScreenPoint(camera, kScreen, world);
      ExpectNear(host::ScreenToWorldPoint(camera, kScreen, screen), world, 1e-3f);
      // The ray through the screen point passes through the world point.
      const host::Ray ray = host::ScreenPointToRay(camera, kScreen, glm::vec2(screen));
      EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
      // The direction has length 1, so this dot product is the distance along the ray to the point
      // nearest `world`. That nearest point equals `world` only if the ray really passes through
      // it.
      const float t = glm::dot(world - ray.origin, ray.direction);
      ExpectNear(ray.origin + ray.direction * t, world, 1e-3f);
      // Viewport space is the viewport rect normalised.
      const glm::vec3 viewport = host::ScreenToViewportPoint(camera, kScreen, screen);
      ExpectNear(host::ViewportToScreenPoint(camera, kScreen, viewport), screen, 1e-3f);
    }
    // The middle of the viewport must land in the middle of its rectangle: for the second case
    // (0.25 + 0.25) * 720 = 360 and (0.5 + 0.25) * 1280 = 960.
    ExpectNear(host::ViewportToScreenPoint(camera, kScreen, {0.5f, 0.5f, 0}),
               {(c.viewport.x + 0.5f * c.viewport.z) * kScreen.x, (c.viewport.y + 0.5f * c.viewport.w) * kScreen.y, 0},
               1e-3f);
  }
}

TEST(CameraTest, RayThroughScreenMeetsTheFightingPlane) {
  // A stroke point: the screen point of a world point on z = 0, cast back onto z = 0.
  host::Camera camera;
  camera.LookAt({1, 4, 14}, {1, 1, 0});
  const glm::vec3 onPlane{2.5f, 0.7f, 0.0f};
  const glm::vec3 screen = host::WorldToScreenPoint(camera, kScreen, onPlane);
  const host::Ray ray = host::ScreenPointToRay(camera, kScreen, glm::vec2(screen));
  // Solves origin.z + t * direction.z = 0. The camera stands at z = 14 and looks towards z = 0, so
  // direction.z is negative and t positive.
  const float t = -ray.origin.z / ray.direction.z;
  ExpectNear(ray.origin + ray.direction * t, onPlane, 1e-3f);
}

TEST(CameraTest, LookingStraightDownKeepsAValidRotation) {
  host::Camera camera;
  camera.LookAt({0, 10, 0}, {0, 0, 0});
  ExpectNear(camera.Forward(), {0, -1, 0}, 1e-5f);
  ExpectNear(host::WorldToScreenPoint(camera, kScreen, {0, 0, 0}), {360, 640, 10}, 1e-3f);
}

TEST(CameraTest, CullingMaskSelectsLayers) {
  host::Camera camera;
  camera.cullingMask = (1u << 3) | (1u << 31);
  EXPECT_TRUE(camera.SeesLayer(3));
  EXPECT_TRUE(camera.SeesLayer(31));
  EXPECT_FALSE(camera.SeesLayer(0));
  // The mask has bits 0 to 31. Shifting a 32-bit value by 32 or by -1 is undefined in C++, so such
  // layers have to be refused before the shift.
  EXPECT_FALSE(camera.SeesLayer(32));
  EXPECT_FALSE(camera.SeesLayer(-1));
}

}  // namespace
