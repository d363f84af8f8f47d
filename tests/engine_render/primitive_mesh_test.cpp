/*
 * Checks the generated solid and flat shapes, and the joining and validation of meshes. Each shape
 * is a PrimitiveCase that builds its mesh on demand, and one parameterised test runs the same
 * checks over the whole table: counts, unit normals, texture coordinates in 0..1, centred bounds
 * and winding. Separate tests cover what the table can't express, such as which way the flat
 * shapes face.
 */
#include "engine/render/primitive_mesh.h"

#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>
#include <string>

namespace {

struct PrimitiveCase {
  std::string name;
  std::function<host::Mesh()> make;
  std::size_t vertices;
  std::size_t triangles;
  glm::vec3 size;  // expected extent of the bounds
  bool convex;     // closed convex solid: every face points away from the centre
};

// GoogleTest finds this overload by argument lookup and prints the name in failures instead of the
// raw bytes.
void PrintTo(const PrimitiveCase& c, std::ostream* out) { *out << c.name; }

class PrimitiveMeshTest : public testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveMeshTest, CountsBoundsNormalsAndWinding) {
  const PrimitiveCase& c = GetParam();
  const host::Mesh mesh = c.make();
  ASSERT_TRUE(mesh.Valid());
  EXPECT_EQ(mesh.VertexCount(), c.vertices);
  EXPECT_EQ(mesh.TriangleCount(), c.triangles);
  // Asserted, not merely expected, because the loop below indexes normals and uvs by vertex
  // number.
  ASSERT_EQ(mesh.normals.size(), mesh.VertexCount());
  ASSERT_EQ(mesh.uvs.size(), mesh.VertexCount());

  // Starts inverted, so the first vertex replaces both corners.
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (std::size_t i = 0; i < mesh.VertexCount(); ++i) {
    lo = glm::min(lo, mesh.positions[i]);
    hi = glm::max(hi, mesh.positions[i]);
    EXPECT_NEAR(glm::length(mesh.normals[i]), 1.0f, 1e-4f) << "vertex " << i;
    EXPECT_GE(mesh.uvs[i].x, 0.0f);
    EXPECT_LE(mesh.uvs[i].x, 1.0f);
    EXPECT_GE(mesh.uvs[i].y, 0.0f);
    EXPECT_LE(mesh.uvs[i].y, 1.0f);
  }
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(hi[axis] - lo[axis], c.size[axis], 1e-4f) << "axis " << axis;
    // Opposite extents cancel when the shape is centred on the origin.
    EXPECT_NEAR(hi[axis] + lo[axis], 0.0f, 1e-4f) << "centred on axis " << axis;
  }

  // Counter-clockwise front faces agree with the normals, and every triangle has area.
  for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
    const glm::vec3 a = mesh.positions[mesh.indices[t]];
    const glm::vec3 b = mesh.positions[mesh.indices[t + 1]];
    const glm::vec3 d = mesh.positions[mesh.indices[t + 2]];
    const glm::vec3 face = glm::cross(b - a, d - a);
    // The length of the cross product is twice the triangle's area, so a near-zero value means
    // collapsed corners.
    ASSERT_GT(glm::length(face), 1e-8f) << "degenerate triangle " << t / 3;
    const glm::vec3 normal = mesh.normals[mesh.indices[t]];
    EXPECT_GT(glm::dot(face, normal), 0.0f) << "triangle " << t / 3;
    if (c.convex) {
      // The shape is centred on the origin, so a triangle's centroid doubles as the outward
      // direction. On a plane or quad through the origin this product is zero, which is why they
      // are marked as not convex.
      EXPECT_GT(glm::dot(face, (a + b + d) / 3.0f), 0.0f) << "inward triangle " << t / 3;
    }
  }
}

// The counts follow from the layout. Sphere: 5 * 9 = 45 vertices, two pole bands of 8 triangles
// and two middle bands of 16, so 48. Capsule: the equator row is doubled, giving 6 * 9 = 54 and 16
// + 3 * 16 = 64; when the height is below twice the radius, the sphere's counts return. Cylinder:
// 18 side vertices plus two caps of 10.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveMeshTest,
    testing::Values(
        PrimitiveCase{"Box", [] { return host::MakeBox({2, 1, 0.5f}); }, 24, 12, {2, 1, 0.5f}, true},
        // (rings + 1) * (segments + 1) vertices; the pole bands have one triangle per segment.
        PrimitiveCase{"Sphere", [] { return host::MakeSphere(0.5f, 8, 4); }, 45, 48, {1, 1, 1}, true},
        PrimitiveCase{"Capsule", [] { return host::MakeCapsule(0.25f, 2.0f, 8, 2); }, 54, 64, {0.5f, 2, 0.5f}, true},
        PrimitiveCase{"ShortCapsuleBecomesSphere", [] { return host::MakeCapsule(0.5f, 0.2f, 8, 2); }, 45, 48,
                      {1, 1, 1}, true},
        PrimitiveCase{"Cylinder", [] { return host::MakeCylinder(0.5f, 2.0f, 8); }, 38, 32, {1, 2, 1}, true},
        PrimitiveCase{"Plane", [] { return host::MakePlane({4, 2}, 2); }, 9, 8, {4, 0, 2}, false},
        PrimitiveCase{"Quad", [] { return host::MakeQuad({1, 3}); }, 4, 2, {1, 3, 0}, false}),
    [](const testing::TestParamInfo<PrimitiveCase>& info) { return info.param.name; });

TEST(PrimitiveMeshFacing, PlaneFacesUpAndQuadFacesPlusZ) {
  for (const glm::vec3& n : host::MakePlane({1, 1}).normals) EXPECT_EQ(n, glm::vec3(0, 1, 0));
  for (const glm::vec3& n : host::MakeQuad({1, 1}).normals) EXPECT_EQ(n, glm::vec3(0, 0, 1));
}

TEST(MeshAppend, ShiftsIndicesAndFillsMissingStreams) {
  host::Mesh a = host::MakeQuad({1, 1});
  a.colors.assign(a.VertexCount(), glm::vec4(1, 0, 0, 1));
  host::Mesh b;
  b.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  b.indices = {0, 1, 2};
  // The quad has 4 vertices, so the appended index 2 becomes 6. Streams that only one mesh has
  // must be padded, or their length would no longer match the vertex count.
  a.Append(b);
  EXPECT_TRUE(a.Valid());
  EXPECT_EQ(a.VertexCount(), 7u);
  EXPECT_EQ(a.indices.back(), 6u);
  EXPECT_EQ(a.colors.back(), glm::vec4(1.0f));  // defaults for the appended vertices
  EXPECT_EQ(a.normals.size(), 7u);

  host::Mesh broken;
  broken.positions = {{0, 0, 0}};
  // Index 1 points past the single vertex.
  broken.indices = {0, 0, 1};
  EXPECT_FALSE(broken.Valid());
}

}  // namespace
