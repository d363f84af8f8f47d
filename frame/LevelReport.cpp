/*
 * Condenses the stream of game events into one line per level. Add opens a line at a level start,
 * counts hits and coins into it and stores it at the clear or fail event; Finish stores a line
 * still open when the run stops. Events must arrive in time order, as durations are differences
 * from the start time.
 */
#include "frame/LevelReport.h"

#include <cstdio>

namespace drawfight {

namespace {
std::string Fixed(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return buffer;
}
}  // namespace

void LevelReport::Add(const StampedEvent& event) {
  const nlohmann::ordered_json& f = event.fields;
  if (event.type == game_event::kLevelStart) {
    _running = true;
    _start = event.time;
    // A start while a line is still open begins afresh, and the open line is not stored.
    _current = Line{};
    _current.level = f.value("level", 0);
    return;
  }
  // Hits and coins outside a running level belong to no line and are ignored.
  if (!_running) return;
  if (event.type == game_event::kHit) {
    if (f.value("victim", std::string()) == "player") {
      ++_current.hitsTaken;
    } else {
      ++_current.hitsDealt;
    }
  } else if (event.type == game_event::kCoins) {
    _current.coins += f.value("added", 0);
  } else if (event.type == game_event::kLevelCleared || event.type == game_event::kLevelFailed) {
    _current.outcome = event.type == game_event::kLevelCleared ? "cleared" : "failed";
    // A start at 12.5 and an end at 40 give 27.5 seconds.
    _current.seconds = event.time - _start;
    _lines.push_back(_current);
    _running = false;
  }
}

void LevelReport::Finish(double time) {
  // Does nothing when no level is open, so a second call adds no second line.
  if (!_running) return;
  _current.outcome = "unfinished";
  _current.seconds = time - _start;
  _lines.push_back(_current);
  _running = false;
}

int LevelReport::Ended() const {
  int ended = 0;
  for (const Line& line : _lines) ended += line.outcome != "unfinished";
  return ended;
}

std::string LevelReport::Format(const Line& line) {
  // Gives for example "level 3 cleared 27.50s hits 8 dealt 2 taken coins 40".
  return "level " + std::to_string(line.level) + " " + line.outcome + " " + Fixed(line.seconds) + "s hits " +
         std::to_string(line.hitsDealt) + " dealt " + std::to_string(line.hitsTaken) + " taken coins " +
         std::to_string(line.coins);
}

std::string LevelReport::Text() const {
  std::string text;
  int cleared = 0, failed = 0, dealt = 0, taken = 0, coins = 0;
  double seconds = 0;
  for (const Line& line : _lines) {
    text += Format(line) + "\n";
    cleared += line.outcome == "cleared";
    failed += line.outcome == "failed";
    dealt += line.hitsDealt;
    taken += line.hitsTaken;
    coins += line.coins;
    // Adds unrounded values, so the total can differ from the printed lines: two levels of 0.004
    // each print 0.00 but sum to 0.01.
    seconds += line.seconds;
  }
  text += "summary levels " + std::to_string(_lines.size()) + " cleared " + std::to_string(cleared) + " failed " +
          std::to_string(failed) + " " + Fixed(seconds) + "s hits " + std::to_string(dealt) + " dealt " +
          std::to_string(taken) + " taken coins " + std::to_string(coins) + "\n";
  return text;
}

}  // namespace drawfight
