#pragma once
// What a fighter asks of the parts of the game above it: its floating HUD,
// the level's HUD and the level's reward preview. The run's wiring holds one
// set; the level copies it into each of its fighters before their level
// start. An empty member does nothing (tests, tools, developer scenes).
#include <functional>

#include "engine/core/routine.h"
#include "engine/core/scene.h"

namespace progression {
struct SkillMaster;
}

namespace drawfight {

struct Data;
class Character;

struct FighterHooks {
  /// Connects a fighter's newly created floating HUD to the fighter.
  std::function<void(Data&, Character&, host::SceneObject& ui)> setUi;
  /// Shows or hides the HP bar of a fighter's floating HUD.
  std::function<void(host::SceneObject& ui, bool visible)> setHpVisible;
  /// Shows the name of a skill the player performs on the level's HUD.
  std::function<void(Data&, const progression::SkillMaster&)> showSkill;
  /// Makes the level's skill-preview routine (played between the player's
  /// first skills on level 1).
  std::function<host::Routine(Data&)> startSkillPreview;
};

}  // namespace drawfight
