#pragma once
// The headless run's report: one line per level that ended (level number,
// cleared or failed, game seconds, hits dealt and taken, coins earned), then a
// summary. Built from the game events, so it is the same for the same seed.
#include <string>
#include <vector>

#include "frame/GameEventHub.h"

namespace drawfight {

class LevelReport {
 public:
  struct Line {
    int level = 0;
    std::string outcome;  ///< "cleared", "failed" or "unfinished"
    double seconds = 0;   ///< scaled game seconds from the start to the end of play
    int hitsDealt = 0;
    int hitsTaken = 0;
    int coins = 0;
  };

  /// Feeds one event (level start, hit, coins, level end).
  void Add(const StampedEvent& event);
  /// Closes a level still running when the run stops.
  void Finish(double time);

  const std::vector<Line>& Lines() const { return _lines; }
  /// Levels that ended, cleared or failed.
  int Ended() const;
  /// A level is being played: it has started and not ended yet. After a
  /// level's end this turns true again only when the next level starts, that
  /// is once the end sequence (with the save of a clear) is over.
  bool LevelRunning() const { return _running; }
  /// The report text: one line per level, then the summary line.
  std::string Text() const;
  static std::string Format(const Line& line);

 private:
  bool _running = false;
  double _start = 0;
  Line _current;
  std::vector<Line> _lines;
};

}  // namespace drawfight
