#include "frame/GameSession.h"

#include "fighters/FighterComponents.h"
#include "fighters/Player.h"
#include "frame/LevelUtil.h"
#include "frame/Autoplayer.h"
#include "input/InputManager.h"
#include "frame/Level.h"
#include "frame/LevelManager.h"
#include "frame/MainManager.h"
#include "frame/PlainBodies.h"
#include "frame/PlainRig.h"
#include "frame/StageStandIns.h"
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
  registry.Register<PlainBodies>("PlainBodies");
  RegisterFighterComponents(registry);
  // The program registers these when it draws; a run without a picture
  // (tests, --no-render) still loads the templates that carry them.
  if (!registry.Has("MeshRenderer")) host::RegisterRenderComponents(registry);
  if (!registry.Has("RectTransform")) host::RegisterUiComponents(registry);
  if (!registry.Has("VirtualCamera")) host::RegisterCameraComponents(registry);
  RegisterStageStandIns(registry);
}

GameSession::GameSession(host::HostContext& context, const GameOptions& options)
    : context_(context), options_(options) {}

GameSession::~GameSession() {
  // The level's routines and bodies go before the context's world and storage.
  context_.scene.Clear();
}

Data* GameSession::Record() const { return main_ ? main_->data() : nullptr; }

std::unique_ptr<GameSession> BootGame(host::HostContext& context, const GameOptions& options,
                                      const GameInstaller& install) {
  std::unique_ptr<GameSession> session(new GameSession(context, options));
  host::HostContext::SetCurrent(&context);
  session->errorsAtBoot_ = host::Log::ErrorCount();

  if (!context.storage) {
    context.storage = progression::OpenDataFolder(options.dataDir);
  }
  host::Storage::SetCurrent(context.storage.get());
  if (install.registerComponents) install.registerComponents(context.registry);
  RegisterGameComponents(context.registry);
  Player::startSkillPreview = [](Data& data) { return LevelUtil::CoStartSkillPreview(data); };

  session->events_ = std::make_shared<GameEventHub>();
  GameSession* s = session.get();
  session->events_->Listen([s](const StampedEvent& e) { s->report_.Add(e); });
  if (!options.tracePath.empty() && session->trace_.Open(options.tracePath)) {
    session->events_->Listen([s](const StampedEvent& e) { s->trace_.Write(e); });
  }
  if (options.autoplay) session->autoplayer_ = std::make_unique<Autoplayer>(options.seed);

  // The boot scene: the main manager with its level manager and input surface.
  host::SceneObject& root = context.scene.CreateObject("MainManager");
  root.SetActive(false);
  host::SceneObject& levels = root.CreateChild("LevelManager");
  host::SceneObject& input = root.CreateChild("InputManager");
  MainManager& main = root.AddComponent<MainManager>();
  main._level = &levels.AddComponent<LevelManager>();
  main._input = &input.AddComponent<InputManager>();
  main.printLog = options.printLog;
  // Fighters get the stand-in bodies of their level until the active ragdoll is wired.
  main.wiring.makeFighterRig = [](host::SceneObject& fighter) -> std::unique_ptr<FighterRig> {
    PlainBodies* bodies = PlainBodies::ForLevelOf(fighter);
    return bodies ? bodies->MakeRig(fighter) : nullptr;
  };
  main.wiring.makeRig = [](Data&, Level& level) -> std::unique_ptr<LevelRig> {
    return std::make_unique<PlainRig>(FindGroundBoxes(level.Object()));
  };
  main.wiring.simulatePhysics = [](float seconds) {
    if (PlainBodies* bodies = PlainBodies::Current()) {
      bodies->Simulate(seconds);
    } else if (auto& world = host::HostContext::Current().physics) {
      world->Step(seconds);
    }
  };
  main.wiring.services = corvel::hypercasual::MakeLocalSystemService(context, std::make_shared<LocalServices>());
  main.wiring.updateDebug = [debug = std::make_shared<corvel::DebugManager>(
                                 corvel::DebugSettings::ForThisBuild(), [ctx = &context](char key) {
                                   const std::vector<char>& keys = host::Device::Of(*ctx).lettersDown;
                                   return std::find(keys.begin(), keys.end(), key) != keys.end();
                                 })](Data& data) { debug->UpdateEvent(data); };
  if (install.wire) install.wire(main.wiring);
  session->main_ = &main;
  root.SetActive(true);  // boots: the main manager is enabled
  if (Data* data = main.data()) {
    data->game.events = session->events_;
    // The boot has reached its one-frame pause; the first level starts after it.
    if (options.firstLevel > 0) data->user.level = options.firstLevel;
  }
  return session;
}

void GameSession::BeforeFrame(host::FrameLoop& loop) {
  Data* data = Record();
  if (data && !data->game.events) data->game.events = events_;
  if (autoplayer_ && data) autoplayer_->BeforeFrame(*data, loop);
}

void GameSession::AfterFrame() {
  trace_.Flush();
  // A level that runs too long stops the run.
  if (report_.Lines().size() != linesSeen_) {
    linesSeen_ = report_.Lines().size();
    levelFrames_ = 0;
  }
  ++levelFrames_;
  if (options_.maxFramesPerLevel > 0 && levelFrames_ > options_.maxFramesPerLevel && !stalled_) {
    stalled_ = true;
    report_.Finish(context_.time.time);
    host::Log::Error("[GameSession] a level did not end within the frame limit");
  }
}

bool GameSession::Finished() const {
  if (stalled_) return true;
  // A run stops only between a level's end sequence and the next level:
  // stopping at the end itself would lose the clear, saved after the banner.
  if (!report_.LevelRunning()) return false;
  if (options_.levels > 0 && report_.Ended() >= options_.levels) return true;
  if (options_.lastLevel <= 0 || report_.Lines().empty()) return false;
  const std::vector<LevelReport::Line>& lines = report_.Lines();
  if (lines.back().level == options_.lastLevel && lines.back().outcome == "cleared") return true;
  // The same level failed too often in a row: the run would not end.
  int failedInARow = 0;
  for (auto line = lines.rbegin(); line != lines.rend() && line->level == lines.back().level; ++line) {
    if (line->outcome == "cleared") break;
    ++failedInARow;
  }
  return failedInARow >= options_.maxTriesPerLevel;
}

int GameSession::ExitCode() const { return host::Log::ErrorCount() > errorsAtBoot_ ? 1 : 0; }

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
  host::Storage::SetCurrent(nullptr);
  return exitCode;
}

}  // namespace drawfight
