#pragma once
// Where a ray meets a plane: used to put the finger on the fighting plane and
// to carry tube rings onto their cutting planes.
#include <glm/vec3.hpp>
#include <optional>

namespace drawfight {

/// Ray–plane intersection of glm vectors.
struct PlaneCast {
  /// The point origin + t × direction on the plane through planePoint with
  /// normal planeNormal, t = ((planePoint − origin) · n) / (direction · n).
  /// Points behind the origin (t < 0) are returned too. None when the ray is
  /// parallel to the plane or the result is not finite (NaN or huge input).
  static std::optional<glm::vec3> Intersect(const glm::vec3& origin, const glm::vec3& direction,
                                            const glm::vec3& planePoint, const glm::vec3& planeNormal);
};

}  // namespace drawfight
