#pragma once
// What the command line asks of a run of the game.
#include <cstdint>
#include <string>

namespace drawfight {

struct GameOptions {
  /// The persistent data folder ("--data-dir"); empty: the platform's default.
  std::string dataDir;
  /// The game plays itself ("--autoplay").
  bool autoplay = false;
  /// Stop after this many levels have ended, cleared or failed ("--levels");
  /// 0 plays on for ever.
  int levels = 0;
  /// Write one JSON line per game event to this file ("--trace"); empty: none.
  std::string tracePath;
  /// Print the game's log lines (the shipped game discards them).
  bool printLog = false;
  /// Safety stop: a level that has not ended after this many frames ends
  /// the run (reported as unfinished).
  std::int64_t maxFramesPerLevel = 60 * 60 * 5;
};

}  // namespace drawfight
