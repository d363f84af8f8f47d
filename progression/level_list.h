#pragma once
// The level catalogue: the names of the level templates in play order. Users
// play them in order and start over after the last one while their level
// number keeps counting.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace progression {

/// Text of the resource at a path ("LevelLists/Default"), or none if missing.
using ResourceText = std::function<std::optional<std::string>(std::string_view path)>;

/// One catalogue, as loaded from "LevelLists/" + its name.
struct LevelList {
  static constexpr std::string_view kFolder = "LevelLists/";
  static constexpr std::string_view kLevelFolder = "Levels/";
  /// The catalogue every build ships and every fallback goes to.
  static constexpr std::string_view kDefaultName = "Default";

  /// Template names in play order ("Level_01" is loaded from "Levels/Level_01").
  std::vector<std::string> names;

  /// "LevelLists/" + name; the default catalogue's path when `listName` is
  /// not a safe resource name.
  static std::string ResourcePath(std::string_view listName);
  /// Parses a catalogue file: {"names":["Level_01", ...]}. Names that are
  /// not safe resource names are skipped (logged). None (logged) when the
  /// text is not such an object or no usable name is left.
  static std::optional<LevelList> Parse(std::string_view text, std::string_view pathForLog);
  /// Loads catalogue `listName`; a name that is unsafe, missing, unreadable
  /// or empty falls back to "Default" (logged). Empty only when even the
  /// default catalogue cannot be loaded.
  static LevelList Load(std::string_view listName, const ResourceText& loadText);

  /// Template index of the 1-based user level: (max(level, 1) - 1) mod count.
  /// -1 when the catalogue is empty.
  int TemplateIndex(int level) const;
  /// "Levels/" + the template name for the user level; empty when the
  /// catalogue is empty.
  std::string TemplatePath(int level) const;
};

}  // namespace progression
