#pragma once
// Template fields that may be left out: a std::optional field stays empty
// unless the template gives a value, so components can tell "not given" from
// "given as the default" (a renderer's inline colour overrides its material's
// only when written).
#include <optional>

#include "engine/core/component_registry.h"

namespace host {

template <typename M>
struct FieldTraits<std::optional<M>> {
  static bool Read(const Json& j, std::optional<M>& out, LoadContext& ctx, std::string& err) {
    if (j.is_null()) return out.reset(), true;
    M value{};
    if (!FieldTraits<M>::Read(j, value, ctx, err)) return false;
    out = std::move(value);
    return true;
  }
};

}  // namespace host
