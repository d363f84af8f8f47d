#pragma once
// Puts the level interface into the game: its component kinds and the
// wiring that gives every level its LevelUi and every fighter its labels.
#include "frame/GameWiring.h"
#include "engine/core/component_registry.h"

namespace drawfight {

/// Registers "LevelUi", its elements, "UiButton", the fighter labels and
/// the notice that progress is not being saved.
void RegisterUiGameComponents(host::ComponentRegistry& registry);

/// Sets `makeHud` and the fighters' label and skill-name hooks.
void InstallLevelUi(GameWiring& wiring);

}  // namespace drawfight
