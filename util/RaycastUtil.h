#pragma once
#include <glm/glm.hpp>

namespace util {

class RaycastUtil {
 public:
  /// Where the line through origin along direction meets the plane through
  /// planePosition with normal planeUp: origin + direction * t with
  /// t = ((planePosition - origin) . planeUp) / (direction . planeUp). A line
  /// parallel to the plane gives a non-finite point; callers check.
  static glm::vec3 Plane(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& planePosition,
                         const glm::vec3& planeUp) {
    const float t = glm::dot(planePosition - origin, planeUp) / glm::dot(direction, planeUp);
    return origin + direction * t;
  }
};

}  // namespace util
