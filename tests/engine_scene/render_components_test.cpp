// Render components as templates and code use them: materials shared or
// owned, inline overrides, run-time meshes, particles and trails on game time.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/instantiate.h"
#include "platform/log.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/scene_render.h"
#include "tests/support/SteppingFixture.h"

namespace {

using host::MeshRenderer;
using host::SceneObject;

class RenderComponentsTest : public ::testing::Test {
 protected:
  // Members are destroyed in reverse order: the loop goes before the context it was built on, and
  // the asset folder goes last. Keep this order when adding members.
  testing_support::TempDir assets;
  std::unique_ptr<host::ScopedHostContext> context;
  std::unique_ptr<host::FrameLoop> loop;

  void SetUp() override {
    host::HostContext::Options options;
    options.assetsRoot = assets.Path();
    context = std::make_unique<host::ScopedHostContext>(options);
    // Registration has to come before any FromJson call, because the templates name their
    // components by type.
    host::RegisterRenderComponents((*context)->registry);
    loop = std::make_unique<host::FrameLoop>(context->Get());
  }
  void Write(const std::string& path, const std::string& text) {
    auto file = assets.Path() / path;
    // An ofstream does not create missing folders, so the parent directory is made first.
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the text is flushed to the file
    // before a template can ask for it.
    std::ofstream(file) << text;
  }
  SceneObject* FromJson(const std::string& json) {
    return host::InstantiateJson((*context)->Templates(), host::Json::parse(json), "test", nullptr);
  }
};

TEST_F(RenderComponentsTest, RenderersOfOneMaterialShareItUntilOneTakesAnInstance) {
  Write("Materials/Red.json", R"({"color":[1,0,0,1],"emission":[0.1,0,0],"texture":"Sprites/Dot",
                                   "textureScale":[2,3],"lit":false})");
  SceneObject* a = FromJson(R"({"components":[{"type":"MeshRenderer","mesh":"Sphere","material":"Materials/Red"}]})");
  SceneObject* b = FromJson(R"({"components":[{"type":"MeshRenderer","mesh":"Box","material":"Materials/Red"}]})");
  auto* ra = a->GetComponent<MeshRenderer>();
  auto* rb = b->GetComponent<MeshRenderer>();
  // Comparing pointers, not values, is what proves sharing: two equal copies would pass a
  // comparison of colours.
  ASSERT_EQ(ra->SharedMaterial(), rb->SharedMaterial());
  const host::SceneMaterial& m = *ra->SharedMaterial();
  EXPECT_EQ(m.color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(m.texture, "Sprites/Dot");
  EXPECT_EQ(m.textureScale, glm::vec2(2, 3));
  EXPECT_FALSE(m.lit);

  // Taking the instance gives this renderer its own copy, and from then on its SharedMaterial()
  // returns that copy. That is why the pointers differ below and why the texture, which was not
  // touched, can still be read through it.
  ra->MaterialInstance().color = {0, 1, 0, 1};
  EXPECT_NE(ra->SharedMaterial(), rb->SharedMaterial());
  EXPECT_EQ(rb->SharedMaterial()->color, glm::vec4(1, 0, 0, 1)) << "an instance never changes the shared one";
  EXPECT_EQ(ra->SharedMaterial()->texture, "Sprites/Dot") << "the instance starts as a copy";
}

// Two renderers name one material, and only the second writes values of its own. Those values give
// it an instance as it is created, with colour and transparency from the template and lit from the
// material file.
TEST_F(RenderComponentsTest, InlineValuesOverrideTheMaterialOnlyWhenWritten) {
  Write("Materials/Skin.json", R"({"color":[0.9,0.7,0.6,1],"transparent":false,"lit":true})");
  SceneObject* plain = FromJson(R"({"components":[{"type":"MeshRenderer","material":"Materials/Skin"}]})");
  SceneObject* tinted = FromJson(
      R"({"components":[{"type":"MeshRenderer","material":"Materials/Skin","color":[0,0,1,0.5],"transparent":true}]})");
  auto* p = plain->GetComponent<MeshRenderer>();
  auto* t = tinted->GetComponent<MeshRenderer>();
  EXPECT_FALSE(p->HasInstance());
  EXPECT_TRUE(t->HasInstance());
  EXPECT_EQ(t->SharedMaterial()->color, glm::vec4(0, 0, 1, 0.5f));
  EXPECT_TRUE(t->SharedMaterial()->transparent);
  EXPECT_TRUE(t->SharedMaterial()->lit) << "values not written come from the material";
  // Reading the plain renderer last shows that the blue override did not leak into the material
  // they both name.
  EXPECT_EQ(p->SharedMaterial()->color, glm::vec4(0.9f, 0.7f, 0.6f, 1));
}

TEST_F(RenderComponentsTest, AMissingMaterialOrPrimitiveIsLoggedAndDrawnWhite) {
  // Only the difference from this starting value is checked, so errors logged earlier do not
  // matter. Two are expected: one for the mesh name and one for the material path.
  const auto errors = host::Log::ErrorCount();
  SceneObject* o = FromJson(R"({"components":[{"type":"MeshRenderer","mesh":"Teapot","material":"Materials/None"}]})");
  auto* r = o->GetComponent<MeshRenderer>();
  ASSERT_NE(r->SharedMaterial(), nullptr);
  EXPECT_EQ(r->SharedMaterial()->color, glm::vec4(1));
  EXPECT_EQ(host::Log::ErrorCount(), errors + 2);
}

TEST_F(RenderComponentsTest, ARunTimeMeshReplacesThePrimitiveAndCountsAVersionPerChange) {
  auto& r = (*context)->scene.CreateObject("Tube").AddComponent<MeshRenderer>();
  EXPECT_EQ(r.RuntimeMesh(), nullptr);
  // The starting version is left open; only the two steps made by the two SetMesh calls count. The
  // check comes before SetPrimitive, so the test says nothing about whether that call changes the
  // version too.
  const auto v0 = r.MeshVersion();
  r.SetMesh(host::MakeQuad({1, 1}));
  ASSERT_NE(r.RuntimeMesh(), nullptr);
  EXPECT_EQ(r.RuntimeMesh()->VertexCount(), 4u);
  r.SetMesh(host::MakeBox({1, 1, 1}));
  EXPECT_EQ(r.MeshVersion(), v0 + 2);
  r.SetPrimitive("Sphere");
  EXPECT_EQ(r.RuntimeMesh(), nullptr);
}

// Switching the object off and on stands for a trip through the pool. The particles all live
// exactly 0.5 s, so the 40 frames, at 60 to the second, outlast them by 10 and the second burst
// starts from an empty effect.
TEST_F(RenderComponentsTest, AParticleEffectBurstsEachTimeItIsTakenFromThePool) {
  SceneObject* effect = FromJson(R"({"position":[1,2,0],"components":[{"type":"ParticleSystem","burstCount":12,
      "lifetimeMin":0.5,"lifetimeMax":0.5,"gravity":[0,0,0],"speedMin":0,"speedMax":0}]})");
  auto* particles = effect->GetComponent<host::ParticleSystem>();
  EXPECT_EQ(particles->AliveCount(), 12u);
  // With no speed and no gravity the particles stay where they were born, so the first one must
  // sit exactly at the object's position.
  EXPECT_EQ(particles->Emitter().Particles()[0].position, glm::vec3(1, 2, 0));
  for (int i = 0; i < 40; ++i) loop->RunFrame();  // 0.67 s on the virtual clock
  EXPECT_EQ(particles->AliveCount(), 0u);
  effect->SetActive(false);
  effect->SetActive(true);
  EXPECT_EQ(particles->AliveCount(), 12u);
}

