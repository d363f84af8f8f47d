#pragma once
// How the frame reaches the parts of the game it does not own: the platform
// services, the level's interface and its camera rig and stage, and the
// physics simulation. The game's installer fills it before the boot
// (app::WholeGame() for the game the program plays); a boot with an empty
// slot stops with an error naming the slot and the fix.
#include <functional>
#include <memory>
#include <string>

#include "fighters/FighterHooks.h"
#include "fighters/FighterRig.h"
#include "services/BootServices.h"
#include "frame/LevelHud.h"
#include "frame/LevelRig.h"

namespace drawfight {

class Level;

struct GameWiring {
  /// The services the game asks for (the local services the game ships).
  std::shared_ptr<BootServices> services;
  /// Creates the HUD of a level (as a child of the level object).
  std::function<std::unique_ptr<LevelHud>(Data&, Level&)> makeHud;
  /// Optional: gives a fighter of a level its bodies before its level start
  /// (a fighter that has a rig then loads no model); empty: the fighters
  /// load their models and move as active ragdolls.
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
  /// What the fighters call in the HUD and the level; the level hands a copy
  /// to each of its fighters at level start.
  FighterHooks fighters;
  /// The level frame's debug keys (once a level frame, after the buttons).
  std::function<void(Data&)> updateDebug;

  /// The name of the first required slot that is empty, or "" when every
  /// required slot is filled (`makeFighterRig` may stay empty).
  std::string MissingSlot() const;
  /// Stops the program with an error when a required slot is empty: the
  /// message names the slot, `who` asked, and how to fill it.
  void RequireComplete(const char* who) const;
};

/// Stops the program: `message` goes to the log and to the error stream,
/// then the process aborts. For a game put together wrongly, which no
/// player can recover from.
[[noreturn]] void StopWithWiringError(const std::string& message);

}  // namespace drawfight
