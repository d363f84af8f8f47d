#pragma once
// Triangle mesh data on the CPU: what the renderer uploads. Positions in
// model space (world units), counter-clockwise triangles are front faces.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace host {

/// Parallel vertex streams plus a triangle index list. `normals`, `uvs` and
/// `colors` are either empty (the renderer uses +y, (0, 0) and white) or as
/// long as `positions`.
struct Mesh {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec4> colors;
  std::vector<std::uint32_t> indices;  ///< three per triangle

  std::size_t VertexCount() const { return positions.size(); }
  std::size_t TriangleCount() const { return indices.size() / 3; }
  /// Empties every stream but keeps the memory (dynamic meshes rebuilt each frame).
  void Clear();
  /// True when the streams agree in length and every index names a vertex.
  bool Valid() const;
  /// Appends `other`, shifting its indices. Streams missing on one side are
  /// filled with the defaults so that the result stays valid.
  void Append(const Mesh& other);
};

}  // namespace host
