#include "frame/GameSession.h"

#include "fighters/FighterComponents.h"
#include "frame/LevelUtil.h"
#include "frame/Autoplayer.h"
#include "input/InputManager.h"
#include "frame/Level.h"
#include "frame/LevelManager.h"
#include "frame/MainManager.h"
#include "services/DebugManager.h"
#include "services/LocalServices.h"
#include "services/LocalSystemService.h"
#include "engine/core/device.h"
#include "platform/log.h"
#include "engine/render/scene_render.h"
#include "engine/ui/ui.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/storage.h"
#include "progression/data_folder.h"

namespace drawfight {

void RegisterGameComponents(host::ComponentRegistry& registry) {
  RegisterFrameComponents(registry);
  RegisterFighterComponents(registry);
  // The program registers these when it draws; a run without a picture
  // (tests, --no-render) still loads the templates that carry them.
  if (!registry.Has("MeshRenderer")) host::RegisterRenderComponents(registry);
  if (!registry.Has("RectTransform")) host::RegisterUiComponents(registry);
  if (!registry.Has("VirtualCamera")) host::RegisterCameraComponents(registry);
}

GameSession::GameSession(host::HostContext& context, const GameOptions& options)
    : _context(context), _options(options) {}

GameSession::~GameSession() {
  // The level's routines and bodies go before the context's world and storage.
  _context.scene.Clear();
}

Data* GameSession::Record() const { return _main ? _main->data() : nullptr; }

std::unique_ptr<GameSession> BootGame(host::HostContext& context, const GameOptions& options,
                                      const GameInstaller& install) {
  if (!install.registerComponents || !install.wire) {
    StopWithWiringError(
        "[BootGame] no installer: pass the whole game's installer (app::WholeGame() in app/GameParts.h), "
        "which registers the stage's and interface's kinds and fills the wiring");
  }
  std::unique_ptr<GameSession> session(new GameSession(context, options));
  host::HostContext::SetCurrent(&context);
  session->_errorsAtBoot = host::Log::ErrorCount();

  if (!context.storage) {
    context.storage = progression::OpenDataFolder(options.dataDir);
  }
  install.registerComponents(context.registry);
  RegisterGameComponents(context.registry);

  session->_events = std::make_shared<GameEventHub>();
  GameSession* s = session.get();
  session->_events->Listen([s](const StampedEvent& e) { s->_report.Add(e); });
  if (!options.tracePath.empty() && session->_trace.Open(options.tracePath)) {
    session->_events->Listen([s](const StampedEvent& e) { s->_trace.Write(e); });
  }
  if (options.autoplay) session->_autoplayer = std::make_unique<Autoplayer>(options.seed);

  // The boot scene: the main manager with its level manager and input surface.
  host::SceneObject& root = context.scene.CreateObject("MainManager");
  root.SetActive(false);
  host::SceneObject& levels = root.CreateChild("LevelManager");
  host::SceneObject& input = root.CreateChild("InputManager");
  MainManager& main = root.AddComponent<MainManager>();
  main._level = &levels.AddComponent<LevelManager>();
  main._input = &input.AddComponent<InputManager>();
  main.printLog = options.printLog;
  main.wiring.fighters.startSkillPreview = [](Data& data) { return LevelUtil::CoStartSkillPreview(data); };
  install.wire(main.wiring);
  // The system service keeps its own part (test groups, reports, play time,
  // resolution, review) and forwards the rest to what the installer gave.
  if (main.wiring.services) {
    main.wiring.services = corvel::hypercasual::MakeLocalSystemService(context, main.wiring.services);
  }
  main.wiring.updateDebug = [debug = std::make_shared<corvel::DebugManager>(
                                 corvel::DebugSettings::ForThisBuild(), [ctx = &context](char key) {
                                   const std::vector<char>& keys = host::Device::Of(*ctx).lettersDown;
                                   return std::find(keys.begin(), keys.end(), key) != keys.end();
                                 })](Data& data) { debug->UpdateEvent(data); };
  main.wiring.RequireComplete("BootGame");
  session->_main = &main;
  root.SetActive(true);  // boots: the main manager is enabled
  if (Data* data = main.data()) {
    data->game.events = session->_events;
    // The boot has reached its one-frame pause; the first level starts after it.
    if (options.firstLevel > 0) data->user.level = options.firstLevel;
  }
  return session;
}

void GameSession::BeforeFrame(host::FrameLoop& loop) {
  Data* data = Record();
  if (data && !data->game.events) data->game.events = _events;
  if (_autoplayer && data) _autoplayer->BeforeFrame(*data, loop);
}

void GameSession::AfterFrame() {
  _trace.Flush();
  // A level that runs too long stops the run.
  if (_report.Lines().size() != _linesSeen) {
    _linesSeen = _report.Lines().size();
    _levelFrames = 0;
  }
  ++_levelFrames;
  if (_options.maxFramesPerLevel > 0 && _levelFrames > _options.maxFramesPerLevel && !_stalled) {
    _stalled = true;
    _report.Finish(_context.time.time);
    host::Log::Error("[GameSession] a level did not end within the frame limit");
  }
}

bool GameSession::Finished() const {
  if (_stalled) return true;
  // A run stops only between a level's end sequence and the next level:
  // stopping at the end itself would lose the clear, saved after the banner.
  if (!_report.LevelRunning()) return false;
  if (_options.levels > 0 && _report.Ended() >= _options.levels) return true;
  if (_options.lastLevel <= 0 || _report.Lines().empty()) return false;
  const std::vector<LevelReport::Line>& lines = _report.Lines();
  if (lines.back().level == _options.lastLevel && lines.back().outcome == "cleared") return true;
  // The same level failed too often in a row: the run would not end.
  int failedInARow = 0;
  for (auto line = lines.rbegin(); line != lines.rend() && line->level == lines.back().level; ++line) {
    if (line->outcome == "cleared") break;
    ++failedInARow;
  }
  return failedInARow >= _options.maxTriesPerLevel;
}

int GameSession::ExitCode() const { return host::Log::ErrorCount() > _errorsAtBoot ? 1 : 0; }

int RunHeadlessGame(const GameOptions& options, std::uint64_t seed, std::ostream& out,
                    const GameInstaller& install) {
  host::HostContext::Options contextOptions;
  contextOptions.seed = seed;
  GameOptions runOptions = options;
  runOptions.seed = seed;
  contextOptions.virtualClock = true;
  host::ScopedHostContext context(contextOptions);
  host::FrameLoop loop(context.Get());
  int exitCode = 0;
  {
    std::unique_ptr<GameSession> session = BootGame(context.Get(), runOptions, install);
    while (!session->Finished()) {
      session->BeforeFrame(loop);
      loop.RunFrame();
      session->AfterFrame();
      if (options.levels <= 0 && options.lastLevel <= 0 && context->time.frameCount > options.maxFramesPerLevel) break;
    }
    out << session->Report().Text();
    exitCode = session->ExitCode();
  }
  return exitCode;
}

}  // namespace drawfight
