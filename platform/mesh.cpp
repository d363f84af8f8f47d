/*
 * Checks and joins meshes whose optional streams are either empty or as long as the positions.
 */
#include "platform/mesh.h"

namespace host {

void Mesh::Clear() {
  positions.clear();
  normals.clear();
  uvs.clear();
  colors.clear();
  indices.clear();
}

bool Mesh::Valid() const {
  const std::size_t n = positions.size();
  if (!normals.empty() && normals.size() != n) return false;
  if (!uvs.empty() && uvs.size() != n) return false;
  if (!colors.empty() && colors.size() != n) return false;
  if (indices.size() % 3 != 0) return false;
  for (std::uint32_t i : indices) {
    if (i >= n) return false;
  }
  return true;
}

void Mesh::Append(const Mesh& other) {
  const std::size_t base = positions.size();
  const std::size_t added = other.positions.size();
  // A stream present on either side must cover every vertex of the result.
  auto merge = [&](auto& mine, const auto& theirs, auto fallback) {
    if (mine.empty() && theirs.empty()) return;
    // Back-fills the vertices already here: 3 without colours plus 2 with them gives 3 white
    // entries followed by the 2 copied ones.
    if (mine.empty()) mine.assign(base, fallback);
    if (theirs.empty()) {
      mine.insert(mine.end(), added, fallback);
    } else {
      mine.insert(mine.end(), theirs.begin(), theirs.end());
    }
  };
  // The fallbacks equal what the renderer assumes for an empty stream, so filling one in does not
  // change how the mesh looks.
  merge(normals, other.normals, glm::vec3(0.0f, 1.0f, 0.0f));
  merge(uvs, other.uvs, glm::vec2(0.0f));
  merge(colors, other.colors, glm::vec4(1.0f));
  positions.insert(positions.end(), other.positions.begin(), other.positions.end());
  indices.reserve(indices.size() + other.indices.size());
  // Indices move past the vertices that were here first: with 4 of them, index 2 becomes 6.
  for (std::uint32_t i : other.indices) indices.push_back(static_cast<std::uint32_t>(base + i));
}

}  // namespace host
