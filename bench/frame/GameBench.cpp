// Whole-program figures of the game (stage, interface, active-ragdoll
// fighters): the built-in player plays levels 1 to 30 on the virtual clock, once without pictures (game seconds simulated per
// wall second, per-frame cost) and once drawing every frame offscreen
// (per-frame cost with the picture). Ends with the peak resident memory.
//
//   frame_game_bench [--frames-with-picture N] [--seed S]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/GameParts.h"
#include "frame/GameSession.h"
#include "engine/core/context.h"
#include "engine/core/frame_loop.h"
#include "platform/gl/gl_renderer.h"
#include "engine/render/scene_render.h"
#include "engine/render/screen.h"
#include "platform/sdl/sdl_window.h"
#include "engine/ui/ui.h"

namespace {

using Clock = std::chrono::steady_clock;

// One run's results: frameMs holds one entry per frame played, while wallSeconds spans the whole
// loop including its bookkeeping.
struct Figures {
  std::vector<double> frameMs;
  double wallSeconds = 0;
  double gameSeconds = 0;
  std::string report;
};

// Works on its own copy, so sorting leaves the caller's frames in order. It picks an existing
// value without interpolating: of four values, p = 0.5 gives index 2, and p = 1 would give 4,
// which is capped to 3.
double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t index = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
  return values[index];
}

std::string TempFolder(const char* name) {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name;
}

// Plays with `options` until the session is done or `maxFrames` ran;
// `draw` (may be empty) runs after every frame.
Figures Play(host::HostContext& context, const drawfight::GameOptions& options, std::int64_t maxFrames,
             const std::function<void(drawfight::GameSession&)>& draw) {
  Figures figures;
  host::FrameLoop loop(context);
  std::unique_ptr<drawfight::GameSession> session = drawfight::BootGame(context, options, app::WholeGame());
  // The clock starts after BootGame, so booting counts neither in the wall time nor in a frame.
  const Clock::time_point start = Clock::now();
  for (std::int64_t frame = 0; frame < maxFrames && !session->Finished(); ++frame) {
    const Clock::time_point before = Clock::now();
    session->BeforeFrame(loop);
    loop.RunFrame();
    session->AfterFrame();
    // Drawing happens before the frame's time is taken, so the picture run's percentiles include
    // rendering and presenting.
    if (draw) draw(*session);
    figures.frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
  }
  figures.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  // This is the context's clock, not a difference, so it stands for this run alone only because
  // main gives each run a fresh context.
  figures.gameSeconds = context.time.time;
  // The report has to be turned into text while the session still exists.
  figures.report = session->Report().Text();
  session.reset();
  return figures;
}

void Print(const char* title, const Figures& f) {
  std::printf("%s: %zu frames, %.1f game s in %.2f wall s (%.1f game s per wall s), frame p50 %.3f ms, p99 %.3f ms\n",
              title, f.frameMs.size(), f.gameSeconds, f.wallSeconds,
              f.wallSeconds > 0 ? f.gameSeconds / f.wallSeconds : 0.0, Percentile(f.frameMs, 0.5),
              Percentile(f.frameMs, 0.99));
}

drawfight::GameOptions AutoplayOptions(const char* folder) {
  drawfight::GameOptions options;
  options.autoplay = true;
  options.firstLevel = 1;
  options.lastLevel = 30;
  options.dataDir = TempFolder(folder);
  std::error_code ignored;
  // Emptying the folder keeps progress saved by an earlier run from changing what is played. The
  // error code keeps a failed removal from throwing.
  std::filesystem::remove_all(options.dataDir, ignored);
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  std::int64_t framesWithPicture = 3600;
  std::uint64_t seed = 1;
  // Arguments are read in pairs: a last flag without a value is ignored, and an unknown flag is
  // skipped together with its value.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--frames-with-picture")) framesWithPicture = std::atoll(argv[i + 1]);
    if (!std::strcmp(argv[i], "--seed")) seed = std::strtoull(argv[i + 1], nullptr, 10);
  }
  host::HostContext::Options contextOptions;
  contextOptions.seed = seed;
  contextOptions.virtualClock = true;

  {
    host::ScopedHostContext context(contextOptions);
    // The cap of 216,000 frames, one hour at 60 frames a second, ends the run should the session
    // never finish. The empty callback means nothing is drawn.
    const Figures f = Play(context.Get(), AutoplayOptions("drawfight-bench-plain"), 60LL * 60 * 60, {});
    Print("levels 1-30, no picture", f);
    std::fputs(f.report.c_str(), stdout);
  }

  if (framesWithPicture > 0) {
    host::ScopedHostContext context(contextOptions);
    host::HostContext& host = context.Get();
    host::sdl::WindowSettings settings;
    settings.mode = host::sdl::DisplayMode::Offscreen;
    // The window is declared before the renderer and so destroyed after it, which keeps the GL
    // context alive while the renderer is torn down.
    auto window = host::sdl::SdlWindow::Create(settings);
    std::unique_ptr<host::Renderer> renderer = window ? host::gl::CreateGlRenderer(window->DrawableSize()) : nullptr;
    if (!renderer) {
      std::printf("with picture: no offscreen surface on this machine\n");
    } else {
      host.renderer = renderer.get();
      host::Screen::Of(host).size = renderer->ScreenSize();
      host::RegisterRenderComponents(host.registry);
      host::RegisterUiComponents(host.registry);
      host::SceneRenderer scene(host, *renderer);
      host::UiRenderer ui(host, scene);
      // The pass holds ui by reference, so frames may be rendered only while ui lives, that is,
      // inside this block.
      scene.overlayPasses.push_back([&ui](host::RenderFrame& frame) { ui.AppendOverlay(frame); });
      const Figures f = Play(host, AutoplayOptions("drawfight-bench-picture"), framesWithPicture,
                             [&](drawfight::GameSession&) {
                               scene.RenderScene();
                               window->Present();
                             });
      Print("levels from 1, drawn offscreen", f);
      // The context outlives the renderer but holds only a plain pointer to it. The scene is
      // emptied while that pointer is still valid, and then the pointer is cleared before the
      // renderer goes.
      host.scene.Clear();
      host.renderer = nullptr;
    }
  }

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives ru_maxrss in KiB, hence the division by 1024. It is the peak of the whole process,
  // so it covers both runs together.
  std::printf("peak resident memory: %.1f MiB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
  return 0;
}
