#pragma once
// Developer scenes (--scene NAME): small worlds that show one subsystem.
// Each scene lives in its own file under app/scenes/ and registers itself:
//
//   static const app::DeveloperSceneRegistrar kRagdolls{
//       "ragdolls", "two fighters posed and colliding", &BuildRagdolls};
#include <functional>
#include <string>
#include <vector>

#include "engine/core/context.h"

namespace app {

struct DeveloperScene {
  std::string name;
  std::string summary;
  std::function<void(host::HostContext&)> build;  ///< fills the scene before the first frame
};

/// Every registered scene, sorted by name.
const std::vector<DeveloperScene>& DeveloperScenes();
const DeveloperScene* FindDeveloperScene(const std::string& name);

/// Adds a scene at program start (static initialisation of its file).
struct DeveloperSceneRegistrar {
  DeveloperSceneRegistrar(std::string name, std::string summary,
                          std::function<void(host::HostContext&)> build);
};

}  // namespace app
