// Real rendering into an offscreen GLES 3.0 context, judged by regions and
// colours rather than exact pixels. Skips when no context can be made.
#include "platform/gl/gl_renderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/log.h"
#include "engine/render/primitive_mesh.h"
#include "platform/sdl/sdl_window.h"
#include "platform/media/text_drawer.h"
#include "tests/support/TempDir.h"

namespace {

constexpr glm::ivec2 kSize{180, 320};
const glm::vec4 kSky{0.1f, 0.2f, 0.8f, 1.0f};

// Gives each test an offscreen window, a renderer and a frame with one camera 5 units in front of
// the origin. A test edits `frame_`, calls RenderAndRead and judges the returned picture with At
// and Near.
class GlRendererTest : public testing::Test {
 protected:
  void SetUp() override {
    window_ = host::sdl::SdlWindow::Create({host::sdl::DisplayMode::Offscreen, "test", kSize, false});
    // A skip or a failed ASSERT in SetUp keeps the test body from running, so the tests can use
    // `renderer_` without checking it.
    if (!window_ || !window_->HasGlContext()) GTEST_SKIP() << "no offscreen GLES 3.0 context on this machine";
    renderer_ = host::gl::CreateGlRenderer(window_->DrawableSize());
    ASSERT_TRUE(renderer_);
    size_ = renderer_->ScreenSize();
    camera_.LookAt({0, 0, 5}, {0, 0, 0});
    camera_.clearColor = kSky;
    // The frame holds a copy of the camera, so a later change to `camera_` does not reach it;
    // tests edit `frame_.cameras` instead. Shadows start off and are switched on only where they
    // are tested.
    frame_.cameras.push_back(camera_);
    frame_.light.shadows = false;
  }

  // Colour at a screen pixel (origin bottom-left) of the last picture.
  glm::vec4 At(const host::Image& image, int x, int y) const {
    // Image rows run from the top down, so y = 0 reads row height - 1. A y outside 0 to height - 1
    // would leave the picture.
    const std::uint8_t* p = image.Pixel(x, image.height - 1 - y);
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
  }

  // Alpha is left out of the comparison. The default tolerance of 0.03 allows each colour channel
  // to be about 7 of 255 steps off, which leaves room for rounding.
  static bool Near(glm::vec4 a, glm::vec4 b, float tolerance = 0.03f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
  }

  host::Material Unlit(glm::vec4 color) {
    host::Material m;
    m.color = color;
    // Without lighting the surface shows its own colour, so a test can compare against it directly
    // whatever the light's direction.
    m.lit = false;
    return m;
  }

  host::Image RenderAndRead() {
    renderer_->Render(frame_);
    return renderer_->ReadPixels();
  }

