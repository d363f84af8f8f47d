#pragma once
// One call that puts a level's real parts into the game: the stage, its
// props and camera rig with the run's camera manager, and the level HUD with
// the fighters' labels. Call before the main manager boots, and before any
// stand-in registration (stand-ins register only kinds still missing).
#include "frame/GameWiring.h"
#include "engine/core/component_registry.h"
#include "stage/StageSetup.h"
#include "ui/UiSetup.h"

namespace drawfight {

inline void InstallLevelParts(host::ComponentRegistry& registry, GameWiring& wiring) {
  RegisterStageComponents(registry);
  RegisterUiGameComponents(registry);
  InstallStage(wiring);
  InstallLevelUi(wiring);
}

}  // namespace drawfight
