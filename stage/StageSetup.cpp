/*
 * Fills a registry with the component names and fields that level templates may use, and gives the
 * game wiring two callbacks. The camera callback stores the manager in data.game.camera and the
 * rig callback reads it from there, so cameras must be initialised before a rig is made if the rig
 * is to have one.
 */
#include "stage/StageSetup.h"

#include "frame/Level.h"
#include "engine/core/context.h"
#include "engine/physics/physics_components.h"
#include "stage/CameraManager.h"
#include "stage/LevelStageCar.h"
#include "stage/LevelStagePlane.h"
#include "stage/LevelStageTrain.h"
#include "stage/LevelStargeWater.h"
#include "stage/StageRig.h"

namespace drawfight {

void RegisterStageComponents(host::ComponentRegistry& registry) {
  // One name stands for its whole group: a registry that already has "Rigidbody" gets no physics
  // kinds from here, and likewise "VirtualCamera" for the cameras.
  if (!registry.Find("Rigidbody")) host::RegisterPhysicsComponents(registry);
  if (!registry.Find("VirtualCamera")) host::RegisterCameraComponents(registry);
  registry.Register<LevelGround>("LevelGround");
  registry.Register<LevelStage>("LevelStage")
      .Field("overrideFogSettings", &LevelStage::overrideFogSettings)
      .Field("fogEnabled", &LevelStage::fogEnabled)
      .Field("fogColor", &LevelStage::fogColor)
      .Field("fogDensity", &LevelStage::fogDensity)
      .Field("overrideStageMaterial", &LevelStage::overrideStageMaterial)
      .Field("addColor", &LevelStage::addColor)
      .Field("emissionColor", &LevelStage::emissionColor)
      .Field("items", &LevelStage::items)
      .Field("grounds", &LevelStage::grounds);
  registry.Register<LevelStageCar>("LevelStageCar").Field("_wheels", &LevelStageCar::_wheels);
  registry.Register<LevelStageTrain>("LevelStageTrain");
  registry.Register<LevelStargeWater>("LevelStargeWater");
  registry.Register<LevelStagePlane>("LevelStagePlane")
      .Field("rotation", &LevelStagePlane::rotation)
      .Field("renderer", &LevelStagePlane::renderer);
  registry.Register<LevelCamera>("LevelCamera")
      .Field("impulseSource", &LevelCamera::impulseSource)
      .Field("virtualCameras", &LevelCamera::virtualCameras)
      .Field("targetGroups", &LevelCamera::targetGroups)
      .Field("lights", &LevelCamera::lights);
  registry.Register<CameraManager>("CameraManager");
}

void InstallStage(GameWiring& wiring) {
  // The host context is looked up when the callback runs, not when the wiring is installed.
  wiring.initializeCameras = [](Data& data) {
    CameraManager& cameras = CameraManager::EnsureBootCamera(host::HostContext::Current().scene);
    cameras.Initialize();
    data.game.camera = &cameras;
  };
  // A manager that is still null is passed on as it is; StageRig then takes its view from the
  // rig's first virtual camera.
  wiring.makeRig = [](Data& data, Level& level) -> std::unique_ptr<LevelRig> {
    return std::make_unique<StageRig>(level.Object(), data.game.camera.Get());
  };
}

}  // namespace drawfight
