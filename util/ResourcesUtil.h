#pragma once
// Loading and instantiating resources by path through the current host context.
#include <string_view>

#include "engine/core/context.h"
#include "engine/core/instantiate.h"

namespace util {

class ResourcesUtil {
 public:
  /// The parsed JSON resource at path, or nullptr (logged).
  static const host::Json* LoadJson(std::string_view path) {
    return host::HostContext::Current().resources.LoadJson(path);
  }
  static bool Exists(std::string_view path) { return host::HostContext::Current().resources.Exists(path); }
  /// A copy of the template at path as a child of parent (nullptr: a root),
  /// keeping the template's local placement. nullptr when missing (logged).
  static host::SceneObject* Instantiate(std::string_view path, host::SceneObject* parent) {
    auto& ctx = host::HostContext::Current();
    return host::Instantiate(ctx.Templates(), path, parent);
  }
  /// The same, returning the component of kind T on the copy's root.
  template <typename T>
  static T* Instantiate(std::string_view path, host::SceneObject* parent) {
    host::SceneObject* o = Instantiate(path, parent);
    return o ? o->GetComponent<T>() : nullptr;
  }
};

}  // namespace util
