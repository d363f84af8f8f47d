#include "LevelPlan.h"

#include <cmath>
#include <cstdio>

namespace levels {

const char* StageName(StageKind kind) {
  switch (kind) {
    case StageKind::Street: return "Street";
    case StageKind::Dojo: return "Dojo";
    case StageKind::Pier: return "Pier";
    case StageKind::Station: return "Station";
    case StageKind::Airfield: return "Airfield";
    case StageKind::Rooftop: return "Rooftop";
  }
  return "Street";
}

const char* TimeName(TimeOfDay time) {
  switch (time) {
    case TimeOfDay::Day: return "Day";
    case TimeOfDay::Morning: return "Morning";
    case TimeOfDay::Sunset: return "Sunset";
    case TimeOfDay::Dusk: return "Dusk";
    case TimeOfDay::Night: return "Night";
  }
  return "Day";
}

std::string LevelPlan::TemplateName() const {
  char name[16];
  std::snprintf(name, sizeof name, "Level_%02d", number);
  return name;
}

std::vector<LevelPlan> CataloguePlan() {
  // Six stages in turn; each visit is a step harder and at another hour.
  const StageKind order[] = {StageKind::Street,  StageKind::Dojo,     StageKind::Pier,
                             StageKind::Station, StageKind::Airfield, StageKind::Rooftop};
  const TimeOfDay hours[] = {TimeOfDay::Day, TimeOfDay::Morning, TimeOfDay::Sunset, TimeOfDay::Dusk, TimeOfDay::Night};
  // Opponents per level: one for the first lessons, up to four at the end.
  const int enemyCounts[30] = {1, 1, 1, 1, 1, 1, 2, 1, 2, 2, 2, 2, 2, 2, 3,
                               2, 2, 3, 2, 3, 3, 3, 3, 3, 3, 3, 4, 3, 4, 4};
  std::vector<LevelPlan> plan;
  for (int i = 0; i < 30; ++i) {
    LevelPlan p;
    p.number = i + 1;
    p.stage = order[i % 6];
    const int visit = i / 6;
    p.layout = visit;
    p.time = hours[(visit + i % 6) % 5];
    p.enemies = enemyCounts[i];
    // The opponents of a level share a budget of hit points that grows by one
    // a level: more opponents come with fewer points each (the last one holds
    // two more), so a level's length grows steadily while the fights change.
    const float budget = 10.0f + static_cast<float>(i);
    const float lastBonus = p.enemies > 1 ? kLastEnemyBonusHp : 0.0f;
    p.enemyHp = std::round((budget - lastBonus) / static_cast<float>(p.enemies) * 10.0f) / 10.0f;
    // Opponents dropping in anywhere near the player only on stages that are
    // solid ground all the way, and only once the basics are learnt.
    const bool solidStage = p.stage == StageKind::Street || p.stage == StageKind::Dojo || p.stage == StageKind::Airfield;
    p.randomSpawn = solidStage && p.number >= 12;
    plan.push_back(p);
  }
  return plan;
}

}  // namespace levels
