// The tube as a scene component: rebuilt every frame from its children when
// switched on, shown by the object's renderer and solid through its collider.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/instantiate.h"
#include "engine/core/resources.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_scene.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/scene_render.h"
#include "input/StrokeComponents.h"
#include "stroke/LineGeneratorComponent.h"
#include "tests/support/SteppingFixture.h"

namespace drawfight {
namespace {

class LineGeneratorComponentTest : public testing_support::SteppingFixture {
 protected:
  LineGeneratorComponentTest() {
    host::InstallPhysics(Host());
    host::RegisterPhysicsComponents(Host().registry);
    host::RegisterRenderComponents(Host().registry);
    RegisterStrokeComponents(Host().registry);
  }

  // A tube object at x = 1 with children at local x = 0 and 4: a 2 × 2 tube
  // from world x 1 to 5.
  host::SceneObject& MakeTube(bool update) {
    const host::Json node = host::Json::parse(std::string(R"({"name": "Tube", "position": [1, 0, 0],
        "components": [{"type": "LineGenerator", "settings": {"update": )") + (update ? "true" : "false") + R"(}},
                       {"type": "MeshRenderer"}, {"type": "MeshCollider", "convex": false}],
        "children": [{"name": "A", "position": [0, 0, 0]}, {"name": "B", "position": [4, 0, 0]}]})");
    host::SceneObject* tube = host::InstantiateJson(Host().Templates(), node, "test", nullptr);
    EXPECT_NE(nullptr, tube);
    return *tube;
  }

  // Whether a ray straight down at world x meets something, and where.
  bool HitsAt(float x, float* top = nullptr) {
    host::PhysicsScene::Of(Host()).Sync();
    host::RayHit hit;
    const bool found = Host().physics->Raycast({x, 5.f, 0.f}, {0.f, -1.f, 0.f}, 10.f, ~0u, &hit);
    if (found && top) *top = hit.point.y;
    return found;
  }
};

TEST_F(LineGeneratorComponentTest, AnUpdatingTubeFollowsItsChildrenOnScreenAndInPhysics) {
  host::SceneObject& tube = MakeTube(true);
  StepFrames(1);
  const host::Mesh* mesh = tube.GetComponent<host::MeshRenderer>()->RuntimeMesh();
  ASSERT_NE(nullptr, mesh);
  ASSERT_FALSE(mesh->positions.empty());
  EXPECT_TRUE(mesh->Valid());
  // The mesh is in the object's own frame: x from 0 to 4, not 1 to 5.
  auto [lo, hi] = std::minmax_element(mesh->positions.begin(), mesh->positions.end(),
                                      [](const glm::vec3& a, const glm::vec3& b) { return a.x < b.x; });
  EXPECT_NEAR(0.f, lo->x, 1e-4f);
  EXPECT_NEAR(4.f, hi->x, 1e-4f);
  float top = 0.f;
  ASSERT_TRUE(HitsAt(3.f, &top));
  EXPECT_NEAR(1.f, top, 1e-3f);
  EXPECT_FALSE(HitsAt(6.f));

  // The next frame follows a moved child: the tube now ends at world x 3.
  tube.FindPath("B")->SetLocalPosition({2.f, 0.f, 0.f});
  StepFrames(1);
  EXPECT_TRUE(HitsAt(2.f));
  EXPECT_FALSE(HitsAt(4.f));

  // With one child left there is no tube: an empty mesh and nothing solid.
  Scene().Destroy(*tube.FindPath("B"));
  StepFrames(2);
  EXPECT_TRUE(tube.GetComponent<host::MeshRenderer>()->RuntimeMesh()->positions.empty());
  EXPECT_FALSE(HitsAt(2.f));
}

TEST_F(LineGeneratorComponentTest, WithoutUpdateNothingIsBuiltUntilAsked) {
  host::SceneObject& tube = MakeTube(false);
  StepFrames(2);
  EXPECT_EQ(nullptr, tube.GetComponent<host::MeshRenderer>()->RuntimeMesh());
  EXPECT_FALSE(HitsAt(3.f)) << "the collider has no triangles yet: it waits, without an error";
  tube.GetComponent<LineGeneratorComponent>()->Generate();
  EXPECT_NE(nullptr, tube.GetComponent<host::MeshRenderer>()->RuntimeMesh());
  EXPECT_TRUE(HitsAt(3.f));
}

}  // namespace
}  // namespace drawfight
