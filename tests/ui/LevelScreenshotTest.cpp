// Real pictures of the first level of every stage, offscreen, at three phone
// shapes: the player's blue and the opponent's red show inside the frame
// (compared with the same view without the fighters), and the HUD's level
// number is drawn. Skips without an offscreen GLES 3.0 context. With
// DRAWFIGHT_SHOTS=DIR every picture is also written there to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "frame/Level.h"
#include "engine/core/frame_loop.h"
#include "platform/gl/gl_renderer.h"
#include "engine/render/screen.h"
#include "platform/sdl/sdl_window.h"
#include "engine/ui/ui.h"
#include "stage/CameraManager.h"
#include "stage/StagePreview.h"
#include "stage/StageRig.h"
#include "tests/support/DataFolderScope.h"
#include "tests/support/RunningMainManager.h"
#include "tests/ui/UiFixture.h"
#include "util/ResourcesUtil.h"

namespace {

using drawfight::StagePreview;

// Renders a dressed level into an offscreen window and judges the picture by counting coloured
// pixels. Each Shot is one run: SetUp builds window, renderer and UI, the test starts the level
// and steps it, and Picture reads the frame back. A second picture with the figures switched off
// is the baseline that Count subtracts, so red or blue scenery is not taken for a fighter. The
// window has to come first, because the renderer needs its GL context.
struct Shot {
  int level;         // the first level of each stage
  glm::ivec2 size;   // pixels: 9:16, 9:19.5, 3:4
};

// gtest wants unique names made of letters, digits and underscores; level 1 at 360 by 640 becomes
// Level1_360x640.
std::string Name(const testing::TestParamInfo<Shot>& info) {
  return "Level" + std::to_string(info.param.level) + "_" + std::to_string(info.param.size.x) + "x" +
         std::to_string(info.param.size.y);
}

// Pixels of the suits' colours, lit or in shade: strongly blue, strongly red.
bool PlayerBlue(const std::uint8_t* p) { return p[2] > 120 && p[2] > p[0] + 70 && p[2] > p[1] + 35; }
// Comparing channels with each other keeps pale colours out: (180, 60, 60) counts as red, while
// (220, 200, 190) fails because 220 is not above 200 + 80.
bool EnemyRed(const std::uint8_t* p) { return p[0] > 120 && p[0] > p[1] + 80 && p[0] > p[2] + 70; }

// The edge counts are part of the totals: an edge pixel raises both.
struct Census {
  int blue = 0, red = 0;
  int blueOnEdge = 0, redOnEdge = 0;
};

// A pixel counts if it has the colour here and does not have it at the same place in the baseline.
// With a null baseline every matching pixel counts. Both images must have the same size, since one
// pair of coordinates reads both.
Census Count(const host::Image& image, const host::Image* without) {
  Census c;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = image.Pixel(x, y);
      const std::uint8_t* q = without ? without->Pixel(x, y) : nullptr;
      // The edge is a border two pixels wide.
      const bool edge = x < 2 || y < 2 || x >= image.width - 2 || y >= image.height - 2;
      if (PlayerBlue(p) && !(q && PlayerBlue(q))) {
        ++c.blue;
        c.blueOnEdge += edge;
      }
      if (EnemyRed(p) && !(q && EnemyRed(q))) {
        ++c.red;
        c.redOnEdge += edge;
      }
    }
  }
  return c;
}

class LevelScreenshot : public testing::TestWithParam<Shot> {
 protected:
  void SetUp() override {
    window_ = host::sdl::SdlWindow::Create({host::sdl::DisplayMode::Offscreen, "test", GetParam().size, false});
    // Skipping leaves SetUp and the test body does not run, but TearDown still does, so TearDown
    // may rely only on context_.
    if (!window_ || !window_->HasGlContext()) GTEST_SKIP() << "no offscreen GLES 3.0 context on this machine";
    host::HostContext& c = context_.Get();
    renderer_ = host::gl::CreateGlRenderer(window_->DrawableSize());
    ASSERT_TRUE(renderer_);
    c.renderer = renderer_.get();
    host::Screen::Of(c).size = renderer_->ScreenSize();
    scene_ = std::make_unique<host::SceneRenderer>(c, *renderer_);
    ui_ = std::make_unique<host::UiRenderer>(c, *scene_);
    // The pass keeps a plain pointer to the UI renderer, so no scene may be rendered once ui_ is
    // gone.
    scene_->overlayPasses.push_back([ui = ui_.get()](host::RenderFrame& frame) { ui->AppendOverlay(frame); });
    // The component types are registered before the test instantiates its level prefab.
    host::RegisterRenderComponents(c.registry);
    host::RegisterUiComponents(c.registry);
    drawfight::RegisterFrameComponents(c.registry);
    drawfight::RegisterFighterComponents(c.registry);
    drawfight::RegisterStageComponents(c.registry);
    drawfight::RegisterUiGameComponents(c.registry);
  }
  // The scene is emptied while renderer and window still exist. The pointer is then cleared
  // because renderer_ is destroyed before context_, which would otherwise keep a dangling address.
  void TearDown() override {
    context_->scene.Clear();
    context_->renderer = nullptr;
  }

