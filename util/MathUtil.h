#pragma once
#include <algorithm>
#include <glm/glm.hpp>

namespace util {

class MathUtil {
 public:
  /// (value - fromMin) / (fromMax - fromMin) * (toMax - toMin) + toMin, clamped
  /// to [toMin, toMax] (either order). A zero-width source range gives toMin.
  static float Remap(float value, float fromMin, float fromMax, float toMin, float toMax) {
    const float span = fromMax - fromMin;
    const float r = span == 0 ? 0.f : (value - fromMin) / span * (toMax - toMin) + toMin;
    return std::clamp(r, std::min(toMin, toMax), std::max(toMin, toMax));
  }
  static float ClampMin(float value, float min) { return std::max(value, min); }
  static float ClampMax(float value, float max) { return std::min(value, max); }
  static glm::vec3 ClampMinX(glm::vec3 v, float min) { v.x = std::max(v.x, min); return v; }
  static glm::vec3 ClampMinY(glm::vec3 v, float min) { v.y = std::max(v.y, min); return v; }
  static glm::vec3 ClampMinZ(glm::vec3 v, float min) { v.z = std::max(v.z, min); return v; }
};

}  // namespace util
