#pragma once
// The main camera as the stroke code sees it: the camera and the pixel size
// of the screen it draws to, for world ↔ screen conversions.
#include <glm/vec2.hpp>

#include "platform/camera.h"

namespace drawfight {

/// A camera and its target size. Screen points are pixels, origin bottom-left.
struct ScreenView {
  host::Camera camera;
  glm::ivec2 screenSize{720, 1280};

  /// Screen point (x, y pixels; z = distance in front of the camera) of a world position.
  glm::vec3 WorldToScreen(const glm::vec3& world) const {
    return host::WorldToScreenPoint(camera, screenSize, world);
  }
  /// The camera's ray through a screen point (pixels).
  host::Ray ScreenRay(glm::vec2 screen) const { return host::ScreenPointToRay(camera, screenSize, screen); }
};

}  // namespace drawfight
