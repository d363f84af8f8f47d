#pragma once
// Content loaded by resource path. A path names a file under the assets folder
// without its extension ("Levels/Level_01" → assets/Levels/Level_01.json).
// Paths are resolved only inside the assets folder: a path with "..", an
// absolute path, a backslash, a NUL or control byte is refused with a logged
// error (save files and test groups feed names into paths).
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

using Json = nlohmann::ordered_json;

class Resources {
 public:
  explicit Resources(std::filesystem::path root);

  /// The folder that holds every resource.
  const std::filesystem::path& Root() const { return root_; }

  /// Whether a resource path is acceptable (see the header comment). Logs nothing.
  static bool IsSafePath(std::string_view path);

  /// The file for a path, trying the extensions in order ("" means the path
  /// already has one). Logs an error for an unsafe path; nullopt when missing.
  std::optional<std::filesystem::path> ResolveFile(std::string_view path,
                                                    const std::vector<std::string>& extensions) const;
  /// Whether a JSON resource exists at that path (no error when missing).
  bool Exists(std::string_view path) const;

  /// Text of a ".txt" or ".json" resource, or nullopt (missing: logged as an error).
  std::optional<std::string> LoadText(std::string_view path) const;
  /// Parsed JSON resource, cached; nullptr when missing or malformed (logged
  /// with the file and the parser's position).
  const Json* LoadJson(std::string_view path);
  /// Drops the cached parse of one path, if any: for a large resource used
  /// once at a time (a level template, released once instantiated) so it
  /// does not stay in memory for the rest of the run. Pointers LoadJson gave
  /// for that path are invalid afterwards; a later LoadJson parses it again.
  void Release(std::string_view path);
  /// Drops cached JSON (tests that rewrite assets).
  void ClearCache() { jsonCache_.clear(); }
  /// Whether a parse of that path is held.
  bool IsCached(std::string_view path) const { return jsonCache_.find(path) != jsonCache_.end(); }

 private:
  std::filesystem::path root_;
  std::map<std::string, std::unique_ptr<Json>, std::less<>> jsonCache_;
};

/// The assets folder: $DRAWFIGHT_ASSETS if set, else the one the build was made from.
std::filesystem::path DefaultAssetsRoot();

}  // namespace host
