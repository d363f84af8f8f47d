#pragma once
// The whole game as the program plays it: the frame's run with the real
// stage, cameras and level interface put in place of the frame's stand-ins.
#include "frame/GameSession.h"

namespace app {

/// Registers the stage's and the interface's kinds and wires the stage rig,
/// the cameras and the level HUD into the run.
drawfight::GameInstaller WholeGame();

/// Only the kinds of WholeGame: every template loads, while the frame's own
/// stand-ins stay wired (the frame's scenario tests).
drawfight::GameInstaller GameKinds();

}  // namespace app