  // Members are destroyed in reverse order, so the renderer goes first, while the window that owns
  // its GL context still exists.
  std::unique_ptr<host::sdl::SdlWindow> window_;
  std::unique_ptr<host::Renderer> renderer_;
  glm::ivec2 size_{0};
  host::Camera camera_;
  host::RenderFrame frame_;
};

TEST_F(GlRendererTest, RedCubeFillsTheCentreOnlyForCamerasThatSeeItsLayer) {
  const host::MeshHandle cube = renderer_->CreateMesh(host::MakeBox({1, 1, 1}));
  // The last two cases differ only in the mask, one holding just bit 5 and the other every bit but
  // 5, so a missing cube can only come from the layer test.
  const struct {
    int layer;
    std::uint32_t mask;
    bool visible;
  } cases[] = {{0, 0xffffffffu, true}, {5, 1u << 5, true}, {5, ~(1u << 5), false}};
  for (const auto& c : cases) {
    host::Material lit;
    lit.color = {1, 0, 0, 1};
    frame_.light.direction = {0, 0, -1};  // from behind the camera: the front face is fully lit
    frame_.cameras[0].cullingMask = c.mask;
    frame_.items = {{cube, lit, glm::mat4(1.0f), c.layer}};
    const host::Image image = RenderAndRead();
    ASSERT_EQ(image.width, size_.x);
    const glm::vec4 centre = At(image, size_.x / 2, size_.y / 2);
    if (c.visible) {
      EXPECT_GT(centre.r, 0.8f);
      EXPECT_LT(centre.g, 0.1f);
      EXPECT_LT(centre.b, 0.1f);
      EXPECT_EQ(renderer_->LastStats().itemsDrawn, 1);
    } else {
      EXPECT_TRUE(Near(centre, kSky));
    }
    EXPECT_TRUE(Near(At(image, 2, 2), kSky)) << "the corner is outside the cube";
  }
}

TEST_F(GlRendererTest, FogTurnsFarSurfacesTowardsTheFogColour) {
  const glm::vec4 fogColor{0.9f, 0.6f, 0.2f, 1.0f};
  const host::MeshHandle quad = renderer_->CreateMesh(host::MakeQuad({400, 400}));
  const host::MeshHandle cube = renderer_->CreateMesh(host::MakeBox({0.5f, 0.5f, 0.5f}));
  // A white wall 80 units away fills the view; a white cube stands 5 units in front of the camera.
  frame_.items = {{quad, Unlit({1, 1, 1, 1}), glm::translate(glm::mat4(1), {0, 0, -75})},
                  {cube, Unlit({1, 1, 1, 1}), glm::mat4(1)}};
  // The wall lies past the linear fog's end at 50, so nothing of its colour is left. Exponential
  // fog with density 0.02 keeps exp(-0.02 * 80) = exp(-1.6) = 0.2019.
  const struct {
    host::FogMode mode;
    float expectedKeep;  // fraction of the wall's own colour left
  } cases[] = {{host::FogMode::None, 1.0f}, {host::FogMode::Linear, 0.0f}, {host::FogMode::Exponential, 0.2019f}};
  for (const auto& c : cases) {
    frame_.fog = {c.mode, glm::vec3(fogColor), 10.0f, 50.0f, 0.02f};
    const host::Image image = RenderAndRead();
    const glm::vec4 wall = At(image, 4, 4);
    // The fraction kept weights white against the fog: at 0.2019 the expected blue is 0.2 + 0.8 *
    // 0.2019, about 0.36.
    const glm::vec4 expected = glm::mix(fogColor, glm::vec4(1.0f), c.expectedKeep);
    EXPECT_TRUE(Near(wall, expected, 0.05f)) << "mode " << static_cast<int>(c.mode) << ": " << wall.r << " "
                                             << wall.g << " " << wall.b;
    // The near cube is before the linear fog starts; exponential fog takes only a little of it.
    const glm::vec4 near = At(image, size_.x / 2, size_.y / 2);
    // Blue is where the fog differs most from white. The cube's front is 4.75 units away, so
    // exponential fog keeps exp(-0.095), about 0.91, and blue comes to about 0.93, above the 0.85
    // limit.
    EXPECT_GT(near.b, c.mode == host::FogMode::Exponential ? 0.85f : 0.97f);
  }
}

TEST_F(GlRendererTest, ShadowDarkensTheGroundUnderAFloatingBox) {
  const host::MeshHandle ground = renderer_->CreateMesh(host::MakePlane({20, 20}));
  const host::MeshHandle box = renderer_->CreateMesh(host::MakeBox({1, 1, 1}));
  host::Camera top;
  top.projection = host::Projection::Orthographic;
  top.orthographicSize = 5.0f;
  top.LookAt({0, 10, 0}, {0, 0, 0});
  frame_.cameras = {top};
  frame_.light.direction = {1, -1, 0};  // the box at height 2 throws its shadow 2 units along +x
  frame_.light.shadowRadius = 6.0f;
  host::Material groundMaterial;
  groundMaterial.color = {0.8f, 0.8f, 0.8f, 1};
  frame_.items = {{ground, groundMaterial, glm::mat4(1), 0, false},
                  {box, groundMaterial, glm::translate(glm::mat4(1), {0, 2, 0})}};
  // The shadow covers x = 1 to 3 on the ground, because the light moves one unit along +x for each
  // unit it falls. Its middle at x = 2 is clear of the box itself, which hides only -0.5 to 0.5
  // from above; the other point lies on the side the shadow never reaches.
  const glm::vec3 shadowed = host::WorldToScreenPoint(top, size_, {2, 0, 0});
  const glm::vec3 open = host::WorldToScreenPoint(top, size_, {-2.5f, 0, 0});
  // The pass without shadows is the control: both points then match, so the darkening in the first
  // pass comes from the shadow and not from the ground's shading.
  for (bool shadows : {true, false}) {
    frame_.light.shadows = shadows;
    const host::Image image = RenderAndRead();
    const float dark = At(image, static_cast<int>(shadowed.x), static_cast<int>(shadowed.y)).r;
    const float lit = At(image, static_cast<int>(open.x), static_cast<int>(open.y)).r;
    if (shadows) {
      EXPECT_LT(dark, lit * 0.7f);
      EXPECT_GT(renderer_->LastStats().shadowDrawCalls, 0);
    } else {
      EXPECT_NEAR(dark, lit, 0.02f);
    }
  }
}

TEST_F(GlRendererTest, LabelGlyphsCoverPixelsInsideTheirRectangleOnly) {
  if (!std::filesystem::exists(host::FontSettings::kDefaultPath)) GTEST_SKIP() << "no CJK font installed";
  host::Font font;
  host::TextDrawer text(font, *renderer_);
  host::TextStyle style;
  style.size = 28.0f;
  style.color = {1, 1, 0, 1};
  style.outlineWidth = 2.0f;
  style.align = host::TextAlign::Center;
  // Draw puts the label into `frame_`, so it has to run before the frame is rendered. The layout
  // it returns gives the bounds that the pixels are checked against.
  const host::TextLayout layout = text.Draw("关卡3 ため", style, {10, 150, 160, 40}, frame_);
  ASSERT_FALSE(layout.quads.empty());
  const host::Image image = RenderAndRead();
  const glm::vec4 b = layout.bounds;
  // The bounds are x, y, width and height. The outline reaches beyond them by its width, and two
  // more pixels allow for soft edges.
  const float margin = style.outlineWidth + 2.0f;
  int inside = 0, outside = 0;
  for (int y = 0; y < size_.y; ++y) {
    for (int x = 0; x < size_.x; ++x) {
      // A pixel that still looks like the sky counts as untouched; every other pixel must have
      // been covered by the label, since nothing else is in the frame.
      if (Near(At(image, x, y), kSky, 0.02f)) continue;
      const bool in = x >= b.x - margin && x <= b.x + b.z + margin && y >= b.y - margin && y <= b.y + b.w + margin;
      (in ? inside : outside) += 1;
    }
  }
  EXPECT_GT(inside, 300);
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(renderer_->LastStats().overlayDrawCalls, 1);  // one atlas, one draw
}

TEST_F(GlRendererTest, RenderTextureDrawnAsAnOverlayQuadShows) {
  const host::TextureHandle target = renderer_->CreateRenderTexture(64, 64);
  ASSERT_TRUE(target.Valid());
  EXPECT_EQ(renderer_->TextureSize(target), glm::ivec2(64, 64));
  host::Camera preview = camera_;
  preview.clearColor = {0, 1, 0, 1};
  // With a target set, this camera clears and draws into the texture instead of the screen. Its
  // green clear colour tells the two pictures apart.
  preview.target = target;
  frame_.cameras.insert(frame_.cameras.begin(), preview);
  frame_.overlay.push_back({{20, 30}, {64, 64}, {0, 0, 1, 1}, {1, 1, 1, 1}, target});
  const host::Image image = RenderAndRead();
  // The quad spans 20 to 84 across and 30 to 94 up, so (52, 62) is its middle. Its white tint
  // leaves the texture's green unchanged, and the sky at (120, 200) shows that the preview did not
  // clear the screen.
  EXPECT_TRUE(Near(At(image, 52, 62), {0, 1, 0, 1}));
  EXPECT_TRUE(Near(At(image, 120, 200), kSky));
  const host::Image inTarget = renderer_->ReadPixels(target);
  EXPECT_EQ(inTarget.width, 64);
  EXPECT_TRUE(Near(At(inTarget, 32, 32), {0, 1, 0, 1}));
}

TEST_F(GlRendererTest, StaleHandlesAndBadMeshesAreRefusedNotDrawn) {
  const host::MeshHandle cube = renderer_->CreateMesh(host::MakeBox({2, 2, 2}));
  renderer_->DestroyMesh(cube);
  const host::MeshHandle other = renderer_->CreateMesh(host::MakeQuad({0.1f, 0.1f}));
  EXPECT_EQ(other.index, cube.index);  // the slot is reused with a new generation
  EXPECT_NE(other.generation, cube.generation);
  // The item still carries the destroyed cube's handle, whose index now belongs to the small quad
  // at the origin. Looking up by index alone would draw that quad over the centre pixel; comparing
  // generations leaves the sky.
  frame_.items = {{cube, Unlit({1, 0, 0, 1}), glm::mat4(1)}};
  const host::Image image = RenderAndRead();
  EXPECT_TRUE(Near(At(image, size_.x / 2, size_.y / 2), kSky));
  EXPECT_EQ(renderer_->LastStats().itemsDrawn, 0);
  EXPECT_FALSE(renderer_->UpdateMesh(cube, host::MakeQuad({1, 1})));

  host::ScopedExpectErrors expect;
  host::Mesh broken;
  broken.positions = {{0, 0, 0}};
  // Indices 1 and 2 point past the single position. `other` is a live handle, so its failed update
  // below is due to the mesh, and each of the two refusals logs one error.
  broken.indices = {0, 1, 2};
  EXPECT_FALSE(renderer_->CreateMesh(broken).Valid());
  EXPECT_FALSE(renderer_->UpdateMesh(other, broken));
  EXPECT_EQ(expect.Count(), 2);
}

TEST_F(GlRendererTest, DynamicMeshFollowsItsUpdates) {
  const host::MeshHandle mesh = renderer_->CreateMesh(host::MakeQuad({0.2f, 0.2f}), host::MeshUsage::Dynamic);
  frame_.items = {{mesh, Unlit({1, 0, 0, 1}), glm::mat4(1)}};
  EXPECT_TRUE(Near(At(RenderAndRead(), 4, 4), kSky));
  // The frame is not touched between the two pictures: the same handle must show the new geometry,
  // even though the buffers were first filled for a much smaller quad's extent.
  ASSERT_TRUE(renderer_->UpdateMesh(mesh, host::MakeQuad({50, 50})));  // larger than before
  EXPECT_TRUE(Near(At(RenderAndRead(), 4, 4), {1, 0, 0, 1}));
}

}  // namespace

