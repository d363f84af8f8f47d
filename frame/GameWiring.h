#pragma once
// How the frame reaches the parts of the game it does not own: the platform
// services, the level's interface and its camera rig and stage, and the
// physics simulation. The program fills it at boot; every member has a
// working stand-in so the frame runs on its own (tests, headless runs).
#include <functional>
#include <memory>

#include "fighters/FighterRig.h"
#include "services/BootServices.h"
#include "frame/LevelHud.h"
#include "frame/LevelRig.h"

namespace drawfight {

class Level;

struct GameWiring {
  /// Never null once the main manager has booted.
  std::shared_ptr<BootServices> services;
  /// Creates the HUD of a level (as a child of the level object).
  std::function<std::unique_ptr<LevelHud>(Data&, Level&)> makeHud;
  /// Gives a fighter of a level its bodies before its level start (a
  /// fighter that has a rig then loads no model); empty: the fighters load
  /// their models.
  std::function<std::unique_ptr<FighterRig>(host::SceneObject& fighter)> makeFighterRig;
  /// Creates the camera rig and stage adapter of a level.
  std::function<std::unique_ptr<LevelRig>(Data&, Level&)> makeRig;
  /// Advances the physics world by exactly `seconds` (one explicit step,
  /// poses written back, contacts delivered).
  std::function<void(float seconds)> simulatePhysics;
  /// Switches the engine's own fixed-rate stepping on or off.
  std::function<void(bool automatic)> setAutoPhysics;
  /// Boot calls into the camera service and the debug hooks.
  std::function<void(Data&)> initializeCameras;
  std::function<void(Data&)> initializeDebug;
  /// The level frame's debug keys (once a level frame, after the buttons).
  std::function<void(Data&)> updateDebug;

  /// Fills every empty member with its stand-in.
  void FillStandIns();
};

}  // namespace drawfight
