#pragma once
// One run of the game: boots the data folder, registers the components,
// builds the boot scene (main manager, level manager, input surface), has the
// game's installer wire it, and, when asked, the built-in player, the event
// trace and the level report. The program steps the frame loop; the session says
// when the requested levels are done.
#include <functional>
#include <memory>
#include <ostream>

#include "frame/GameEventHub.h"
#include "frame/GameOptions.h"
#include "frame/LevelReport.h"
#include "records/Data.h"
#include "engine/core/context.h"
#include "engine/core/frame_loop.h"

namespace drawfight {

class Autoplayer;
class MainManager;
struct GameWiring;

/// The parts of the game above the frame (stage, interface, ragdoll,
/// services) put themselves into a run here. Both steps are required; the
/// whole game's installer is app::WholeGame().
struct GameInstaller {
  /// Before the frame registers its own kinds.
  std::function<void(host::ComponentRegistry&)> registerComponents;
  /// Fills every required slot of the run's wiring, before the boot runs.
  std::function<void(GameWiring&)> wire;
};

class GameSession {
 public:
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  /// Call before each frame (the built-in player queues its events here).
  void BeforeFrame(host::FrameLoop& loop);
  /// Call after each frame (the safety stop counts frames here).
  void AfterFrame();
  /// The requested number of levels has ended, or the safety stop fired.
  bool Finished() const;
  const LevelReport& Report() const { return _report; }
  /// 0, or 1 when an error was logged since the boot.
  int ExitCode() const;

  MainManager& Main() const { return *_main; }
  /// Every game event of the run passes through here (listen to read them).
  GameEventHub& Events() const { return *_events; }
  Data* Record() const;

 private:
  friend std::unique_ptr<GameSession> BootGame(host::HostContext&, const GameOptions&, const GameInstaller&);
  GameSession(host::HostContext& context, const GameOptions& options);

  host::HostContext& _context;
  GameOptions _options;
  std::shared_ptr<GameEventHub> _events;
  EventTraceWriter _trace;
  LevelReport _report;
  std::unique_ptr<Autoplayer> _autoplayer;
  MainManager* _main = nullptr;
  std::int64_t _errorsAtBoot = 0;
  std::int64_t _levelFrames = 0;
  size_t _linesSeen = 0;
  bool _stalled = false;
};

/// Registers every component the frame's templates use ("Level",
/// "MainManager", "LevelManager", "InputManager" and the fighters).
void RegisterGameComponents(host::ComponentRegistry& registry);

/// Boots the game in `context` (storage on the data folder, components, boot
/// scene), put together by `install`. An installer without both steps, or a
/// wiring it leaves with an empty slot, stops the program with an error
/// that names the fix. The caller runs frames and calls
/// BeforeFrame/AfterFrame around each.
std::unique_ptr<GameSession> BootGame(host::HostContext& context, const GameOptions& options,
                                      const GameInstaller& install);

/// A whole headless run on the virtual clock with `seed`: boots, plays until
/// the requested levels have ended, writes the report to `out`, returns the
/// exit code.
int RunHeadlessGame(const GameOptions& options, std::uint64_t seed, std::ostream& out,
                    const GameInstaller& install);

}  // namespace drawfight
