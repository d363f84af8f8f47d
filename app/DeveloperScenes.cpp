#include "app/DeveloperScenes.h"

namespace app {

const std::vector<DeveloperScene>& DeveloperScenes() {
  static const std::vector<DeveloperScene> scenes = {
      {"empty", "an empty scene: the frame loop alone", [](host::HostContext&) {}},
  };
  return scenes;
}

const DeveloperScene* FindDeveloperScene(const std::string& name) {
  for (const auto& s : DeveloperScenes())
    if (s.name == name) return &s;
  return nullptr;
}

}  // namespace app
