#pragma once
// Game events for the event trace: level start, strokes, skills, hits,
// knock-outs, level ends, coins, growth purchases. Whoever causes an event reports it through
// the record's sink; there is no sink unless a trace was asked for, so
// reporting costs nothing in normal play.
#include <nlohmann/json.hpp>
#include <string_view>

namespace drawfight {

/// Receives game events. The sink stamps each with the frame number and the
/// game time; `fields` carry the event's own values under stable names.
class GameEventSink {
 public:
  virtual ~GameEventSink() = default;
  virtual void Emit(std::string_view type, nlohmann::ordered_json fields) = 0;
};

/// Event type names (the "event" member of each trace line).
namespace game_event {
inline constexpr std::string_view kLevelStart = "level_start";      ///< level, template, enemies
inline constexpr std::string_view kStrokeReleased = "stroke";       ///< bone, key, template, score
inline constexpr std::string_view kSkillStart = "skill_start";      ///< fighter, key, x
inline constexpr std::string_view kSkillEnd = "skill_end";          ///< fighter, key, x
inline constexpr std::string_view kHit = "hit";                     ///< attacker, victim, bones, damage, hp
inline constexpr std::string_view kKnockOut = "knock_out";          ///< fighter, x, cause ("hit" or "fall")
inline constexpr std::string_view kLevelCleared = "level_cleared";  ///< level
inline constexpr std::string_view kLevelFailed = "level_failed";    ///< level
inline constexpr std::string_view kCoins = "coins";                 ///< added, total
inline constexpr std::string_view kGrowth = "growth";               ///< stat, level, paid, coins, total
inline constexpr std::string_view kRewardProgress = "reward_progress";  ///< skill, progress, max
inline constexpr std::string_view kSkillUnlocked = "skill_unlocked";    ///< skill, by
inline constexpr std::string_view kWindowOpen = "window_open";      ///< window
inline constexpr std::string_view kWindowClose = "window_close";    ///< window
}  // namespace game_event

}  // namespace drawfight
