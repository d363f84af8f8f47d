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
  /// The first level to play (the user record's level is set to it at boot);
  /// 0 plays on from the saved level.
  int firstLevel = 0;
  /// Stop after this many levels have ended, cleared or failed ("--levels");
  /// 0 plays on for ever.
  int levels = 0;
  /// Write one JSON line per game event to this file ("--trace"); empty: none.
  std::string tracePath;
  /// Print the game's log lines (the shipped game discards them).
  bool printLog = false;
  /// Safety stop: a level that has not ended after this many frames ends
  /// the run (reported as unfinished). 0: no limit.
  std::int64_t maxFramesPerLevel = 60 * 60 * 5;
};

/// The levels of "--levels": "N" (N levels from the saved one, N ≥ 1) or
/// "A-B" (levels A to B, 1 ≤ A ≤ B). Sets `firstLevel` and `levels` of
/// `options`; on bad text returns a message and leaves `options` alone.
std::optional<std::string> ParseLevelRange(std::string_view text, GameOptions& options);

}  // namespace drawfight
