// The scene renderer turns the active scene into frame data: which objects
// are drawn, by which cameras in which order, and that uploads follow the
// scene's changes without leaking.
#include <gtest/gtest.h>

#include "engine/core/instantiate.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/scene_render.h"
#include "tests/engine_scene/FakeRenderer.h"
#include "tests/support/SteppingFixture.h"

namespace {

using host::SceneObject;

class SceneRenderTest : public testing_support::SteppingFixture {
 protected:
  // The scene renderer holds on to this fake, so it is declared first and outlives it. TearDown
  // also drops the scene renderer early, before the fixture's own members go.
  testing_support::FakeRenderer gpu;
  std::unique_ptr<host::SceneRenderer> scene;
  // One frame object serves all builds of a test, so each BuildFrame must replace the old contents
  // and not append to them.
  host::RenderFrame frame;

  void SetUp() override {
    host::RegisterRenderComponents(Host().registry);
    scene = std::make_unique<host::SceneRenderer>(Host(), gpu);
  }
  void TearDown() override { scene.reset(); }
  SceneObject* FromJson(const std::string& json) {
    return host::InstantiateJson(Host().Templates(), host::Json::parse(json), "test", nullptr);
  }
  void Build() { scene->BuildFrame(frame); }
};

// The interface camera is created first but has the higher depth, so the order in the frame must
// come from depth and not from creation. The masks are bit sets: 32 is 1 << 5, layer 5 alone, and
// -33 is its complement, every layer except 5.
TEST_F(SceneRenderTest, CamerasDrawInDepthOrderWithTheirMasksAndPlacement) {
  FromJson(R"({"name":"Ui","position":[0,0,5],"components":[{"type":"Camera","depth":10,"cullingMask":32,
      "clearFlags":1}]})");
  FromJson(R"({"name":"Main","position":[0,2,9],"components":[{"type":"Camera","depth":-1,"fieldOfView":40,
      "cullingMask":-33}]})");
  Build();
  ASSERT_EQ(frame.cameras.size(), 2u);
  EXPECT_FLOAT_EQ(frame.cameras[0].fieldOfView, 40.0f);
  EXPECT_EQ(frame.cameras[0].position, glm::vec3(0, 2, 9));
  EXPECT_FALSE(frame.cameras[0].SeesLayer(5));
  EXPECT_TRUE(frame.cameras[0].SeesLayer(0));
  EXPECT_EQ(frame.cameras[1].cullingMask, 32u);
  EXPECT_EQ(frame.cameras[1].clearFlags, host::ClearFlags::DepthOnly);
}

// Five renderers exist and two are drawn, the stage and the crate. Hidden is inactive, Inside is
// active itself but sits under it, and Off has its renderer disabled. The parent comes before its
// child in the frame, so the crate is item 1.
TEST_F(SceneRenderTest, OnlyActiveEnabledRenderersAreDrawnWithTheirObjectsLayerAndPlacement) {
  SceneObject* root = FromJson(R"({"name":"Stage","components":[{"type":"MeshRenderer","mesh":"Plane"}],
      "children":[
        {"name":"Crate","layer":6,"position":[1,0.5,0],"scale":[2,1,1],
         "components":[{"type":"MeshRenderer","mesh":"Box","castShadows":false}]},
        {"name":"Hidden","active":false,"components":[{"type":"MeshRenderer","mesh":"Box"}],
         "children":[{"name":"Inside","components":[{"type":"MeshRenderer","mesh":"Sphere"}]}]},
        {"name":"Off","components":[{"type":"MeshRenderer","mesh":"Box"}]}]})");
  root->FindPath("Off")->GetComponent<host::MeshRenderer>()->SetEnabled(false);
  Build();
  ASSERT_EQ(frame.items.size(), 2u);
  const host::DrawItem& crate = frame.items[1];
  EXPECT_EQ(crate.layer, 6);
  EXPECT_FALSE(crate.castShadows);
  // Column 3 of the model matrix is the translation. The crate has no rotation, so the x scale of
  // 2 appears unchanged at [0][0].
  EXPECT_EQ(glm::vec3(crate.model[3]), glm::vec3(1, 0.5f, 0));
  EXPECT_FLOAT_EQ(crate.model[0][0], 2.0f);
  // Two triangles for each of six faces. The scale lives in the matrix, so the uploaded mesh stays
  // a unit box that others can use.
  EXPECT_EQ(gpu.meshes.at(crate.mesh.index).TriangleCount(), 12u) << "a unit box";
}

// The second build checks two things: the cached mesh is found again, and the list holds 5 items
// rather than 10.
TEST_F(SceneRenderTest, PrimitivesAreUploadedOnceForEveryRendererThatUsesThem) {
  for (int i = 0; i < 5; ++i) FromJson(R"({"components":[{"type":"MeshRenderer","mesh":"Capsule"}]})");
  Build();
  Build();
  EXPECT_EQ(gpu.meshesCreated, 1);
  EXPECT_EQ(frame.items.size(), 5u);
}

