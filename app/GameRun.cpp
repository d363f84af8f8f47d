#include "app/GameRun.h"

#include <cstdio>
#include <iostream>

#include "app/GameView.h"
#include "frame/GameOptions.h"
#include "frame/GameSession.h"
#include "frame/MainManager.h"
#include "stroke/InputScript.h"

namespace app {

GameRun::GameRun(const ProgramOptions& options, host::HostContext& context) : options_(options), context_(context) {}

GameRun::~GameRun() = default;

std::unique_ptr<GameRun> GameRun::Start(const ProgramOptions& options, host::HostContext& context,
                                        std::string& error) {
  drawfight::GameOptions game;
  game.dataDir = options.dataDir;
  game.autoplay = options.autoplay;
  game.seed = options.seed;
  game.tracePath = options.trace;
  game.printLog = options.log;
  if (!options.levels.empty()) {
    if (auto message = drawfight::ParseLevelRange(options.levels, game)) {
      error = *message;
      return nullptr;
    }
  }
  // A person at the window may take as long as they like over a level.
  if (!options.headless) game.maxFramesPerLevel = 0;

  std::unique_ptr<GameRun> run(new GameRun(options, context));
  if (!options.inputScript.empty()) {
    std::optional<drawfight::InputScript> script = drawfight::InputScript::LoadFile(options.inputScript, error);
    if (!script) return nullptr;
    run->script_ = std::make_unique<drawfight::InputScriptPlayer>(std::move(*script));
  }
  if (!options.recordInput.empty()) run->recorder_ = std::make_unique<drawfight::InputRecorder>(context);
  if (context.renderer) run->view_ = std::make_unique<GameView>(context);
  run->session_ = drawfight::BootGame(context, game);
  return run;
}

void GameRun::BeforeFrame(host::FrameLoop& loop) {
  if (script_) script_->BeforeFrame(loop, context_);
  session_->BeforeFrame(loop);
}

void GameRun::AfterFrame() {
  session_->AfterFrame();
  if (view_) view_->Update(session_->Record());
}

bool GameRun::Finished() const { return session_->Finished(); }

int GameRun::Finish() {
  int exitCode = session_->ExitCode();
  if (!options_.levels.empty()) std::cout << session_->Report().Text() << std::flush;
  if (recorder_) {
    std::string error;
    if (!recorder_->WriteFile(options_.recordInput, error)) {
      std::fprintf(stderr, "drawfight: %s\n", error.c_str());
      exitCode = 1;
    }
  }
  // The level's objects and routines go before the context's world and storage.
  session_.reset();
  return exitCode;
}

}  // namespace app
