/*
 * Turns the program options into a booted game session, passes the frame calls on to it, and ends
 * with its report and exit code. BeforeFrame and AfterFrame go around each frame; Finish comes
 * last, because it destroys the session that the other methods use.
 */
#include "app/GameRun.h"

#include <cstdio>
#include <iostream>

#include "app/GameAds.h"
#include "app/GameParts.h"
#include "app/GameSound.h"
#include "frame/GameOptions.h"
#include "frame/GameSession.h"
#include "frame/MainManager.h"

namespace app {

GameRun::GameRun(const ProgramOptions& options, host::HostContext& context) : options_(options), context_(context) {}

// Defined here, where GameSound and GameSession are complete types, which the unique_ptr members
// need to delete them.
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
  run->sound_ = std::make_unique<GameSound>(options.headless);
  // Each installer runs the wiring it wraps before its own, so the sound's services end up around
  // the ad services, which hold the local ones.
  run->session_ = drawfight::BootGame(context, game, run->sound_->Wrap(WithLocalAds(WholeGame(), options.ads, options.seed)));
  run->sound_->Listen(*run->session_, context);
  return run;
}

void GameRun::BeforeFrame(host::FrameLoop& loop) {
  session_->BeforeFrame(loop);
}

void GameRun::AfterFrame() {
  session_->AfterFrame();
  sound_->AfterFrame(context_);
}

bool GameRun::Finished() const { return session_->Finished(); }

int GameRun::Finish() {
  int exitCode = session_->ExitCode();
  if (!options_.levels.empty()) std::cout << session_->Report().Text() << std::flush;
  // The level's objects and routines go before the context's world and storage.
  session_.reset();
  return exitCode;
}

}  // namespace app
