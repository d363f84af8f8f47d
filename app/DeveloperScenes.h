#pragma once
// Developer scenes (--scene NAME): small worlds that show one subsystem.
#include <functional>
#include <string>
#include <vector>

#include "host/context.h"

namespace app {

struct DeveloperScene {
  std::string name;
  std::string summary;
  std::function<void(host::HostContext&)> build;  ///< fills the scene before the first frame
};

const std::vector<DeveloperScene>& DeveloperScenes();
const DeveloperScene* FindDeveloperScene(const std::string& name);

}  // namespace app
