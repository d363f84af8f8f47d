/*
 * Reads materials from JSON and shares them by resource path. LoadSharedMaterial first asks the
 * context's cache; on a miss it starts from a default material, lets Read overwrite the members
 * the file has, and stores the result, so later callers get the same object.
 */
#include "engine/render/scene_material.h"

#include <map>

#include "engine/core/component_registry.h"
#include "engine/core/context.h"
#include "platform/format.h"
#include "platform/log.h"

namespace host {
namespace {

struct MaterialCache {
  // std::less<> lets find take a string_view without building a std::string first.
  std::map<std::string, std::shared_ptr<SceneMaterial>, std::less<>> byPath;
};

template <typename T>
void ReadMember(const Json& json, const char* name, T& out, std::string_view file) {
  auto it = json.find(name);
  // An absent key is no error; the member keeps the value it had.
  if (it == json.end()) return;
  LoadContext ctx;
  ctx.file = std::string(file);
  std::string error;
  if (!FieldTraits<T>::Read(*it, out, ctx, error)) LogFieldError(ctx, std::string("/") + name, error);
}

}  // namespace

void SceneMaterial::Read(const Json& json, std::string_view file) {
  if (!json.is_object()) {
    Log::Error(Format("[SceneMaterial.Read] {0}: expected an object", file));
    return;
  }
  ReadMember(json, "color", color, file);
  ReadMember(json, "emission", emission, file);
  ReadMember(json, "texture", texture, file);
  ReadMember(json, "textureOffset", textureOffset, file);
  ReadMember(json, "textureScale", textureScale, file);
  ReadMember(json, "lit", lit, file);
  ReadMember(json, "transparent", transparent, file);
  ReadMember(json, "doubleSided", doubleSided, file);
  ReadMember(json, "receiveShadows", receiveShadows, file);
  ReadMember(json, "fogged", fogged, file);
}

std::shared_ptr<SceneMaterial> LoadSharedMaterial(std::string_view path) {
  HostContext& context = HostContext::Current();
  MaterialCache& cache = context.Service<MaterialCache>();
  if (auto it = cache.byPath.find(path); it != cache.byPath.end()) return it->second;
  auto material = std::make_shared<SceneMaterial>();
  material->name = std::string(path);
  // Resources logs a malformed file itself; a missing one is reported here, once.
  const Json* json = context.resources.Exists(path) ? context.resources.LoadJson(path) : nullptr;
  if (json) {
    material->Read(*json, path);
  } else if (!context.resources.Exists(path)) {
    Log::Error(Format("[SceneMaterial.Load] no material '{0}'; drawing it white", path));
  }
  // Failed loads are stored too, so a bad path is not read or reported again. The cache's
  // shared_ptr also keeps a material alive when no renderer holds it.
  cache.byPath.emplace(std::string(path), material);
  return material;
}

}  // namespace host
