/*
 * Passes one registry to the Register functions of InputManager and PlayerSkillUi in turn.
 */
#include "stroke/StrokeComponents.h"

#include "stroke/InputManager.h"
#include "stroke/PlayerSkillUi.h"

namespace drawfight {

void RegisterStrokeComponents(host::ComponentRegistry& registry) {
  InputManager::Register(registry);
  PlayerSkillUi::Register(registry);
}

}  // namespace drawfight
