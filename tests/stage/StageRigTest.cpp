// The stage rig on real level templates: set-up of lights, fog and records,
// the framing of the fight at every phone shape, camera switches to the next
// opponent and to the clear camera, the grounds the stroke capture casts at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "fighters/FighterComponents.h"
#include "frame/Level.h"
#include "records/Data.h"
#include "engine/render/render_settings.h"
#include "engine/render/scene_render.h"
#include "engine/render/screen.h"
#include "stage/CameraManager.h"
#include "stage/StagePreview.h"
#include "stage/StageRig.h"
#include "stage/StageSetup.h"
#include "tests/support/DataFolderScope.h"
#include "tests/support/SteppingFixture.h"
#include "util/ResourcesUtil.h"

namespace {

using drawfight::StageRig;
using drawfight::StagePreview;

class StageRigTest : public testing_support::SteppingFixture {
 protected:
  StageRigTest() {
    host::RegisterRenderComponents(Host().registry);
    drawfight::RegisterFrameComponents(Host().registry);
    drawfight::RegisterFighterComponents(Host().registry);
    drawfight::RegisterStageComponents(Host().registry);
    SetFrameSeconds(1.0 / 60.0);
    cameras = &drawfight::CameraManager::EnsureBootCamera(Scene());
    data.game.camera = cameras;
  }

  // Loads a level, dresses its fighters, starts the rig and frames them.
  StageRig& Start(const char* name) {
    level = util::ResourcesUtil::Instantiate(name, nullptr);
    level->SetActive(true);
    const auto* component = level->GetComponent<drawfight::Level>();
    preview = StagePreview::Dress(*level, static_cast<int>(component->enemies.size()));
    rig = std::make_unique<StageRig>(*level, cameras);
    rig->StartLevel(data);
    rig->Camera()->FrameFighters(preview.playerBones, preview.enemyBones);
    return *rig;
  }
  bool OnScreen(const glm::vec3& world) const {
    const glm::vec2 p = rig->WorldToScreen(world);
    const glm::vec2 size = host::Screen::Current().size;
    return p.x >= 0 && p.y >= 0 && p.x <= size.x && p.y <= size.y;
  }

  testing_support::DataFolderScope folder;
  drawfight::Data data{[](std::string_view) { return true; }};
  drawfight::CameraManager* cameras = nullptr;
  host::SceneObject* level = nullptr;
  StagePreview preview;
  std::unique_ptr<StageRig> rig;
};

TEST_F(StageRigTest, StartSetsShadowsFogAndTheLevelsRecords) {
  StageRig& r = Start("Levels/Level_01");
  EXPECT_EQ(data.level.camera.Get(), r.Camera());
  EXPECT_EQ(data.level.stage.Get(), r.Stage());
  for (const auto& light : r.Camera()->lights) EXPECT_FLOAT_EQ(light->shadowStrength, drawfight::LevelCamera::kShadowStrength);
  const host::RenderSettings* settings = host::RenderSettings::Active();
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->fog);
  EXPECT_EQ(settings->fogColor, r.Stage()->fogColor);
}

TEST_F(StageRigTest, TheFightStaysInViewOnEveryPhoneShape) {
  struct Shape {
    glm::ivec2 size;
  };
  for (const Shape s : {Shape{{720, 1280}}, Shape{{1080, 2340}}, Shape{{1536, 2048}}}) {
    host::Screen::Of(Host()).size = s.size;
    Start("Levels/Level_03");
    StepFrames(90);
    for (host::SceneObject* bone : preview.playerBones) EXPECT_TRUE(OnScreen(bone->Position())) << bone->Name();
    for (host::SceneObject* bone : preview.enemyBones[0]) EXPECT_TRUE(OnScreen(bone->Position())) << bone->Name();
    Scene().DestroyImmediate(*level);
  }
}

// How far (pixels) a framed bone's sphere stays inside the screen; negative
// when part of it is outside.
float PixelsInside(const StageRig& rig, const host::Camera& view, const glm::vec3& bone) {
  const glm::vec2 size = host::Screen::Current().size;
  const glm::vec2 p = rig.WorldToScreen(bone);
  const glm::vec3 right = view.rotation * glm::vec3(1, 0, 0);
  const float radius = glm::length(rig.WorldToScreen(bone + right * drawfight::LevelCamera::kMemberRadius) - p);
  return std::min({p.x - radius, size.x - p.x - radius, p.y - radius, size.y - p.y - radius});
}

