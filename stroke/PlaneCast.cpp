/*
 * Solves for the ray parameter t at which the ray's point satisfies the plane equation, and
 * returns nothing rather than a non-finite point.
 */
#include "stroke/PlaneCast.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace drawfight {

std::optional<glm::vec3> PlaneCast::Intersect(const glm::vec3& origin, const glm::vec3& direction,
                                              const glm::vec3& planePoint, const glm::vec3& planeNormal) {
  const float denominator = glm::dot(direction, planeNormal);
  if (denominator == 0.f || !std::isfinite(denominator)) return std::nullopt;
  const float t = glm::dot(planePoint - origin, planeNormal) / denominator;
  const glm::vec3 p = origin + t * direction;
  // A tiny denominator passes the zero test yet can overflow t, so the finished point is tested
  // too.
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return std::nullopt;
  return p;
}

}  // namespace drawfight