namespace {

TEST_F(GlRendererTest, ALowerRenderResolutionIsScaledUpToFillTheOutput) {
  const glm::ivec2 half = size_ / 2;
  renderer_->SetOutputSize(size_);
  renderer_->SetScreenSize(half);
  const host::MeshHandle cube = renderer_->CreateMesh(host::MakeBox({1, 1, 1}));
  frame_.items = {{cube, Unlit({1, 0, 0, 1}), glm::mat4(1.0f)}};
  // An overlay quad in the screen's (half-size) pixels: its top-right quarter.
  frame_.overlay.push_back({glm::vec2(half) * 0.75f, glm::vec2(half) * 0.25f, {0, 0, 1, 1}, {0, 1, 0, 1}, {}});
  const host::Image image = RenderAndRead();
  ASSERT_EQ(image.width, size_.x) << "the picture the player sees is the output's size";
  ASSERT_EQ(image.height, size_.y);
  EXPECT_TRUE(Near(At(image, size_.x / 2, size_.y / 2), {1, 0, 0, 1}));
  // With an output of 180 x 320 the screen is 90 x 160 and the quad starts at (67.5, 120).
  // Doubled, it covers (135, 240) to (180, 320), which includes the pixel read here.
  EXPECT_TRUE(Near(At(image, size_.x - 4, size_.y - 4), {0, 1, 0, 1}));
  EXPECT_TRUE(Near(At(image, 4, 4), kSky));

  renderer_->SetScreenSize(size_);  // back to full resolution: straight to the output again
  frame_.overlay.clear();
  // The screen size changes while the output size stays, and with the overlay gone the corner must
  // be sky again, not the green of the last picture.
  EXPECT_TRUE(Near(At(RenderAndRead(), size_.x - 4, size_.y - 4), kSky));
}

}  // namespace

