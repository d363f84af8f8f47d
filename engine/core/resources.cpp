/*
 * Turns a resource path into a file under one root folder and gives back its text or its parsed
 * JSON. A path is checked by its characters and segments before it touches the disk, then the
 * extensions are tried in order and the whole file is read. Parsed JSON stays in a cache keyed by
 * path, so repeated loads share one object until it is released or the cache is cleared. Bad
 * paths, missing files and parse errors come back as an empty optional or a null pointer.
 */
#include "engine/core/resources.h"

#include <fstream>
#include <sstream>

#include "engine/core/json_text.h"
#include "platform/format.h"
#include "platform/log.h"

#ifndef DRAWFIGHT_ASSETS_DIR
#define DRAWFIGHT_ASSETS_DIR "assets"
#endif

namespace host {
namespace {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
  // Binary mode keeps the bytes as stored. An empty file gives an empty string, since only the
  // opening is tested.
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace

std::filesystem::path DefaultAssetsRoot() {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("DRAWFIGHT_ASSETS"); env && *env) return env;
  return DRAWFIGHT_ASSETS_DIR;
}

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

bool Resources::IsSafePath(std::string_view path) {
  if (path.empty() || path.size() > 512) return false;
  if (path.front() == '/') return false;
  for (char c : path) {
    const unsigned char u = static_cast<unsigned char>(c);
    // Without the unsigned cast, bytes from 0x80 up could be negative and fall below 0x20,
    // refusing UTF-8 names.
    if (u < 0x20 || u == 0x7f || c == '\\' || c == ':') return false;
  }
  // No "." or ".." segment and no empty segment.
  size_t start = 0;
  // The <= lets a trailing slash be seen: for "a/" start becomes 2, the size, and the empty last
  // segment is refused.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

std::optional<std::filesystem::path> Resources::ResolveFile(std::string_view path,
                                                            const std::vector<std::string>& extensions) const {
  if (!IsSafePath(path)) {
    Log::Error(Format("[Resources.Load] refused resource path \"{0}\"", std::string(path.substr(0, 80))));
    return std::nullopt;
  }
  for (const std::string& ext : extensions) {
    std::filesystem::path file = root_ / (std::string(path) + ext);
    // The error_code overload does not throw; a failed query counts as "no such file".
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return file;
  }
  return std::nullopt;
}

bool Resources::Exists(std::string_view path) const {
  if (!IsSafePath(path)) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(root_ / (std::string(path) + ".json"), ec);
}

std::optional<std::string> Resources::LoadText(std::string_view path) const {
  auto file = ResolveFile(path, {".txt", ".json", ""});
  if (!file) {
    // ResolveFile has already logged an unsafe path, so only a missing file is logged here.
    if (IsSafePath(path)) Log::Error(Format("[Resources.Load] no resource \"{0}\"", path));
    return std::nullopt;
  }
  auto text = ReadWholeFile(*file);
  if (!text) Log::Error(Format("[Resources.Load] cannot read {0}", file->string()));
  return text;
}

const Json* Resources::LoadJson(std::string_view path) {
  // A hit skips the disk, so an edited file is not seen until Release or ClearCache. Failures are
  // not cached and are tried again.
  if (auto it = jsonCache_.find(path); it != jsonCache_.end()) return it->second.get();
  auto file = ResolveFile(path, {".json"});
  if (!file) {
    if (IsSafePath(path)) Log::Error(Format("[Resources.Load] no resource \"{0}\"", path));
    return nullptr;
  }
  auto text = ReadWholeFile(*file);
  if (!text) {
    Log::Error(Format("[Resources.Load] cannot read {0}", file->string()));
    return nullptr;
  }
  JsonTextError error;
  std::optional<Json> parsed = ParseOrderedJsonText(*text, error);
  if (!parsed) {
    Log::Error(Format("[Resources.Load] {0}: malformed JSON: {1}", file->string(), error.message));
    return nullptr;
  }
  auto json = std::make_unique<Json>(std::move(*parsed));
  const Json* ref = json.get();
  jsonCache_.emplace(std::string(path), std::move(json));
  return ref;
}

void Resources::Release(std::string_view path) {
  if (auto it = jsonCache_.find(path); it != jsonCache_.end()) jsonCache_.erase(it);
}

}  // namespace host
