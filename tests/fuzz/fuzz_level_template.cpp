// Level templates as arbitrary bytes: parsed as the resource loader parses
// them and instantiated with the engine's components; never a crash.
#include <cstdint>
#include <memory>

#include "engine/anim/animator_component.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/context.h"
#include "engine/core/instantiate.h"
#include "engine/core/json_text.h"
#include "engine/render/scene_render.h"
#include "engine/ui/ui.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::QuietLog();
  // Built on the first input and kept for all later ones, so the component types are registered
  // once and not again for each input. The registrations come before any template is instantiated,
  // as that looks types up in this registry.
  static std::unique_ptr<host::ScopedHostContext> context = [] {
    host::HostContext::Options options;
    options.assetsRoot = DRAWFIGHT_ASSETS_DIR;
    auto made = std::make_unique<host::ScopedHostContext>(options);
    host::RegisterRenderComponents((*made)->registry);
    host::RegisterAnimationComponents((*made)->registry);
    host::RegisterCameraComponents((*made)->registry);
    host::RegisterUiComponents((*made)->registry);
    return made;
  }();
  host::HostContext& host = **context;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  host::JsonTextError error;
  const std::optional<host::Json> json = host::ParseOrderedJsonText(text, error);
  if (!json) return 0;
  // The result may be null, which counts as a refusal and not a failure.
  host::SceneObject* root = host::InstantiateJson({host.scene, host.resources, host.registry}, *json, "Levels/Fuzz", nullptr);
  if (root) host.scene.DestroyImmediate(*root);
  // The scene outlives this call, so objects left waiting for destruction are cleared here;
  // otherwise they would carry over into the next input.
  host.scene.FlushDestroyed();
  return 0;
}
