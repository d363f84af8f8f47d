#pragma once
// The running main manager of a developer scene that shows parts of a level
// (the stage tour, the windows): wired by the whole game's installer and
// enabled, so what those parts reach through the run's wiring (services,
// sounds, the rewarded-ad check) is there. It plays no level; the scene
// drives its own objects. Without a data folder of the run's own, the
// scene's record lives in a folder of its own under the temporary folder,
// never over a player's save.
#include <filesystem>
#include <string>
#include <system_error>

#include "app/GameParts.h"
#include "engine/core/context.h"
#include "frame/MainManager.h"
#include "progression/data_folder.h"

namespace app {

/// Gives a scene without stored files of its own the folder `folderName`
/// under the temporary folder (beside the program when TMPDIR names none).
inline void EnsureSceneStorage(host::HostContext& context, const std::string& folderName) {
  if (context.storage) return;
  std::error_code error;
  std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
  if (error) temporary = ".";
  context.storage = progression::OpenDataFolder((temporary / folderName).string());
}

inline drawfight::MainManager& StartSceneMainManager(host::HostContext& context, const std::string& folderName) {
  EnsureSceneStorage(context, folderName);
  host::SceneObject& root = context.scene.CreateObject("MainManager");
  root.SetActive(false);
  drawfight::MainManager& main = root.AddComponent<drawfight::MainManager>();
  WholeGame().wire(main.wiring);
  root.SetActive(true);  // boots: the wiring is checked, the record made
  return main;
}

}  // namespace app
