#include "engine/render/line_geometry.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace host {
namespace {

constexpr float kSamePoint = 1e-6f;  // world units: closer points are one point

// A unit vector across the line at a point, lying in the plane that faces the
// camera. When the camera looks straight down the line any perpendicular does.
glm::vec3 SideOf(glm::vec3 tangent, glm::vec3 toCamera) {
  glm::vec3 side = glm::cross(tangent, toCamera);
  if (glm::dot(side, side) < 1e-12f) side = glm::cross(tangent, glm::vec3(0.0f, 1.0f, 0.0f));
  if (glm::dot(side, side) < 1e-12f) side = glm::cross(tangent, glm::vec3(1.0f, 0.0f, 0.0f));
  return glm::normalize(side);
}

}  // namespace

void BuildLineMesh(const std::vector<glm::vec3>& points, const LineStyle& style, glm::vec3 cameraPosition,
                   Mesh& out) {
  std::vector<float> params(points.size(), 0.0f);
  float total = 0.0f;
  for (std::size_t i = 1; i < points.size(); ++i) {
    total += glm::distance(points[i - 1], points[i]);
    params[i] = total;
  }
  if (total > 0.0f) {
    for (float& p : params) p /= total;
  }
  BuildLineMesh(points, params, style, cameraPosition, out);
}

void BuildLineMesh(const std::vector<glm::vec3>& points, const std::vector<float>& params,
                   const LineStyle& style, glm::vec3 cameraPosition, Mesh& out) {
  out.Clear();
  if (params.size() != points.size()) return;
  // Drop repeated points: they have no direction and would pinch the strip.
  std::vector<std::size_t> kept;
  kept.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (kept.empty() || glm::distance(points[kept.back()], points[i]) > kSamePoint) kept.push_back(i);
  }
  if (kept.size() < 2) return;
  const std::size_t n = kept.size();
  for (std::size_t k = 0; k < n; ++k) {
    const glm::vec3 p = points[kept[k]];
    const glm::vec3 prev = points[kept[k == 0 ? 0 : k - 1]];
    const glm::vec3 next = points[kept[k + 1 < n ? k + 1 : k]];
    const glm::vec3 tangent = glm::normalize(next - prev);
    glm::vec3 toCamera = cameraPosition - p;
    toCamera = glm::dot(toCamera, toCamera) > 1e-12f ? glm::normalize(toCamera) : glm::vec3(0, 0, 1);
    const float param = params[kept[k]];
    const glm::vec3 side = SideOf(tangent, toCamera) * (0.5f * style.width.Evaluate(param));
    const glm::vec4 color = style.color.Evaluate(param);
    out.positions.push_back(p - side);
    out.positions.push_back(p + side);
    out.normals.insert(out.normals.end(), {toCamera, toCamera});
    out.uvs.push_back({param, 0.0f});
    out.uvs.push_back({param, 1.0f});
    out.colors.insert(out.colors.end(), {color, color});
  }
  for (std::uint32_t k = 0; k + 1 < n; ++k) {
    const std::uint32_t a = 2 * k;  // left of this point; a + 1 its right, a + 2, a + 3 the next point's
    out.indices.insert(out.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
}

}  // namespace host
