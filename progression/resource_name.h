#pragma once
// Names that stored data (the save file, test groups) turns into resource
// paths: "LevelLists/" + levelListName, "Players/" + modelName, ... Such a
// name must never change which folder a path points into.
#include <cstddef>
#include <functional>
#include <string_view>

namespace progression {

/// Answers whether the resource at a path such as "Players/Player_Garro" exists.
using ResourceExists = std::function<bool(std::string_view path)>;

/// Longest name accepted from stored data, in bytes.
constexpr std::size_t kMaxResourceNameBytes = 64;

/// True when `name` is 1 to 64 bytes long and holds no "/", "\", "..", ":",
/// NUL or other control character. Any other name counts as unknown.
bool IsSafeResourceName(std::string_view name);

}  // namespace progression