TEST_F(RenderComponentsTest, ParticlesMoveOnScaledGameTime) {
  SceneObject* effect = FromJson(R"({"components":[{"type":"ParticleSystem","burstCount":5,
      "lifetimeMin":0.5,"lifetimeMax":0.5,"gravity":[0,0,0],"speedMin":1,"speedMax":1}]})");
  auto* particles = effect->GetComponent<host::ParticleSystem>();
  (*context)->time.timeScale = 0.0f;
  // Sixty frames are one second of unscaled time, twice the lifetime of these particles. If they
  // aged on unscaled time, none of the five would be left.
  for (int i = 0; i < 60; ++i) loop->RunFrame();
  EXPECT_EQ(particles->AliveCount(), 5u) << "a paused game keeps its sparks in the air";
}

// At 60 particles a second for 0.5 s the emitter makes about 30, though the loop runs for a full
// second. The lifetime of 5 s outlasts the run, so the number alive equals the number emitted.
// Emission by rate is expected here even with playOnEnable off.
TEST_F(RenderComponentsTest, RateEmissionStopsAfterItsDuration) {
  SceneObject* effect = FromJson(R"({"components":[{"type":"ParticleSystem","playOnEnable":false,"rate":60,
      "duration":0.5,"lifetimeMin":5,"lifetimeMax":5}]})");
  auto* particles = effect->GetComponent<host::ParticleSystem>();
  for (int i = 0; i < 60; ++i) loop->RunFrame();
  // The margin of one leaves room for a particle that falls on the edge of a time step.
  EXPECT_NEAR(static_cast<double>(particles->AliveCount()), 30.0, 1.0);
}

