/*
 * Passes one registry to the Register function of each stroke component, so a single call covers
 * them.
 */
#include "input/StrokeComponents.h"

#include "input/InputManager.h"
#include "stroke/LineGeneratorComponent.h"
#include "stroke/PlayerSkillUi.h"

namespace drawfight {

void RegisterStrokeComponents(host::ComponentRegistry& registry) {
  InputManager::Register(registry);
  PlayerSkillUi::Register(registry);
  LineGeneratorComponent::Register(registry);
}

}  // namespace drawfight
