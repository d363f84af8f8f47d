#include "app/GameParts.h"

#include "stage/StageSetup.h"
#include "ui/UiSetup.h"

namespace app {

drawfight::GameInstaller WholeGame() {
  drawfight::GameInstaller install;
  install.registerComponents = [](host::ComponentRegistry& registry) {
    drawfight::RegisterStageComponents(registry);
    drawfight::RegisterUiGameComponents(registry);
  };
  install.wire = [](drawfight::GameWiring& wiring) {
    drawfight::InstallStage(wiring);
    drawfight::InstallLevelUi(wiring);
  };
  return install;
}

drawfight::GameInstaller GameKinds() {
  drawfight::GameInstaller install;
  install.registerComponents = WholeGame().registerComponents;
  return install;
}

}  // namespace app
