#pragma once
// A main manager for tests of one part of a level (a prop, the HUD) that
// reach the run's wiring: wired by the whole game's installer and enabled,
// so it is the running main manager with a game record of its own. It plays
// no level (no level manager); the test drives its own objects. Tests that
// use it link `game_parts`.
#include "app/GameParts.h"
#include "engine/core/scene.h"
#include "frame/MainManager.h"

namespace testing_support {

inline drawfight::MainManager& StartRunningMainManager(host::Scene& scene) {
  host::SceneObject& root = scene.CreateObject("MainManager");
  root.SetActive(false);
  drawfight::MainManager& main = root.AddComponent<drawfight::MainManager>();
  app::WholeGame().wire(main.wiring);
  root.SetActive(true);  // boots: the wiring is checked, the record made
  return main;
}

}  // namespace testing_support
