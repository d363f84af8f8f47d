#pragma once
// A level object with the level interface and a fixed camera, on the
// virtual clock, for the HUD's tests.
#include <memory>

#include "fighters/FighterComponents.h"
#include "frame/Level.h"
#include "records/Data.h"
#include "engine/render/scene_render.h"
#include "engine/ui/ui.h"
#include "stage/StageSetup.h"
#include "tests/support/DataFolderScope.h"
#include "tests/support/FixedCameraRig.h"
#include "tests/support/RunningMainManager.h"
#include "tests/support/SteppingFixture.h"
#include "ui/LevelUiHud.h"
#include "ui/UiSetup.h"

namespace ui_test {

class UiFixture : public testing_support::SteppingFixture {
 protected:
  UiFixture() {
    host::RegisterRenderComponents(Host().registry);
    host::RegisterUiComponents(Host().registry);
    drawfight::RegisterFrameComponents(Host().registry);
    drawfight::RegisterFighterComponents(Host().registry);
    drawfight::RegisterStageComponents(Host().registry);
    drawfight::RegisterUiGameComponents(Host().registry);
    SetFrameSeconds(1.0 / 60.0);
    // The interface's tests drive their own level: the main manager's boot
    // goes no further (it would start a game of its own over the test's
    // level), and the HUD is seen through the level's fixed camera.
    main.SetEnabled(false);
    data.game.camera = nullptr;
    level = &levelObject.AddComponent<drawfight::Level>();
    data.level.root = level;
  }

  /// Makes the HUD of the user's variant and starts it, with the fixed camera.
  drawfight::LevelUi& StartHud() {
    auto hud = std::make_unique<drawfight::LevelUiHud>(data, levelObject);
    drawfight::LevelUiHud* made = hud.get();
    level->SetParts(std::move(hud), std::make_unique<testing_support::FixedCameraRig>());
    made->StartLevel(data);
    return *made->Ui();
  }
  drawfight::LevelUiHud& Hud() { return *dynamic_cast<drawfight::LevelUiHud*>(level->Hud()); }

  testing_support::DataFolderScope folder;
  // The interface reaches the run's services and record through the running
  // main manager, so the record the tests drive is its own.
  drawfight::MainManager& main = testing_support::StartRunningMainManager(Scene());
  drawfight::Data& data = *main.data();
  host::SceneObject& levelObject = Scene().CreateObject("Level_01");
  drawfight::Level* level = nullptr;
};

}  // namespace ui_test
