#pragma once
// What the command line asks of a run of the game.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace drawfight {

struct GameOptions {
  /// The persistent data folder ("--data-dir"); empty: the platform's
  /// per-user folder (progression::ChooseDataFolder).
  std::string dataDir;
  /// The game plays itself ("--autoplay").
  bool autoplay = false;
  /// The run's seed ("--seed"); the built-in player's own generator starts
  /// from it (the game's generator is the host context's).
  std::uint64_t seed = 1;
  /// The first level to play (the user record's level is set to it at boot);
  /// 0 plays on from the saved level.
  int firstLevel = 0;
  /// Stop after this many levels have ended, cleared or failed ("--levels
  /// N"; a failed level is played again and counts again); 0: no count.
  int levels = 0;
  /// Stop once this level has been cleared ("--levels A-B"); 0: none.
  int lastLevel = 0;
  /// With `lastLevel`: a level failed this many times in a row ends the run.
  int maxTriesPerLevel = 10;
  /// Write one JSON line per game event to this file ("--trace"); empty: none.
  std::string tracePath;
  /// Print the game's log lines (the shipped game discards them).
  bool printLog = false;
  /// Safety stop: a level that has not ended after this many frames ends
  /// the run (reported as unfinished). 0: no limit.
  std::int64_t maxFramesPerLevel = 60 * 60 * 5;
};

/// The levels of "--levels": "N" (N levels from the saved one, N ≥ 1) or
/// "A-B" (from level A until level B is cleared, 1 ≤ A ≤ B). Sets
/// `firstLevel`, `levels` and `lastLevel` of `options`; on bad text returns a
/// message and leaves `options` alone.
std::optional<std::string> ParseLevelRange(std::string_view text, GameOptions& options);

}  // namespace drawfight
