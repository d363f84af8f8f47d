#pragma once
// The catalogue's plan: which stage each level is on, at what time of day,
// how many opponents with how many hit points, and how hard its layout is.
#include <string>
#include <vector>

namespace levels {

enum class StageKind { Street, Dojo, Pier, Station, Airfield, Rooftop };
enum class TimeOfDay { Day, Morning, Sunset, Dusk, Night };

const char* StageName(StageKind kind);
const char* TimeName(TimeOfDay time);

/// Extra hit points of a level's last opponent when there are several.
inline constexpr float kLastEnemyBonusHp = 2.0f;

struct LevelPlan {
  int number = 1;               ///< 1-based; the template is "Level_" + two digits
  StageKind stage = StageKind::Street;
  TimeOfDay time = TimeOfDay::Day;
  int layout = 0;               ///< 0 (roomy) .. 4 (tight, hazards close)
  int enemies = 1;              ///< opponents, fought one after another
  float enemyHp = 10;           ///< base hit points of each opponent (the last of several holds kLastEnemyBonusHp more)
  bool randomSpawn = false;     ///< later opponents appear at a random spot near the player

  std::string TemplateName() const;
};

/// The whole catalogue in play order, easiest first.
std::vector<LevelPlan> CataloguePlan();

}  // namespace levels
