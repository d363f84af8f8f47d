#pragma once
// What a developer scene that shows parts of a level (the stage tour, the
// windows) needs around them: the game's components registered and a
// running main manager, wired by the whole game's installer and enabled, so
// what those parts reach through the run's wiring (services, sounds, the
// rewarded-ad check) is there. It plays no level; the scene drives its own
// objects.
#include <filesystem>
#include <string>
#include <system_error>

#include "app/GameParts.h"
#include "engine/core/context.h"
#include "fighters/FighterComponents.h"
#include "frame/Level.h"
#include "frame/MainManager.h"
#include "progression/data_folder.h"
#include "stage/StageSetup.h"
#include "ui/UiSetup.h"

namespace app {

/// Gives a scene without stored files of its own the folder `folderName`
/// under the temporary folder (beside the program when TMPDIR names none),
/// never a player's save.
inline void EnsureSceneStorage(host::HostContext& context, const std::string& folderName) {
  if (context.storage) return;
  std::error_code error;
  std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
  if (error) temporary = ".";
  context.storage = progression::OpenDataFolder((temporary / folderName).string());
}

/// A main manager wired by the whole game's installer and enabled: the
/// running one, with a game record of its own. Tests use it too.
inline drawfight::MainManager& StartWiredMainManager(host::Scene& scene) {
  host::SceneObject& root = scene.CreateObject("MainManager");
  root.SetActive(false);
  drawfight::MainManager& main = root.AddComponent<drawfight::MainManager>();
  WholeGame().wire(main.wiring);
  root.SetActive(true);  // boots: the wiring is checked, the record made
  return main;
}

/// Registers the level's components and starts the running main manager.
/// The context's storage must be set (the program gives every scene one).
inline drawfight::MainManager& PrepareLevelPartsScene(host::HostContext& context) {
  drawfight::RegisterFrameComponents(context.registry);
  drawfight::RegisterFighterComponents(context.registry);
  drawfight::RegisterStageComponents(context.registry);
  drawfight::RegisterUiGameComponents(context.registry);
  return StartWiredMainManager(context.scene);
}

}  // namespace app
