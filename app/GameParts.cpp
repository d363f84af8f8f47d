#include "app/GameParts.h"
#include "engine/core/context.h"
#include "engine/ui/events.h"

#include <memory>

#include "engine/core/context.h"
#include "engine/physics/physics_scene.h"
#include "frame/GameWiring.h"
#include "platform/physics.h"
#include "ragdoll/GamePhysics.h"
#include "services/LocalServices.h"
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

// The fighters load their models (Players/…, Enemies/…) and move as active
// ragdolls on the physics world, which the level steps itself; the engine's
// own stepping is switched by the user's physics setting.
void WirePhysics(drawfight::GameWiring& wiring) {
  wiring.makeFighterRig = nullptr;
  wiring.simulatePhysics = [](float seconds) { host::PhysicsScene::Current().Step(seconds); };
  wiring.setAutoPhysics = [](bool automatic) {
    if (auto& world = host::HostContext::Current().physics) world->SetAutoSimulation(automatic);
  };
}

}  // namespace

drawfight::GameInstaller WholeGame() {
  drawfight::GameInstaller install;
  install.registerComponents = RegisterWholeGameKinds;
  install.wire = [](drawfight::GameWiring& wiring) {
    wiring.services = std::make_shared<drawfight::LocalServices>();
    // The interface takes the finger before the game does.
    host::InstallUiInput(host::HostContext::Current());
    drawfight::InstallStage(wiring);
    drawfight::InstallLevelUi(wiring);
    WirePhysics(wiring);
    wiring.initializeDebug = [](drawfight::Data&) {};  // the shipped game has no debug hooks
  };
  return install;
}

}  // namespace app
