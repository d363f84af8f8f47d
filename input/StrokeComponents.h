#pragma once
// Registration of the stroke components ("PlayerSkillUi", "InputManager" and
// the tube "LineGenerator") with a context's registry; the program and the
// tests call it after creating the context.
#include "engine/core/component_registry.h"

namespace drawfight {

void RegisterStrokeComponents(host::ComponentRegistry& registry);

}  // namespace drawfight
