// The animation controller resource: named states over shared clips.
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/anim/animation.h"
#include "platform/format.h"
#include "engine/core/json_text.h"
#include "platform/log.h"

namespace host {
namespace {

// An empty reader counts as a missing resource, so callers get the same nullopt for no reader, no
// text and text that does not parse. The cause is logged here under the caller's operation name.
std::optional<nlohmann::json> ReadJson(const std::string& path, const TextResourceReader& read,
                                       const char* operation) {
  const auto text = read ? read(path) : std::nullopt;
  if (!text) {
    Log::Error(Format("[{0}] missing resource {1}", operation, path));
    return std::nullopt;
  }
  JsonTextError error;
  auto json = ParseJsonText(*text, error);
  if (!json) Log::Error(Format("[{0}] {1}: not valid JSON: {2}", operation, path, error.message));
  return json;
}

}  // namespace

// A bad state entry is logged and left out while the rest still load. An unreadable file, a
// missing states list or an initialState that is not among the loaded states gives null.
std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path,
                                                                  const TextResourceReader& read) {
  constexpr const char* kOperation = "AnimatorController.Load";
  const auto json = ReadJson(path, read, kOperation);
  if (!json) return nullptr;
  if (!json->is_object() || !json->contains("states") || !(*json)["states"].is_array()) {
    Log::Error(Format("[{0}] {1}: states: expected a list", kOperation, path));
    return nullptr;
  }

  auto controller = std::make_shared<AnimatorController>();
  controller->_name = json->value("name", path);
  std::map<std::string, std::shared_ptr<const AnimationClip>> clips;  // states may share a clip
  const auto& states = (*json)["states"];
  for (std::size_t i = 0; i < states.size(); ++i) {
    const auto& state = states[i];
    const std::string where = Format("{0}: states[{1}]", path, i);
    if (!state.is_object() || !state.contains("name") || !state["name"].is_string() ||
        !state.contains("clip") || !state["clip"].is_string()) {
      Log::Error(Format("[{0}] {1}: expected a name and a clip", kOperation, where));
      continue;
    }
    const std::string name = state["name"].get<std::string>();
    const std::string clipPath = state["clip"].get<std::string>();
    // Only states already accepted count as duplicates: an entry dropped because its clip failed
    // leaves its name free for a later one.
    if (controller->FindState(name)) {
      Log::Error(Format("[{0}] {1}: state {2} is named twice; the first one is kept", kOperation, where, name));
      continue;
    }
    // A reference into the map, so filling it below shares the clip with later states on the same
    // path. A failed load leaves it null, and the next state with that path tries again.
    auto& clip = clips[clipPath];
    if (!clip) {
      if (const auto clipJson = ReadJson(clipPath, read, kOperation)) {
        if (auto loaded = AnimationClip::FromJson(*clipJson, clipPath))
          clip = std::make_shared<const AnimationClip>(std::move(*loaded));
      }
    }
    if (!clip) {
      Log::Error(Format("[{0}] {1}: state {2} left out, its clip {3} did not load", kOperation, where, name,
                        clipPath));
      continue;
    }
    const auto speed = state.value("speed", 1.f);
    controller->_states.push_back({name, clip, speed});
  }

  const std::string initial = json->value("initialState", std::string());
  const AnimatorState* start = controller->FindState(initial);
  if (!start) {
    Log::Error(Format("[{0}] {1}: initialState \"{2}\" is not a loaded state", kOperation, path, initial));
    return nullptr;
  }
  // The pointer distance is the index among loaded states, not JSON entries: 2 for the third one
  // loaded. It is taken after the last push_back, which could have moved the elements.
  controller->_initial = static_cast<std::size_t>(start - controller->_states.data());
  return controller;
}

// The result points into _states, so it must not be kept across an insertion there or beyond the
// controller's life.
const AnimatorState* AnimatorController::FindState(std::string_view name) const {
  for (const auto& state : _states)
    if (state.name == name) return &state;
  return nullptr;
}

// The reader holds its own copy of the folder name, so it can outlive this call.
TextResourceReader AnimatorController::AssetFolderReader(std::string assetsDir) {
  return [dir = std::move(assetsDir)](const std::string& path) -> std::optional<std::string> {
    // Paths are relative with forward slashes and no extension. Two dots in a row are refused
    // anywhere, even inside a name such as a..b.
    const bool unsafe = path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
                        path.find('\0') != std::string::npos || path.find("..") != std::string::npos ||
                        path.find(':') != std::string::npos;
    if (unsafe) {
      Log::Error(Format("[AnimatorController.AssetFolderReader] refused resource path {0}", path));
      return std::nullopt;
    }
    std::ifstream file(dir + "/" + path + ".json", std::ios::binary);
    // Not logged here, since ReadJson reports the nullopt as a missing resource.
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  };
}

}  // namespace host
