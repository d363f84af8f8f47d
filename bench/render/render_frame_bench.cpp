// The cost of one drawn frame of a representative level at 720 x 1280,
// offscreen: two fighters of 15 parts each, a stage of 40 objects, the sun
// with its shadow map, linear fog, a stroke line, a trail, sparks and the
// level's interface (labels, bars, buttons with icons). Reports the process
// CPU time per frame (the software rasteriser draws on other threads) and the
// draw calls the frame needed.
//
//   render_frame_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/scenes/SceneShapes.h"
#include "engine/core/context.h"
#include "engine/core/frame_loop.h"
#include "platform/gl/gl_renderer.h"
#include "engine/render/scene_render.h"
#include "engine/render/screen.h"
#include "platform/sdl/sdl_window.h"
#include "engine/ui/ui.h"

namespace {

using host::SceneObject;

using app::Shape;

// Head, chest, belly, hips, two upper arms, forearms, hands, thighs, shins and feet: 15 parts.
void Fighter(SceneObject& world, float x, glm::vec4 color) {
  SceneObject& body = world.CreateChild("Fighter");
  // Only the body object carries x; the parts' own coordinates are the same for both fighters.
  body.SetPosition({x, 0, 0});
  Shape(body, "Head", "Sphere", {0, 1.75f, 0}, glm::vec3(0.3f), {0.95f, 0.8f, 0.65f, 1});
  Shape(body, "Chest", "Box", {0, 1.4f, 0}, {0.45f, 0.3f, 0.25f}, color);
  Shape(body, "Belly", "Box", {0, 1.15f, 0}, {0.38f, 0.2f, 0.22f}, color);
  // The factor scales all four components, alpha included: {0.2, 0.45, 0.9, 1} becomes {0.16,
  // 0.36, 0.72, 0.8}.
  Shape(body, "Hips", "Box", {0, 0.95f, 0}, {0.4f, 0.2f, 0.24f}, color * 0.8f);
  // Each pass adds one arm and one leg, mirrored by the sign of side: the upper arms sit at x =
  // -0.32 and 0.32.
  for (float side : {-1.0f, 1.0f}) {
    Shape(body, "UpperArm", "Capsule", {side * 0.32f, 1.35f, 0}, {0.12f, 0.15f, 0.12f}, color);
    Shape(body, "Forearm", "Capsule", {side * 0.36f, 1.08f, 0.05f}, {0.1f, 0.14f, 0.1f}, color);
    Shape(body, "Hand", "Sphere", {side * 0.38f, 0.9f, 0.08f}, glm::vec3(0.12f), {0.95f, 0.8f, 0.65f, 1});
    Shape(body, "Thigh", "Capsule", {side * 0.12f, 0.7f, 0}, {0.15f, 0.2f, 0.15f}, color * 0.8f);
    Shape(body, "Shin", "Capsule", {side * 0.12f, 0.35f, 0}, {0.12f, 0.18f, 0.12f}, color * 0.8f);
    Shape(body, "Foot", "Box", {side * 0.12f, 0.05f, 0.06f}, {0.12f, 0.08f, 0.25f}, {0.2f, 0.2f, 0.2f, 1});
  }
}

void Stage(host::HostContext& context) {
  SceneObject& world = context.scene.CreateObject("World");
  auto& settings = world.AddComponent<host::RenderSettings>();
  settings.fog = true;
  settings.fogMode = host::FogMode::Linear;
  settings.fogStart = 12.0f;
  settings.fogEnd = 45.0f;
  SceneObject& sun = world.CreateChild("Sun");
  // The look-at needs a unit direction that is not parallel to the up vector, hence the normalize
  // and the slant in x and z.
  sun.SetRotation(glm::quatLookAtRH(glm::normalize(glm::vec3(-0.5f, -1.0f, -0.6f)), {0, 1, 0}));
  sun.AddComponent<host::SceneLight>().shadowRadius = 9.0f;
  SceneObject& eye = world.CreateChild("Main Camera");
  // A scratch camera, used only to work out the pose that the scene object then takes.
  host::Camera look;
  look.LookAt({0.0f, 2.5f, 8.0f}, {0.0f, 1.0f, 0.0f});
  eye.SetPosition(look.position);
  eye.SetRotation(look.rotation);
  // Clears bit 5, the layer Node gives the interface objects, and keeps the other layers. The
  // interface is added by UiRenderer as an overlay instead, so both places must use the same
  // layer.
  eye.AddComponent<host::SceneCamera>().cullingMask = ~(1u << 5);

  Shape(world, "Ground", "Plane", {0, 0, -10}, {2, 1, 4}, {0.75f, 0.8f, 0.7f, 1});
  for (int i = 0; i < 39; ++i) {  // the ground and 39 props: 40 stage objects
    // Integer division puts props in pairs, one row every 1.5 units, left for even i and right for
    // odd. For i = 5, z is -5, x is 6 and the shape is a box. The last row, at z = -30.5, is still
    // nearer to the camera than fogEnd.
    const float z = -2.0f - 1.5f * static_cast<float>(i / 2);
    const float x = (i % 2 == 0 ? -1.0f : 1.0f) * (4.0f + static_cast<float>(i % 3));
    Shape(world, "Prop", i % 3 == 0 ? "Cylinder" : "Box", {x, 1.0f, z}, {1, 2, 1}, {0.6f, 0.5f, 0.4f, 1});
  }
  Fighter(world, -1.0f, {0.2f, 0.45f, 0.9f, 1});
  Fighter(world, 1.0f, {0.9f, 0.25f, 0.2f, 1});

  SceneObject& stroke = world.CreateChild("Stroke");
  auto& line = stroke.AddComponent<host::LineRenderer>();
  // Both ends are included, giving 31 points from x = -1.5 to 1.5 in an arch that rises from y = 1
  // to about 2 and comes back down.
  for (int i = 0; i <= 30; ++i) {
    const float t = static_cast<float>(i) / 30.0f;
    line.positions.push_back({-1.5f + 3.0f * t, 1.0f + std::sin(t * 3.1f), 0.5f});
  }
  line.startWidth = line.endWidth = 0.1f;
  SceneObject& fist = world.CreateChild("Fist");
  fist.AddComponent<host::TrailRenderer>().time = 0.3f;
  SceneObject& sparks = world.CreateChild("Sparks");
  sparks.SetPosition({0, 1.2f, 0});
  auto& burst = sparks.AddComponent<host::ParticleSystem>();
  burst.burstCount = 40;
  burst.Emit();
}

// Both anchors are set to one point of the parent, so the node's extent comes from size alone. The
// returned object can serve as a parent in turn, as the bars and buttons in Hud do.
SceneObject& Node(SceneObject& parent, glm::vec2 anchor, glm::vec2 at, glm::vec2 size) {
  SceneObject& o = parent.CreateChild("Node");
  o.SetLayer(5);
  auto& rect = o.AddComponent<host::RectTransform>();
  rect.anchorMin = rect.anchorMax = anchor;
  rect.anchoredPosition = at;
  rect.sizeDelta = size;
  return o;
}

void Hud(host::HostContext& context) {
  SceneObject& canvas = context.scene.CreateObject("LevelUi");
  canvas.AddComponent<host::RectTransform>();
  canvas.AddComponent<host::Canvas>();
  auto label = [](SceneObject& o, const char* text, float size) {
    auto& t = o.AddComponent<host::UiText>();
    t.text = text;
    t.fontSize = size;
    t.alignment = 4;
    t.outlineWidth = 3.0f;
  };
  label(Node(canvas, {0.5f, 1}, {0, -150}, {600, 100}), "关卡12", 72);
  label(Node(canvas, {1, 1}, {-120, -260}, {200, 70}), "3 击! ", 50);
  label(Node(canvas, {0, 1}, {150, -60}, {200, 60}), "12,300", 40);
  // The bars are 30 apart and 24 high, which leaves a gap of 6 between them.
  for (float y : {-220.0f, -250.0f}) {
    SceneObject& bar = Node(canvas, {0.5f, 1}, {0, y}, {420, 24});
    bar.AddComponent<host::UiImage>().sprite = "Sprites/Ui/Pill";
    // The fill is a child of the bar and 10 narrower and 8 lower, so a rim of the bar stays
    // visible around it.
    auto& fill = Node(bar, {0.5f, 0.5f}, {0, 0}, {410, 16}).AddComponent<host::UiImage>();
    fill.imageType = host::ImageType::Filled;
    fill.fillAmount = 0.6f;
  }
  for (const char* icon : {"Sprites/Ui/Retry", "Sprites/Ui/Gear"}) {
    // Index 11 is the first letter after "Sprites/Ui/", so 'R' places Retry at -180 and Gear falls
    // to -70. A different folder length or another icon starting with R would upset the placing.
    SceneObject& button = Node(canvas, {1, 1}, {icon[11] == 'R' ? -180.0f : -70.0f, -70}, {96, 96});
    button.AddComponent<host::UiImage>().sprite = "Sprites/Ui/Circle";
    button.AddComponent<host::Button>();
    Node(button, {0.5f, 0.5f}, {0, 0}, {60, 60}).AddComponent<host::UiImage>().sprite = icon;
  }
}

// The window, renderer and scene of the representative level.
struct Level {
  // Declaration order matters: members are destroyed in reverse, so the renderers and the loop go
  // before the context they use, and the GL renderer goes while its window still exists.
  std::unique_ptr<host::sdl::SdlWindow> window;
  std::unique_ptr<host::Renderer> renderer;
  host::ScopedHostContext context;
  std::unique_ptr<host::SceneRenderer> scene;
  std::unique_ptr<host::UiRenderer> ui;
  std::unique_ptr<host::FrameLoop> loop;