// The fighters clinch (the camera comes in close), then the player jumps
// back and the opponent is knocked away as fast as the skills move them:
// the camera lags behind, but never so far that a fighter leaves the screen.
TEST_F(StageRigTest, TheFightersStayOnScreenWhenTheyDartApartFromAClinch) {
  for (const glm::ivec2 size : {glm::ivec2(720, 1280), glm::ivec2(720, 1560), glm::ivec2(960, 1280)}) {
    SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
    host::Screen::Of(Host()).size = size;
    Start("Levels/Level_02");
    host::SceneObject* player = preview.figures[0];
    host::SceneObject* enemy = preview.figures[1];
    const glm::vec3 clinch = enemy->Position() - glm::vec3(0.9f, 0, 0);
    player->SetPosition(clinch);
    StepFrames(180);
    float worst = 1e9f;
    // Half a second of the move (a back jump of 4 units, 1.5 high; a
    // knock-back of 3), then half a second standing.
    for (int frame = 0; frame < 60; ++frame) {
      const float t = std::min(static_cast<float>(frame + 1) / 60.0f, 0.5f);
      player->SetPosition(clinch + glm::vec3(-8.0f * t, 1.5f * std::sin(6.28f * t), 0));
      enemy->SetPosition(clinch + glm::vec3(0.9f + 6.0f * t, 0, 0));
      StepFrames(1);
      const host::Camera view = cameras->Description();
      for (const auto* bones : {&preview.playerBones, &preview.enemyBones[0]})
        for (host::SceneObject* bone : *bones) worst = std::min(worst, PixelsInside(*rig, view, bone->Position()));
    }
    EXPECT_GE(worst, 0.0f) << "a fighter left the screen";
    Scene().DestroyImmediate(*level);
  }
}

TEST_F(StageRigTest, TheNextOpponentsCameraAndThenTheClearCameraTakeOver) {
  StageRig& r = Start("Levels/Level_07");  // two opponents
  ASSERT_EQ(r.Camera()->virtualCameras.size(), 3u);
  EXPECT_EQ(r.Camera()->targetGroups[0]->members.size(), 12u);
  EXPECT_EQ(r.Camera()->targetGroups[2]->members.size(), 6u) << "the clear camera frames the player";
  StepFrames(30);
  EXPECT_EQ(cameras->brain->ActiveVirtualCamera(), r.Camera()->virtualCameras[0].Get());
  r.ActivateOpponentCamera(1);
  StepFrames(1);
  EXPECT_EQ(cameras->brain->ActiveVirtualCamera(), r.Camera()->virtualCameras[1].Get());
  EXPECT_TRUE(cameras->brain->IsBlending());
  EXPECT_TRUE(r.ActivateClearCamera());
  StepFrames(1);
  EXPECT_EQ(cameras->brain->ActiveVirtualCamera(), r.Camera()->ClearCamera());
  r.Deactivate();
  EXPECT_FALSE(r.Stage()->Object().ActiveSelf());
}

TEST_F(StageRigTest, GroundsAnswerUnderTheStageAndNotPastItsEdge) {
  StageRig& r = Start("Levels/Level_04");  // the station: platform, track bed, far platform
  const std::vector<drawfight::StrokeCapture::GroundRay> grounds = r.Grounds();
  ASSERT_EQ(grounds.size(), 3u);
  auto highest = [&](float x) {
    std::optional<float> best;
    for (const auto& ray : grounds) {
      std::optional<float> y = ray({x, 1000.f, 0});
      if (y && (!best || *y > *best)) best = y;
    }
    return best;
  };
  ASSERT_TRUE(highest(-2.5f).has_value());
  EXPECT_NEAR(*highest(-2.5f), 0.f, 1e-4f) << "the platform's top";
  ASSERT_TRUE(highest(6.5f).has_value());
  EXPECT_LT(*highest(6.5f), -0.5f) << "the track bed lies lower";
  EXPECT_FALSE(highest(40.f).has_value());
}

}  // namespace
