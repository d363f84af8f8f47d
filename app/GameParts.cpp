#include "app/GameParts.h"

#include "frame/GameWiring.h"
#include "engine/physics/physics_scene.h"
#include "ragdoll/GamePhysics.h"
#include "stage/StageSetup.h"
#include "ui/UiSetup.h"

namespace app {

namespace {

void RegisterWholeGameKinds(host::ComponentRegistry& registry) {
  // The physics world with its components, the animator and the puppets
  // come first: the stage's own registration keeps what is there.
  if (host::HostContext* context = host::HostContext::TryCurrent()) drawfight::InstallGamePhysics(*context);
  drawfight::RegisterStageComponents(registry);
  drawfight::RegisterUiGameComponents(registry);
}

// No stand-in bodies: the fighters load their models (Players/…, Enemies/…)
// and move as active ragdolls on the physics world, which the level steps.
void WireFighters(drawfight::GameWiring& wiring) {
  wiring.makeFighterRig = nullptr;
  wiring.simulatePhysics = [](float seconds) { host::PhysicsScene::Current().Step(seconds); };
}

}  // namespace

drawfight::GameInstaller WholeGame() {
  drawfight::GameInstaller install;
  install.registerComponents = RegisterWholeGameKinds;
  install.wire = [](drawfight::GameWiring& wiring) {
    drawfight::InstallStage(wiring);
    drawfight::InstallLevelUi(wiring);
    WireFighters(wiring);
  };
  return install;
}

drawfight::GameInstaller GameKinds() {
  drawfight::GameInstaller install;
  install.registerComponents = [](host::ComponentRegistry& registry) {
    drawfight::RegisterStageComponents(registry);
    drawfight::RegisterUiGameComponents(registry);
  };
  return install;
}

}  // namespace app
