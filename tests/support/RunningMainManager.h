#pragma once
// A main manager for tests of one part of a level (a prop, the HUD) that
// reach the run's wiring: wired by the whole game's installer and enabled,
// so it is the running main manager with a game record of its own. It plays
// no level (no level manager); the test drives its own objects. Tests that
// use it link `game_parts`.
#include "app/SceneMainManager.h"
#include "engine/core/scene.h"

namespace testing_support {

inline drawfight::MainManager& StartRunningMainManager(host::Scene& scene) {
  return app::StartWiredMainManager(scene);
}

}  // namespace testing_support
