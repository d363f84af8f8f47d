#pragma once
// The whole game as the program plays it, put together in one place: the
// physics world and active ragdolls, the stage with its props and cameras,
// the level interface, and the local services.
#include "frame/GameSession.h"

namespace app {

/// Registers the physics', stage's and interface's kinds and fills every
/// slot of the run's wiring: the program, the benchmarks and the game's
/// tests all boot with it.
drawfight::GameInstaller WholeGame();

}  // namespace app