  host::Image Picture() {
    scene_->RenderScene();
    return renderer_->ReadPixels();
  }

  // Members are destroyed from the bottom up: the renderers go before the window that owns their
  // GL context, and the host context goes last.
  host::ScopedHostContext context_;
  testing_support::DataFolderScope folder_;
  std::unique_ptr<host::sdl::SdlWindow> window_;
  std::unique_ptr<host::Renderer> renderer_;
  std::unique_ptr<host::SceneRenderer> scene_;
  std::unique_ptr<host::UiRenderer> ui_;
};

TEST_P(LevelScreenshot, BothFightersAreInTheFrameAndTheLevelNumberIsDrawn) {
  host::HostContext& c = context_.Get();
  // The interface reaches the run's services through the running main
  // manager; its boot goes no further, the test drives its own level.
  drawfight::MainManager& main = testing_support::StartRunningMainManager(c.scene);
  main.SetEnabled(false);
  drawfight::Data& data = *main.data();
  drawfight::CameraManager& cameras = drawfight::CameraManager::EnsureBootCamera(c.scene);
  data.game.camera = &cameras;
  data.user.level = GetParam().level;
  char name[16];
  // Level numbers are padded to two digits, so level 3 loads Levels/Level_03.
  std::snprintf(name, sizeof name, "Levels/Level_%02d", GetParam().level);
  host::SceneObject* object = util::ResourcesUtil::Instantiate(name, nullptr);
  ASSERT_NE(object, nullptr);
  object->SetActive(true);
  drawfight::Level* level = object->GetComponent<drawfight::Level>();
  data.level.root = level;
  data.level.tutorial = false;
  const StagePreview preview = StagePreview::Dress(*object, static_cast<int>(level->enemies.size()));
  auto rig = std::make_unique<drawfight::StageRig>(*object, &cameras);
  auto hud = std::make_unique<drawfight::LevelUiHud>(data, *object);
  // Plain pointers are taken here because the unique_ptrs are empty after the moves into SetParts;
  // from then on the level owns both parts.
  drawfight::StageRig* stageRig = rig.get();
  drawfight::LevelUiHud* levelHud = hud.get();
  level->SetParts(std::move(hud), std::move(rig));
  stageRig->StartLevel(data);
  levelHud->StartLevel(data);
  stageRig->Camera()->FrameFighters(preview.playerBones, preview.enemyBones);

  host::FrameLoop loop(c);
  for (int i = 0; i < 60; ++i) loop.RunFrame();
  const host::Image with = Picture();
  if (const char* dir = std::getenv("DRAWFIGHT_SHOTS")) host::SavePng(std::string(dir) + "/" + std::to_string(GetParam().level) + "_" + std::to_string(GetParam().size.y) + "_" + std::to_string(GetParam().size.x) + ".png", with);
  // No frame runs between the two pictures, so nothing but the figures differs between them.
  for (host::SceneObject* figure : preview.figures) figure->SetActive(false);
  const host::Image without = Picture();

  const Census census = Count(with, &without);
  // At 360 by 640 this is 230400 / 2000, that is 115 pixels after integer division.
  const int enough = with.width * with.height / 2000;  // a fighter covers far more than 0.05 %
  EXPECT_GT(census.blue, enough) << "the player's blue is missing";
  EXPECT_GT(census.red, enough) << "the opponent's red is missing";
  EXPECT_EQ(census.blueOnEdge, 0) << "the player touches the edge of the frame";
  EXPECT_EQ(census.redOnEdge, 0) << "the opponent touches the edge of the frame";

  // White glyphs inside the level number's rectangle.
  drawfight::LevelUi* ui = levelHud->Ui();
  ASSERT_TRUE(ui && ui->levelNumber && ui->levelNumber->_text);
  const glm::vec4 r = ui->levelNumber->_text->Object().GetComponent<host::RectTransform>()->ScreenRect();
  int white = 0;
  // The rectangle holds x, y, width and height, so r.w and r.z are extents and not corners.
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.w); ++y) {
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.z); ++x) {
      // Parts of the rectangle outside the picture are passed over, so Pixel is not asked for a
      // place that does not exist.
      if (x < 0 || y < 0 || x >= with.width || y >= with.height) continue;
      // The rectangle's y grows upward while image rows count from the top: at height 640, y 600
      // reads row 39.
      const std::uint8_t* p = with.Pixel(x, with.height - 1 - y);
      white += p[0] > 230 && p[1] > 230 && p[2] > 230;
    }
  }
  EXPECT_GT(white, 20) << "no text drawn in the level number";
}

// Six levels at three sizes make 18 runs.
std::vector<Shot> Shots() {
  std::vector<Shot> shots;
  for (int level = 1; level <= 6; ++level) {
    for (glm::ivec2 size : {glm::ivec2(360, 640), glm::ivec2(360, 780), glm::ivec2(480, 640)}) shots.push_back({level, size});
  }
  return shots;
}

INSTANTIATE_TEST_SUITE_P(Stages, LevelScreenshot, testing::ValuesIn(Shots()), Name);

}  // namespace
