// drawfight: boots the host, opens the window (or an offscreen surface, or no
// video at all), then runs the frame loop until the requested number of
// frames has run, or until the window is closed.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/DeveloperScenes.h"
#include "app/SceneMainManager.h"
#include "app/GameRun.h"
#include "app/ProgramOptions.h"
#ifdef __EMSCRIPTEN__
#include "app/BrowserLoop.h"
#endif
#include "engine/core/context.h"
#include "engine/core/device.h"
#include "engine/core/frame_loop.h"
#include "platform/gl/gl_renderer.h"
#include "platform/log.h"
#include "engine/render/scene_render.h"
#include "engine/render/screen.h"
#include "platform/sdl/sdl_window.h"
#include "progression/data_folder.h"
#include "engine/ui/ui.h"
#include "stroke/InputScript.h"

namespace {

// Frame time of a real window: measured, clamped, and one plain frame after
// the window comes back into focus (time away is not game time).
class WindowFrameClock final : public host::FrameClock {
 public:
  explicit WindowFrameClock(host::sdl::SdlWindow& window) : window_(window) {}
  double NextFrameSeconds() override { return window_.FrameDelta(); }

 private:
  host::sdl::SdlWindow& window_;
};

host::sdl::DisplayMode ChooseDisplay(const app::ProgramOptions& options) {
  if (options.noRender) return host::sdl::DisplayMode::None;
  return options.headless ? host::sdl::DisplayMode::Offscreen : host::sdl::DisplayMode::Window;
}

// Everything that puts pictures somewhere: the window or offscreen surface,
// its renderer and the scene's drawing. Absent parts stay null.
struct Display {
  std::unique_ptr<host::sdl::SdlWindow> window;
  std::unique_ptr<host::Renderer> renderer;
  std::unique_ptr<host::SceneRenderer> scene;
  std::unique_ptr<host::UiRenderer> ui;
};

// The display's size and density reach the screen service; the renderer draws
// at the screen's resolution and fills the drawable.
void ApplyDisplaySize(Display& display, host::HostContext& context) {
  host::Screen& screen = host::Screen::Of(context);
  screen.SetNative(display.window->DrawableSize(), display.window->DisplayDpi());
  display.renderer->SetOutputSize(screen.nativeSize);
  display.renderer->SetOutputOrigin(screen.nativeOrigin);
  display.renderer->SetScreenSize(screen.size);
}

// The game may change its render resolution and multisampling at any time.
void FollowRenderResolution(Display& display, host::HostContext& context) {
  const host::Screen& screen = host::Screen::Of(context);
  if (display.renderer->ScreenSize() != screen.size) display.renderer->SetScreenSize(screen.size);
  display.renderer->SetMultisample(screen.antiAliasing);
}

// The game's own font: the CJK face cut down to the characters the game shows
// (built beside the program, DRAWFIGHT_GAME_FONT), or $DRAWFIGHT_FONT. A build
// without it, or where the file is missing, uses the system's whole face.
host::FontSettings GameFont() {
  host::FontSettings font;
  std::string path;
  if (const char* env = std::getenv("DRAWFIGHT_FONT"); env && *env) path = env;
#ifdef DRAWFIGHT_GAME_FONT
  if (path.empty()) path = DRAWFIGHT_GAME_FONT;
#endif
  std::error_code missing;
  if (!path.empty() && std::filesystem::is_regular_file(path, missing)) {
    font.path = path;
  } else if (!path.empty()) {
    host::Log::Warning("[Main.GameFont] no font at " + path + "; using the system's");
  }
  return font;
}

bool OpenDisplay(const app::ProgramOptions& options, host::HostContext& context, Display& display) {
  host::sdl::WindowSettings settings;
  settings.mode = ChooseDisplay(options);
  settings.size = {options.windowWidth, options.windowHeight};
  display.window = host::sdl::SdlWindow::Create(settings);
  if (!display.window) return false;
  if (settings.mode == host::sdl::DisplayMode::None) return true;
  // Linked programs are kept in the data folder, so later starts skip building them.
  display.renderer = host::gl::CreateGlRenderer(display.window->DrawableSize(),
                                                progression::ChooseDataFolder(options.dataDir) / "ShaderCache");
  if (!display.renderer) return false;
  context.renderer = display.renderer.get();
  ApplyDisplaySize(display, context);
  display.scene = std::make_unique<host::SceneRenderer>(context, *display.renderer);
  display.ui = std::make_unique<host::UiRenderer>(context, *display.scene, GameFont());
  display.scene->overlayPasses.push_back([ui = display.ui.get()](host::RenderFrame& frame) { ui->AppendOverlay(frame); });
  if (settings.mode == host::sdl::DisplayMode::Window) context.SetClock(std::make_unique<WindowFrameClock>(*display.window));
  return true;
}

// Feeds one frame's platform events into the game. False when the player closed the window.
bool PumpEvents(Display& display, host::HostContext& context, host::FrameLoop& loop) {
  const host::sdl::WindowEvents events = display.window->PollEvents();
  if (events.resized && display.renderer) ApplyDisplaySize(display, context);
  if (events.focusLost || events.focusGained) host::NotifyFocus(context, events.focusGained);
  host::Device::Of(context).lettersDown = events.lettersDown;
  host::Device::Of(context).backPresses += events.backPresses;
  const host::Screen& screen = host::Screen::Of(context);
  for (host::PointerEvent e : events.pointer) {
    const glm::vec2 p = screen.FromNative({e.x, e.y});  // the window reports drawable pixels
    e.x = p.x;
    e.y = p.y;
    loop.QueuePointerEvent(e);
  }
  return !events.quitRequested;
}

bool SavePicture(host::Renderer& renderer, const std::string& path) {
  const std::filesystem::path file(path);
  if (file.has_parent_path()) {
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
  }
  return host::SavePng(path, renderer.ReadPixels());
}

// Draws frame `frame` (1-based), saves the pictures asked for and shows it.
// Headless, nobody sees a frame that is not saved, so only those are drawn
// (rendering reads the scene and never changes it: the run is the same).
// False when a picture could not be written.
bool DrawFrame(const app::ProgramOptions& options, Display& display, host::HostContext& context,
               std::int64_t frame) {
  if (!display.renderer || (options.headless && !app::WantsPicture(options, frame))) return true;
  FollowRenderResolution(display, context);
  display.scene->RenderScene();
  bool saved = true;
  if (!options.screenshot.empty() && frame == app::ScreenshotFrame(options)) {
    saved = SavePicture(*display.renderer, options.screenshot) && saved;
  }
  if (app::InScreenshotSeries(options, frame)) {
    saved = SavePicture(*display.renderer, app::SeriesFileName(options, frame)) && saved;
  }
  display.window->Present();
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  app::ProgramOptions options;
  if (auto exitCode = app::ParseProgramOptions(argc, argv, options)) return *exitCode;

  if (options.scene == "list") {
    for (const auto& scene : app::DeveloperScenes()) std::printf("%s\t%s\n", scene.name.c_str(), scene.summary.c_str());
    return 0;
  }

  // A bad script is refused before anything starts.
  std::optional<drawfight::InputScriptPlayer> script;
  if (!options.inputScript.empty()) {
    std::string error;
    std::optional<drawfight::InputScript> loaded = drawfight::InputScript::LoadFile(options.inputScript, error);
    if (!loaded) {
      std::fprintf(stderr, "drawfight: %s\n", error.c_str());
      return 2;
    }
    script.emplace(std::move(*loaded));
    if (options.headless && !options.frames) options.frames = script->LastFrame() + app::kFramesAfterScript;
  }

  host::HostContext::Options hostOptions;
  hostOptions.seed = options.seed;
  hostOptions.virtualClock = options.headless;
  host::HostContext context(hostOptions);
  host::HostContext::SetCurrent(&context);
  host::RegisterRenderComponents(context.registry);
  host::RegisterUiComponents(context.registry);
  host::InstallUiInput(context);
  if (const std::string language = host::SystemLanguage(); !language.empty()) {
    host::Device::Of(context).language = language;
  }

  Display display;
  if (!OpenDisplay(options, context, display)) {
    std::fprintf(stderr, "drawfight: no display (see the log above)\n");
    host::HostContext::SetCurrent(nullptr);
    return 1;
  }

  if (!options.scene.empty()) {
    const app::DeveloperScene* scene = app::FindDeveloperScene(options.scene);
    if (!scene) {
      std::fprintf(stderr, "drawfight: no developer scene '%s' (try --scene list)\n", options.scene.c_str());
      host::HostContext::SetCurrent(nullptr);
      return 2;
    }
    // A scene's record goes to --data-dir, or to a folder of the scene's
    // own: never over a player's save.
    if (!options.dataDir.empty()) context.storage = progression::OpenDataFolder(options.dataDir);
    app::EnsureSceneStorage(context, "drawfight-scene-" + options.scene);
    scene->build(context);
  }

  // Without a developer scene the program is the game.
  std::unique_ptr<app::GameRun> game;
  if (options.scene.empty()) {
    std::string error;
    game = app::GameRun::Start(options, context, error);
    if (!game) {
      std::fprintf(stderr, "drawfight: %s\n", error.c_str());
      host::HostContext::SetCurrent(nullptr);
      return 2;
    }
  }

  std::optional<drawfight::InputRecorder> recorder;
  if (!options.recordInput.empty()) recorder.emplace(context);

  host::FrameLoop loop(context);
  int exitCode = 0;
  std::int64_t frame = 0;
  // One frame of the program; false when it should stop.
  auto step = [&]() -> bool {
    ++frame;
    if (options.frames && frame > *options.frames) return false;
    if (!PumpEvents(display, context, loop)) return false;
    if (script) script->BeforeFrame(loop, context);
    if (game) game->BeforeFrame(loop);
    loop.RunFrame();
    if (game) game->AfterFrame();
    host::Device::Of(context).backPresses = 0;
    if (!DrawFrame(options, display, context, frame)) exitCode = 1;
    return !(game && game->Finished());
  };
#ifdef __EMSCRIPTEN__
  // The browser calls the frame; the page lives on after main returns.
  app::RunBrowserLoop(step);
  return 0;
#else
  while (step()) {
  }
#endif
  if (recorder) {
    std::string error;
    if (!recorder->WriteFile(options.recordInput, error)) {
      std::fprintf(stderr, "drawfight: %s\n", error.c_str());
      exitCode = 1;
    }
  }
  if (game) exitCode = std::max(exitCode, game->Finish());
  context.scene.Clear();
  context.renderer = nullptr;
  host::HostContext::SetCurrent(nullptr);
  return exitCode;
}