#include "engine/render/scene_render.h"
#include "engine/render/screen.h"
#include "engine/ui/ui.h"

namespace {

TEST_F(GlRendererTest, ARawImageShowsWhatItsCameraRendersIntoATexture) {
  host::ScopedHostContext context;
  host::Screen::Of(context.Get()).size = size_;
  host::SceneRenderer scene(context.Get(), *renderer_);
  host::UiRenderer ui(context.Get(), scene);
  // The pass keeps a reference to `ui`, so the scene may be rendered only while `ui` exists.
  scene.overlayPasses.push_back([&ui](host::RenderFrame& frame) { ui.AppendOverlay(frame); });

  host::SceneObject& main = context->scene.CreateObject("Main");
  main.SetPosition({0, 0, 5});
  main.AddComponent<host::SceneCamera>().backgroundColor = kSky;
  host::SceneObject& preview = context->scene.CreateObject("Preview");
  auto& previewCamera = preview.AddComponent<host::SceneCamera>();
  previewCamera.backgroundColor = {1, 0.5f, 0, 1};
  // The size gives this camera a texture of its own to draw into, so its orange background reaches
  // the screen only through the raw image.
  previewCamera.targetTextureSize = {64, 64};

  // A 200 x 200 canvas-unit picture at the lower left: 50 x 50 pixels on this quarter-size screen.
  host::SceneObject& canvas = context->scene.CreateObject("Canvas");
  canvas.AddComponent<host::RectTransform>();
  canvas.AddComponent<host::Canvas>();
  host::SceneObject& picture = canvas.CreateChild("Picture");
  auto& rect = picture.AddComponent<host::RectTransform>();
  // Both anchors and the pivot at zero pin the picture's lower left corner to that of the canvas,
  // so the size alone decides how far it reaches.
  rect.anchorMin = rect.anchorMax = rect.pivot = glm::vec2(0.0f);
  rect.sizeDelta = {200, 200};
  picture.AddComponent<host::UiRawImage>().camera = &previewCamera;

  scene.RenderScene();
  const host::Image image = renderer_->ReadPixels();
  // (25, 25) is the middle of the 50 x 50 picture, and (80, 80) lies outside it, where the main
  // camera's sky must remain.
  EXPECT_TRUE(Near(At(image, 25, 25), {1, 0.5f, 0, 1}));
  EXPECT_TRUE(Near(At(image, 80, 80), kSky));
  // Locals are destroyed in reverse order, `ui` and `scene` before `context`. Clearing here
  // removes the scene's objects while both still exist.
  context->scene.Clear();
}

}  // namespace

