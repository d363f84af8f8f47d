#include "engine/render/primitive_mesh.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>
#include <utility>

namespace host {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

std::uint32_t AddVertex(Mesh& mesh, glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
  mesh.positions.push_back(position);
  mesh.normals.push_back(normal);
  mesh.uvs.push_back(uv);
  return static_cast<std::uint32_t>(mesh.positions.size() - 1);
}

// Every triangle is turned so that its front face (counter-clockwise) agrees
// with its vertex normals; the builders below then need not get each winding
// right by hand.
void OrientTriangles(Mesh& mesh) {
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
    const glm::vec3 face = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
    const glm::vec3 normal = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
    if (glm::dot(face, normal) < 0.0f) std::swap(mesh.indices[t + 1], mesh.indices[t + 2]);
  }
}

void AddQuadIndices(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
}

// A surface of revolution around y: one ring per (polar angle, height
// offset); the vertex of ring r at segment s lies at the polar angle's
// direction times `radius`, lifted by the ring's offset. Normals are the
// sphere's, which is right for spheres and capsules alike.
struct Ring {
  float theta;    // 0 at +y, pi at -y
  float yOffset;
};

void AddRevolution(Mesh& mesh, const std::vector<Ring>& rings, float radius, int segments, float totalHeight) {
  const std::uint32_t base = static_cast<std::uint32_t>(mesh.positions.size());
  const int columns = segments + 1;  // the seam is doubled for its uvs
  for (const Ring& ring : rings) {
    for (int s = 0; s <= segments; ++s) {
      const float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const glm::vec3 normal{std::sin(ring.theta) * std::sin(phi), std::cos(ring.theta),
                             std::sin(ring.theta) * std::cos(phi)};
      const glm::vec3 position = normal * radius + glm::vec3(0.0f, ring.yOffset, 0.0f);
      const float v = totalHeight > 0.0f ? position.y / totalHeight + 0.5f : 0.5f;
      AddVertex(mesh, position, normal, {static_cast<float>(s) / static_cast<float>(segments), v});
    }
  }
  const int last = static_cast<int>(rings.size()) - 1;
  for (int r = 0; r < last; ++r) {
    for (int s = 0; s < segments; ++s) {
      const std::uint32_t a = base + r * columns + s;
      const std::uint32_t d = a + 1;
      const std::uint32_t b = a + columns;
      const std::uint32_t c = b + 1;
      // The rings at the poles collapse to a point: leave out the flat triangles.
      if (rings[r].theta > 0.0f) mesh.indices.insert(mesh.indices.end(), {a, b, d});
      if (rings[r + 1].theta < kPi) mesh.indices.insert(mesh.indices.end(), {d, b, c});
    }
  }
}

