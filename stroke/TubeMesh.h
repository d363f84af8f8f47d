#pragma once
// A triangle mesh as plain data, ready to be handed to the renderer or to a
// mesh collider.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace drawfight {

/// Positions, normals and texture coordinates per vertex; three indices per triangle.
struct TubeMesh {
  std::vector<glm::vec3> positions;  ///< world units
  std::vector<glm::vec3> normals;    ///< unit length, or zero for a vertex of only degenerate triangles
  std::vector<glm::vec2> uvs;        ///< u around the ring (0–1), v along the path in world units
  std::vector<std::uint32_t> indices;

  void Clear() {
    positions.clear();
    normals.clear();
    uvs.clear();
    indices.clear();
  }
};

}  // namespace drawfight
