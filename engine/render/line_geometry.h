#pragma once
// Polylines drawn as flat strips that always face the camera (stroke lines,
// trails). The geometry is built on the CPU into a Mesh that the caller
// uploads as a dynamic mesh each frame.
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/curve.h"
#include "engine/core/gradient.h"
#include "platform/mesh.h"

namespace host {

/// How a line looks along its length; the parameter runs 0 at the first point
/// to 1 at the last, by arc length.
struct LineStyle {
  Curve width = Curve::Constant(0.1f);  ///< full width, world units
  Gradient color;                       ///< vertex colour (multiplied by the material)
};

/// Builds a camera-facing strip through `points` into `out` (cleared first):
/// two vertices per point, uv.x = the length parameter, uv.y 0 on the left
/// edge and 1 on the right; normals point towards the camera. Repeated points
/// are skipped; fewer than two distinct points give an empty mesh.
void BuildLineMesh(const std::vector<glm::vec3>& points, const LineStyle& style,
                   glm::vec3 cameraPosition, Mesh& out);

/// The same with an explicit parameter per point (0..1) instead of arc
/// length; `params` must be as long as `points`. Trails use it for age.
void BuildLineMesh(const std::vector<glm::vec3>& points, const std::vector<float>& params,
                   const LineStyle& style, glm::vec3 cameraPosition, Mesh& out);

}  // namespace host