TEST_F(SceneRenderTest, ARunTimeMeshIsUploadedWhenItChangesAndReleasedWithItsRenderer) {
  SceneObject& tube = Scene().CreateObject("Tube");
  auto& renderer = tube.AddComponent<host::MeshRenderer>();
  renderer.SetMesh(host::MakeQuad({1, 1}));
  Build();
  Build();
  EXPECT_EQ(gpu.meshesCreated, 1);
  EXPECT_EQ(gpu.meshUpdates, 0) << "an unchanged mesh is not sent again";
  renderer.SetMesh(host::MakeBox({1, 1, 1}));
  Build();
  // The new shape goes to the existing handle, so the number of created meshes need not grow when
  // a mesh changes.
  EXPECT_EQ(gpu.meshUpdates, 1);
  // A box has four vertices on each of its six faces, not eight shared corners, whereas the quad
  // it replaces had four in all.
  EXPECT_EQ(gpu.meshes.at(frame.items[0].mesh.index).VertexCount(), 24u);
  Scene().Destroy(tube);
  // Destroy only marks the object; the deletion happens at the end of a frame. The build that
  // follows then finds the renderer gone, and its mesh must have been released.
  StepFrames(1);
  Build();
  EXPECT_TRUE(frame.items.empty());
  EXPECT_EQ(gpu.meshesDestroyed, 1);
}

TEST_F(SceneRenderTest, MaterialsReachTheFrameWithTheirOverrides) {
  FromJson(R"({"components":[{"type":"MeshRenderer","mesh":"Sphere","color":[0,1,0,0.5],"transparent":true,
      "lit":false,"emission":[0.2,0.2,0]}]})");
  Build();
  ASSERT_EQ(frame.items.size(), 1u);
  const host::Material& m = frame.items[0].material;
  EXPECT_EQ(m.color, glm::vec4(0, 1, 0, 0.5f));
  EXPECT_TRUE(m.transparent);
  EXPECT_FALSE(m.lit);
  EXPECT_EQ(m.emission, glm::vec3(0.2f, 0.2f, 0));
}

// Building the frame creates the texture and hands it to the component, so TargetTexture() is read
// only after the first build. The second build must reuse it, and the destroyed camera must give
// it back.
TEST_F(SceneRenderTest, ACameraWithATargetSizeDrawsIntoItsOwnRenderTexture) {
  SceneObject* preview = FromJson(R"({"components":[{"type":"Camera","targetTextureSize":[256,128]}]})");
  auto* camera = preview->GetComponent<host::SceneCamera>();
  Build();
  ASSERT_TRUE(camera->TargetTexture().Valid());
  EXPECT_EQ(frame.cameras[0].target, camera->TargetTexture());
  EXPECT_EQ(gpu.TextureSize(camera->TargetTexture()), glm::ivec2(256, 128));
  Build();
  EXPECT_EQ(gpu.renderTexturesCreated, 1);
  Scene().Destroy(*preview);
  StepFrames(1);
  Build();
  EXPECT_EQ(gpu.texturesDestroyed, 1);
}

TEST_F(SceneRenderTest, LinesTrailsAndSparksBecomeBlendedStrips) {
  FromJson(R"({"components":[{"type":"Camera"}]})");
  FromJson(R"({"components":[{"type":"LineRenderer","positions":[[0,0,0],[1,0,0],[2,1,0]],"startWidth":0.2}]})");
  FromJson(R"({"components":[{"type":"ParticleSystem","burstCount":7}]})");
  SceneObject* fist = FromJson(R"({"components":[{"type":"TrailRenderer","minVertexDistance":0.01}]})");
  // A trail needs movement over several frames before it has a strip to draw; each step of 0.2 is
  // above its minimum distance.
  for (int i = 0; i < 5; ++i) {
    fist->SetPosition({0.2f * static_cast<float>(i), 1, 0});
    StepFrames(1);
  }
  Build();
  ASSERT_EQ(frame.items.size(), 3u);
  for (const host::DrawItem& item : frame.items) {
    EXPECT_TRUE(item.material.transparent);
    EXPECT_FALSE(item.material.lit);
    EXPECT_FALSE(item.castShadows);
  }
  // Items follow the order in which the objects were created: line, particles, trail. Three line
  // points give 6 vertices, and 7 particles give 14 triangles.
  EXPECT_EQ(gpu.meshes.at(frame.items[0].mesh.index).VertexCount(), 6u) << "two vertices per line point";
  EXPECT_EQ(gpu.meshes.at(frame.items[1].mesh.index).TriangleCount(), 14u) << "two triangles per spark";
}

// The first build sees an empty scene and the second the same scene with a light and settings, so
// the frame's values must be worked out anew on each build.
TEST_F(SceneRenderTest, WithoutALightTheSunIsOffAndSettingsGiveAmbientAndFog) {
  Build();
  EXPECT_FALSE(frame.light.enabled);
  FromJson(R"({"components":[{"type":"Light","shadows":false},{"type":"RenderSettings","ambient":[0.1,0.2,0.3],
      "fog":true,"fogMode":1,"fogStart":5,"fogEnd":20}]})");
  Build();
  EXPECT_TRUE(frame.light.enabled);
  EXPECT_FALSE(frame.light.shadows);
  EXPECT_EQ(frame.ambient, glm::vec3(0.1f, 0.2f, 0.3f));
  EXPECT_EQ(frame.fog.mode, host::FogMode::Linear);
  EXPECT_FLOAT_EQ(frame.fog.end, 20.0f);
}

}  // namespace