namespace {

// Pixels of a slanted red square's edge that are neither sky nor red.
int BlendedEdgePixels(const host::Image& image) {
  int blended = 0;
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    const int r = image.rgba[i], b = image.rgba[i + 2];
    // Sky is about red 26 and blue 204, and pure red is 255 and 0, so neither passes these limits.
    // An even mix, about red 140 and blue 102, is counted.
    if (r > 30 && r < 225 && b > 30 && b < 180) ++blended;
  }
  return blended;
}

TEST_F(GlRendererTest, MultisamplingSmoothsEdgesAtFullAndLowerResolution) {
  const host::MeshHandle square = renderer_->CreateMesh(host::MakeQuad({2, 2}));
  // The tilt makes the edges cut through pixels at many different places. Upright edges could fall
  // exactly between pixels and leave nothing to blend.
  const glm::mat4 slanted = glm::rotate(glm::mat4(1.0f), glm::radians(20.0f), glm::vec3(0, 0, 1));
  frame_.items = {{square, Unlit({1, 0, 0, 1}), slanted}};
  renderer_->SetMultisample(1);
  EXPECT_EQ(BlendedEdgePixels(RenderAndRead()), 0) << "one sample: every pixel is sky or red";
  renderer_->SetMultisample(4);
  // Four samples are a request; Multisample tells how many are in use, and with fewer than two
  // there is no smoothing to check.
  if (renderer_->Multisample() < 2) GTEST_SKIP() << "the device draws with one sample only";
  const host::Image smooth = RenderAndRead();
  EXPECT_GT(BlendedEdgePixels(smooth), 100);
  EXPECT_TRUE(Near(At(smooth, size_.x / 2, size_.y / 2), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(At(smooth, 2, 2), kSky));

  renderer_->SetOutputSize(size_);
  renderer_->SetScreenSize(size_ / 2);  // resolved, then scaled up
  const host::Image scaled = RenderAndRead();
  EXPECT_EQ(scaled.width, size_.x);
  EXPECT_TRUE(Near(At(scaled, size_.x / 2, size_.y / 2), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(At(scaled, 2, 2), kSky));
}

}  // namespace

namespace {

// A window wider than the picture: the picture goes in the middle, the bars
// beside it are black, and a screenshot is the picture alone.
TEST_F(GlRendererTest, APictureNarrowerThanTheWindowSitsBetweenBlackBars) {
  // For a drawable 180 wide the picture is 90 wide and starts at x = 45, which leaves a bar of 45
  // pixels on each side.
  const glm::ivec2 picture{size_.x / 2, size_.y};
  const glm::ivec2 origin{size_.x / 4, 0};
  renderer_->SetScreenSize(picture);
  renderer_->SetOutputSize(picture);
  renderer_->SetOutputOrigin(origin);
  for (int samples : {1, 4}) {
    renderer_->SetMultisample(samples);
    const host::Image shown = RenderAndRead();
    EXPECT_EQ(shown.width, picture.x) << samples;
    EXPECT_TRUE(Near(At(shown, 1, size_.y / 2), kSky)) << samples;
    EXPECT_TRUE(Near(At(shown, picture.x - 2, size_.y / 2), kSky)) << samples;
    // The whole drawable, read back as it is.
    renderer_->SetOutputOrigin({0, 0});
    renderer_->SetOutputSize(size_);
    // Nothing is rendered between the two readings, so this shows the bars as the last Render left
    // them. Only the area being read has changed.
    const host::Image whole = renderer_->ReadPixels();
    EXPECT_TRUE(Near(At(whole, 2, size_.y / 2), {0, 0, 0, 1})) << samples;
    EXPECT_TRUE(Near(At(whole, size_.x / 2, size_.y / 2), kSky)) << samples;
    EXPECT_TRUE(Near(At(whole, size_.x - 3, size_.y / 2), {0, 0, 0, 1})) << samples;
    // The picture's size and origin are put back because the next pass renders with them.
    renderer_->SetOutputSize(picture);
    renderer_->SetOutputOrigin(origin);
  }
}

TEST_F(GlRendererTest, WithoutACameraTheScreenIsBlackNotTheLastFrame) {
  // Fills the screen with sky first, so that a picture left over from this frame would be noticed
  // at the centre below.
  EXPECT_TRUE(Near(At(RenderAndRead(), 10, 10), kSky));
  frame_.cameras.clear();
  frame_.overlay.push_back({{0, 0}, {20, 20}, {0, 0, 1, 1}, {1, 1, 1, 1}, {}});
  const host::Image image = RenderAndRead();
  // The overlay is drawn even without a camera; with an empty texture handle the quad shows its
  // own white.
  EXPECT_TRUE(Near(At(image, 10, 10), {1, 1, 1, 1}));
  EXPECT_TRUE(Near(At(image, size_.x / 2, size_.y / 2), {0, 0, 0, 1}));
}

}  // namespace

// The linked programs a renderer keeps for the next start: a later renderer
// draws with them, and any damaged, foreign or emptied file falls back to
// building from source and is written again whole.
TEST_F(GlRendererTest, KeptProgramsDrawTheSameAndADamagedFileIsBuiltAgain) {
  testing_support::TempDir folder;
  const std::filesystem::path cache = folder.Path() / "ShaderCache";
  // A red box seen by a renderer built with `cache`: its centre must be red.
  auto drawsRed = [&]() {
    // Each call builds a new renderer and drops it on return, so the files in `cache` are all that
    // one call passes on to the next.
    std::unique_ptr<host::Renderer> renderer = host::gl::CreateGlRenderer(window_->DrawableSize(), cache);
    if (!renderer) return false;
    const host::MeshHandle cube = renderer->CreateMesh(host::MakeBox({1, 1, 1}));
    frame_.items = {{cube, Unlit({1, 0, 0, 1}), glm::mat4(1.0f)}};
    renderer->Render(frame_);
    const host::Image image = renderer->ReadPixels();
    const glm::vec4 centre = At(image, size_.x / 2, size_.y / 2);
    return centre.r > 0.9f && centre.g < 0.1f && Near(At(image, 2, 2), kSky);
  };
  ASSERT_TRUE(drawsRed());
  const std::filesystem::path surface = cache / "surface.bin";
  if (!std::filesystem::exists(surface)) GTEST_SKIP() << "this driver keeps no program binaries";
  // The size of the first complete file is what every rewritten file is compared with.
  const auto wholeSize = std::filesystem::file_size(surface);
  EXPECT_TRUE(drawsRed()) << "from the kept programs";

  // The byte positions depend on the file's layout: 8 has to fall in the key, 20 in the length,
  // and 40 onwards in the binary. If the layout changes, they must move with it, or a case no
  // longer tests what its name says.
  const struct {
    const char* what;
    std::function<void(std::string&)> damage;
  } cases[] = {
      {"cut short", [](std::string& bytes) { bytes.resize(bytes.size() / 2); }},
      {"empty", [](std::string& bytes) { bytes.clear(); }},
      {"another key (other sources or driver)", [](std::string& bytes) { bytes[8] ^= 0x5a; }},
      {"a damaged binary", [](std::string& bytes) { for (std::size_t i = 40; i < bytes.size(); i += 7) bytes[i] ^= 0x3c; }},
      {"a length past the end", [](std::string& bytes) { bytes[20] = '\x7f'; }},
      {"bytes after the binary", [](std::string& bytes) { bytes += "tail"; }},
  };
  // No case restores the file itself: drawsRed writes it again whole, and the next case starts
  // from that copy.
  for (const auto& c : cases) {
    std::string bytes;
    {
      std::ifstream in(surface, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    c.damage(bytes);
    {
      // The block closes the stream, so the damaged bytes are on disk before the next renderer
      // reads them.
      std::ofstream out(surface, std::ios::binary | std::ios::trunc);
      out << bytes;
    }
    EXPECT_TRUE(drawsRed()) << c.what;
    // A file cut to half would keep that size if the renderer only fell back to the sources and
    // did not save the result.
    EXPECT_EQ(std::filesystem::file_size(surface), wholeSize) << c.what << ": written again whole";
  }
}
