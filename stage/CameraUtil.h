#pragma once
// Measuring with a camera: where it must stand to see a set of points, and
// how large its view is at a point's depth. Cameras look along their local
// -z (host/camera.h); `aspect` is the view's width ÷ height.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <span>

#include "platform/camera.h"

namespace drawfight {

class CameraUtil {
 public:
  /// The world position from which the camera, keeping its orientation, sees
  /// every point inside its whole view. `points` are world positions and are
  /// left as they are. An empty list gives the camera's own position (logged).
  static glm::vec3 GetFocusPosition(const host::Camera& camera, float aspect, std::span<const glm::vec3> points);
  /// The same for the view window [x0, x1] × [y0, y1], given as slopes on the
  /// camera's x and y axes per unit of depth in front of it.
  static glm::vec3 GetFocusPosition(const host::Camera& camera, std::span<const glm::vec3> points, float x0,
                                    float y0, float x1, float y1);
  /// Width and height (world units) of the camera's view at the depth of `point`.
  static glm::vec2 CalcFrustum(const host::Camera& camera, float aspect, const glm::vec3& point);
};

}  // namespace drawfight