TEST_F(RenderComponentsTest, ATrailFollowsItsObjectAndForgetsWhatItDidWhileOff) {
  SceneObject* fist = FromJson(R"({"components":[{"type":"TrailRenderer","time":1.0,"minVertexDistance":0.01}]})");
  auto* trail = fist->GetComponent<host::TrailRenderer>();
  // Each step of 0.1 is well above the minimum distance of 0.01, so every frame adds a point. The
  // ten frames take about 0.17 s, less than the trail time of 1 s, so no point has expired when
  // they are counted.
  for (int i = 0; i < 10; ++i) {
    fist->SetPosition({0.1f * static_cast<float>(i), 0, 0});
    loop->RunFrame();
  }
  EXPECT_EQ(trail->Points().PointCount(), 10u);
  // No frame runs between the two calls, so the points vanish because of the switch itself and not
  // through age.
  trail->SetEnabled(false);
  trail->SetEnabled(true);
  EXPECT_EQ(trail->Points().PointCount(), 0u);
}

// Both objects stay active at first, and the one created later supplies the light and the
// settings. Once it is switched off, the light falls back to the earlier one, which was never
// disabled.
TEST_F(RenderComponentsTest, TheLightAndSettingsEnabledLastWin) {
  SceneObject* boot = FromJson(R"({"components":[{"type":"Light","intensity":0.5},
      {"type":"RenderSettings","fog":false}]})");
  SceneObject* stage = FromJson(R"({"rotation":[90,0,0],"components":[{"type":"Light","intensity":1.2},
      {"type":"RenderSettings","fog":true,"fogMode":2,"fogColor":[0,0,1,1],"fogDensity":0.05}]})");
  ASSERT_EQ(host::SceneLight::Active(), stage->GetComponent<host::SceneLight>());
  ASSERT_EQ(host::RenderSettings::Active(), stage->GetComponent<host::RenderSettings>());
  const host::Fog fog = host::RenderSettings::Active()->FogDescription();
  EXPECT_EQ(fog.mode, host::FogMode::Exponential);
  EXPECT_EQ(fog.color, glm::vec3(0, 0, 1));
  // The tolerance is needed because a rotation by 90 degrees in floats does not give exactly -1
  // and 0.
  EXPECT_NEAR(host::SceneLight::Active()->Description().direction.y, -1.0f, 1e-5f)
      << "a light turned 90 degrees about x shines down";
  stage->SetActive(false);
  EXPECT_EQ(host::SceneLight::Active(), boot->GetComponent<host::SceneLight>());
}

// The main camera is looked up among the scene's cameras without a walk of
// the tree; each change to them must show at once, within the frame.
TEST_F(RenderComponentsTest, TheMainCameraFollowsCamerasAddedDisabledAndDestroyed) {
  host::Scene& scene = (*context)->scene;
  // The depth is set after the component has been added, so the lookup must read it when Main() is
  // called and not keep an order from the time of adding.
  auto camera = [&](const char* name, float depth, const char* tag = "Untagged") {
    SceneObject& o = scene.CreateObject(name);
    o.SetTag(tag);
    auto& c = o.AddComponent<host::SceneCamera>();
    c.depth = depth;
    return &c;
  };
  EXPECT_EQ(host::SceneCamera::Main(), nullptr);
  host::SceneCamera* low = camera("Low", 0);
  host::SceneCamera* high = camera("High", 5);
  EXPECT_EQ(host::SceneCamera::Main(), high) << "untagged: the screen camera drawn last";
  // Its depth of -1 is the lowest of the three, so only the tag can make it win.
  host::SceneCamera* tagged = camera("Tagged", -1, "MainCamera");
  EXPECT_EQ(host::SceneCamera::Main(), tagged);
  tagged->SetEnabled(false);
  EXPECT_EQ(host::SceneCamera::Main(), high) << "a disabled camera is not the main one";
  tagged->SetEnabled(true);
  tagged->Object().SetActive(false);
  EXPECT_EQ(host::SceneCamera::Main(), high) << "nor one on an inactive object";
  // The tagged camera is still on an inactive object, so taking this one off the screen leaves
  // only the camera with depth 0.
  high->targetTextureSize = glm::vec2(64, 64);
  EXPECT_EQ(host::SceneCamera::Main(), low) << "a camera drawing into a texture is not the screen's";
  // With one camera inactive and another drawing into a texture, this was the last candidate, so
  // the answer must be null before the object is really deleted.
  scene.Destroy(low->Object());
  EXPECT_EQ(host::SceneCamera::Main(), nullptr) << "destroyed, though deleted only at the end of the frame";
  // Carries out the pending deletion without running a frame, so the lookup is next tested against
  // a scene from which the object is gone.
  scene.FlushDestroyed();
  tagged->Object().SetActive(true);
  EXPECT_EQ(host::SceneCamera::Main(), tagged);
  scene.DestroyImmediate(tagged->Object());
  EXPECT_EQ(host::SceneCamera::Main(), nullptr);
}

}  // namespace
