#pragma once
// The game as the program runs it: the game session (boot, levels, the
// built-in player, the event trace, the level report) with the real stage,
// cameras and level interface installed, and the report on standard output.
// (Scripted and recorded fingers are the program's own.)
#include <memory>
#include <string>

#include "app/ProgramOptions.h"
#include "engine/core/context.h"
#include "engine/core/frame_loop.h"

namespace drawfight {
class GameSession;
}  // namespace drawfight

namespace app {

class GameSound;

class GameRun {
 public:
  /// Boots the game in `context`. Returns null with `error` set when an
  /// option is unusable (a bad --levels).
  static std::unique_ptr<GameRun> Start(const ProgramOptions& options, host::HostContext& context,
                                        std::string& error);
  ~GameRun();

  /// Before every frame: the built-in player queues its events.
  void BeforeFrame(host::FrameLoop& loop);
  /// After every frame: the trace is flushed, the safety stop counts.
  void AfterFrame();
  /// The asked-for levels have ended.
  bool Finished() const;
  /// Prints the per-level report (when --levels was given); returns the
  /// exit code (1 when the game logged an error).
  int Finish();

 private:
  GameRun(const ProgramOptions& options, host::HostContext& context);

  ProgramOptions options_;
  host::HostContext& context_;
  std::unique_ptr<GameSound> sound_;
  std::unique_ptr<drawfight::GameSession> session_;
};

}  // namespace app