  // Call once before using the other members. On false the later pointers are still null, and the
  // destructor copes because it touches only the context.
  bool Open() {
    window = host::sdl::SdlWindow::Create({host::sdl::DisplayMode::Offscreen, "bench", {720, 1280}, false});
    if (!window || !window->HasGlContext()) return false;
    renderer = host::gl::CreateGlRenderer(window->DrawableSize());
    if (!renderer) return false;
    context->renderer = renderer.get();
    host::Screen::Of(context.Get()).SetNative(renderer->ScreenSize(), 320.0f);
    // Both component sets are registered before Stage and Hud add components of these kinds.
    host::RegisterRenderComponents(context->registry);
    host::RegisterUiComponents(context->registry);
    scene = std::make_unique<host::SceneRenderer>(context.Get(), *renderer);
    ui = std::make_unique<host::UiRenderer>(context.Get(), *scene);
    // The pass holds a bare pointer to ui, so it must not run once ui is gone.
    scene->overlayPasses.push_back([u = ui.get()](host::RenderFrame& f) { u->AppendOverlay(f); });
    loop = std::make_unique<host::FrameLoop>(context.Get());
    Stage(context.Get());
    Hud(context.Get());
    return true;
  }
  ~Level() {
    // Runs before any member is destroyed, so the scene's objects are released while the renderer
    // is still alive. The context's pointer is then cleared because it does not own the renderer.
    context->scene.Clear();
    context->renderer = nullptr;
  }
};

// Copies the figures as they are: the caller passes the last frame's statistics, so the counters
// are per frame and not totals over the run.
void Report(benchmark::State& state, const host::RenderStats& stats) {
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["shadow_draws"] = stats.shadowDrawCalls;
  state.counters["overlay_draws"] = stats.overlayDrawCalls;
  state.counters["items"] = stats.itemsDrawn;
  state.counters["triangles"] = stats.triangles;
}

// A whole frame: the game's frame loop, building the frame, drawing it and
// presenting it, with 1 or 4 samples per pixel (the argument).
void BM_LevelFrame(benchmark::State& state) {
  Level level;
  // Without a context the benchmark is reported as skipped with an error, and the return keeps the
  // null members from being used.
  if (!level.Open()) {
    state.SkipWithError("no offscreen GLES 3.0 context");
    return;
  }
  level.renderer->SetMultisample(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // The order is that of a real frame: the loop updates the scene, the renderer draws that
    // state, and the window shows it.
    level.loop->RunFrame();
    level.scene->RenderScene();
    level.window->Present();
  }
  Report(state, level.renderer->LastStats());
}
// UseRealTime lets wall time decide the number of iterations, while the CPU column covers all the
// process's threads.
BENCHMARK(BM_LevelFrame)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// Only the scene side: turning the scene and the interface into a frame description (no drawing).
void BM_BuildFrameDescription(benchmark::State& state) {
  // Nothing is drawn here, yet Open still creates the GL renderer, so this benchmark needs a
  // context too.
  Level level;
  if (!level.Open()) {
    state.SkipWithError("no offscreen GLES 3.0 context");
    return;
  }
  // One frame object serves all iterations. The frame loop is not run, so each pass describes the
  // scene as Stage and Hud left it.
  host::RenderFrame frame;
  for (auto _ : state) {
    level.scene->BuildFrame(frame);
    level.ui->AppendOverlay(frame);
    benchmark::DoNotOptimize(frame.items.data());
  }
  // Read after timing ends, so the sizes are those of the frame as last built.
  state.counters["items"] = static_cast<double>(frame.items.size());
  state.counters["overlay_quads"] = static_cast<double>(frame.overlay.size());
}
BENCHMARK(BM_BuildFrameDescription)->Unit(benchmark::kMicrosecond);

}  // namespace
