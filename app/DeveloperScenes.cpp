/*
 * Keeps the developer scenes in one name-sorted vector, which registrar constructors fill while
 * static objects are initialised and which the lookups read once main runs.
 */
#include "app/DeveloperScenes.h"

#include <algorithm>

namespace app {
namespace {

// A function-local list, so registrars in other files may run first.
std::vector<DeveloperScene>& Registry() {
  static std::vector<DeveloperScene> scenes;
  return scenes;
}

const DeveloperSceneRegistrar kEmpty{"empty", "an empty scene: the frame loop alone", [](host::HostContext&) {}};

}  // namespace

DeveloperSceneRegistrar::DeveloperSceneRegistrar(std::string name, std::string summary,
                                                 std::function<void(host::HostContext&)> build) {
  auto& scenes = Registry();
  DeveloperScene scene{std::move(name), std::move(summary), std::move(build)};
  // With "a" and "c" present, "b" stops at "c" and goes in before it. A repeated name lands before
  // its twin, so FindDeveloperScene returns the later registration.
  auto at = std::lower_bound(scenes.begin(), scenes.end(), scene.name,
                             [](const DeveloperScene& s, const std::string& n) { return s.name < n; });
  scenes.insert(at, std::move(scene));
}

const std::vector<DeveloperScene>& DeveloperScenes() { return Registry(); }

const DeveloperScene* FindDeveloperScene(const std::string& name) {
  for (const auto& s : DeveloperScenes())
    if (s.name == name) return &s;
  return nullptr;
}

}  // namespace app
