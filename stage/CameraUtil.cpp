/*
 * Works out where a camera must stand to frame a set of points, and how large its view is at a
 * given point. Points are moved into view space, where depth grows forward, solved there and moved
 * back to world space. The camera's rotation is kept; only a position is returned.
 */
#include "stage/CameraUtil.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/log.h"

namespace drawfight {
namespace {

// Local coordinates with the third one measured forward (along the view).
glm::vec3 ToViewSpace(const host::Camera& camera, const glm::vec3& world) {
  // The camera looks along its negative z axis, so flipping z makes depth positive in front of it.
  // FromViewSpace undoes this.
  glm::vec3 local = glm::inverse(camera.rotation) * (world - camera.position);
  local.z = -local.z;
  return local;
}

glm::vec3 FromViewSpace(const host::Camera& camera, glm::vec3 view) {
  view.z = -view.z;
  return camera.position + camera.rotation * view;
}

}  // namespace

glm::vec3 CameraUtil::GetFocusPosition(const host::Camera& camera, float aspect, std::span<const glm::vec3> points) {
  // Half the view's height at distance 1: a 90 degree field of view gives t = 1, with edges at -1
  // and 1.
  const float t = std::tan(glm::radians(camera.fieldOfView) / 2);
  return GetFocusPosition(camera, points, -t * aspect, -t, t * aspect, t);
}

glm::vec3 CameraUtil::GetFocusPosition(const host::Camera& camera, std::span<const glm::vec3> points, float x0,
                                       float y0, float x1, float y1) {
  if (points.empty()) {
    host::Log::Error("[CameraUtil.GetFocusPosition] no points to frame");
    return camera.position;
  }
  float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
  for (const glm::vec3& world : points) {
    // Slides each point along the slope of a view edge to depth 0; the extremes are the points
    // that touch the edges first. x0 must be below x1 and y0 below y1, since their differences are
    // divisors below.
    const glm::vec3 p = ToViewSpace(camera, world);
    minY = std::min(minY, p.y - p.z * y0);
    maxY = std::max(maxY, p.y - p.z * y1);
    minX = std::min(minX, p.x - p.z * x0);
    maxX = std::max(maxX, p.x - p.z * x1);
  }
  const float depthY = (maxY - minY) / (y0 - y1);
  const float depthX = (maxX - minX) / (x0 - x1);
  // The smaller depth is the one farther back, so both axes fit. For points at y = -1 and 1, depth
  // 0 and edges -1 and 1, depthY is 2 / -2 = -1 and the y position is -1 + 1 = 0.
  const glm::vec3 local(minX + depthX * x0, minY + depthY * y0, std::min(depthY, depthX));
  return FromViewSpace(camera, local);
}

glm::vec2 CameraUtil::CalcFrustum(const host::Camera& camera, float aspect, const glm::vec3& point) {
  const glm::vec3 forward = camera.Forward();
  // Projects the offset onto the view direction, so a sideways shift of the point does not change
  // the size. At depth 5 with 90 degrees and aspect 2 the result is 20 by 10.
  const glm::vec3 d = forward * (glm::dot(point - camera.position, forward) / glm::dot(forward, forward));
  const float depth = glm::length(d);
  const float height = 2 * depth * std::tan(glm::radians(camera.fieldOfView) / 2);
  return {height * aspect, height};
}

}  // namespace drawfight
