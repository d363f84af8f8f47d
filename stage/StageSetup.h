#pragma once
// Puts the stage and cameras into the game: the component kinds the level
// templates use, and the wiring that gives every level its StageRig and the
// run its camera manager.
#include "frame/GameWiring.h"
#include "engine/core/component_registry.h"

namespace drawfight {

/// Registers "LevelStage", "LevelGround", "LevelStageCar", "LevelStageTrain",
/// "LevelStargeWater", "LevelStagePlane", "LevelCamera", "CameraManager",
/// the virtual-camera kinds and the physics kinds ("Rigidbody", "BoxCollider").
void RegisterStageComponents(host::ComponentRegistry& registry);

/// Sets `initializeCameras` (the boot camera with its brain) and `makeRig`.
void InstallStage(GameWiring& wiring);

}  // namespace drawfight
