#pragma once
// Where a world point shows on the screen overlay: the level's main camera
// projects it (screen pixels, origin bottom-left).
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace drawfight {

struct Data;

/// The screen point of `world` seen by the level's main camera; (0, 0) when
/// no level is running.
glm::vec2 ScreenOverlayPoint(const Data& data, const glm::vec3& world);

}  // namespace drawfight