void AddDisc(Mesh& mesh, float radius, float y, glm::vec3 normal, int segments) {
  const std::uint32_t centre = AddVertex(mesh, {0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
  for (int s = 0; s <= segments; ++s) {
    const float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    const float x = std::sin(phi), z = std::cos(phi);
    AddVertex(mesh, {x * radius, y, z * radius}, normal, {0.5f + 0.5f * x, 0.5f + 0.5f * z});
  }
  for (int s = 0; s < segments; ++s) {
    mesh.indices.insert(mesh.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
  }
}

}  // namespace

Mesh MakeBox(glm::vec3 size) {
  Mesh mesh;
  const glm::vec3 h = size * 0.5f;
  // Each face: its normal and two in-plane axes with cross(u, v) = normal.
  const glm::vec3 faces[6][3] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  for (const auto& face : faces) {
    const glm::vec3 n = face[0], u = face[1], v = face[2];
    const std::uint32_t a = AddVertex(mesh, (n - u - v) * h, n, {0, 0});
    const std::uint32_t b = AddVertex(mesh, (n + u - v) * h, n, {1, 0});
    const std::uint32_t c = AddVertex(mesh, (n + u + v) * h, n, {1, 1});
    const std::uint32_t d = AddVertex(mesh, (n - u + v) * h, n, {0, 1});
    AddQuadIndices(mesh, a, b, c, d);
  }
  OrientTriangles(mesh);
  return mesh;
}

Mesh MakeSphere(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  std::vector<Ring> list;
  for (int r = 0; r <= rings; ++r) list.push_back({kPi * static_cast<float>(r) / static_cast<float>(rings), 0.0f});
  Mesh mesh;
  AddRevolution(mesh, list, radius, segments, 2.0f * radius);
  OrientTriangles(mesh);
  return mesh;
}

Mesh MakeCapsule(float radius, float height, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 1);
  height = std::max(height, 2.0f * radius);
  const float half = height * 0.5f - radius;  // centre of each cap
  std::vector<Ring> list;
  for (int r = 0; r <= rings; ++r) list.push_back({0.5f * kPi * static_cast<float>(r) / static_cast<float>(rings), half});
  // Without a straight part the two equator rings would coincide and leave a band of flat triangles.
  for (int r = half > 0.0f ? 0 : 1; r <= rings; ++r) {
    list.push_back({0.5f * kPi + 0.5f * kPi * static_cast<float>(r) / static_cast<float>(rings), -half});
  }
  Mesh mesh;
  AddRevolution(mesh, list, radius, segments, height);
  OrientTriangles(mesh);
  return mesh;
}

Mesh MakeCylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  const float h = height * 0.5f;
  Mesh mesh;
  const std::uint32_t base = static_cast<std::uint32_t>(mesh.positions.size());
  for (int row = 0; row < 2; ++row) {
    const float y = row == 0 ? h : -h;
    for (int s = 0; s <= segments; ++s) {
      const float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const glm::vec3 normal{std::sin(phi), 0.0f, std::cos(phi)};
      AddVertex(mesh, normal * radius + glm::vec3(0.0f, y, 0.0f), normal,
                {static_cast<float>(s) / static_cast<float>(segments), row == 0 ? 1.0f : 0.0f});
    }
  }
  const std::uint32_t columns = segments + 1;
  for (int s = 0; s < segments; ++s) {
    const std::uint32_t a = base + s;
    AddQuadIndices(mesh, a, a + columns, a + columns + 1, a + 1);
  }
  AddDisc(mesh, radius, h, {0, 1, 0}, segments);
  AddDisc(mesh, radius, -h, {0, -1, 0}, segments);
  OrientTriangles(mesh);
  return mesh;
}

Mesh MakePlane(glm::vec2 size, int subdivisions) {
  subdivisions = std::max(subdivisions, 1);
  Mesh mesh;
  const int n = subdivisions;
  for (int j = 0; j <= n; ++j) {
    for (int i = 0; i <= n; ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(n);
      const float v = static_cast<float>(j) / static_cast<float>(n);
      // v runs towards -z, so the texture reads upright from a camera looking down with +x right.
      AddVertex(mesh, {(u - 0.5f) * size.x, 0.0f, (0.5f - v) * size.y}, {0, 1, 0}, {u, v});
    }
  }
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      const std::uint32_t a = j * (n + 1) + i;
      AddQuadIndices(mesh, a, a + 1, a + n + 2, a + n + 1);
    }
  }
  OrientTriangles(mesh);
  return mesh;
}

Mesh MakeQuad(glm::vec2 size) {
  Mesh mesh;
  const glm::vec2 h = size * 0.5f;
  const glm::vec3 n{0, 0, 1};
  AddVertex(mesh, {-h.x, -h.y, 0}, n, {0, 0});
  AddVertex(mesh, {h.x, -h.y, 0}, n, {1, 0});
  AddVertex(mesh, {h.x, h.y, 0}, n, {1, 1});
  AddVertex(mesh, {-h.x, h.y, 0}, n, {0, 1});
  AddQuadIndices(mesh, 0, 1, 2, 3);
  OrientTriangles(mesh);
  return mesh;
}

}  // namespace host
