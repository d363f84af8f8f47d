/*
 * Works out the folder for the player's progress and opens a Storage on it. OpenDataFolder calls
 * ChooseDataFolder, which passes the option and the platform folder to host::Storage for the final
 * choice. The environment comes in as a function, so a caller can supply its own values.
 */
#include "progression/data_folder.h"

#include <cstdlib>

namespace progression {
namespace {

constexpr const char* kGameFolder = "drawfight";

// An environment value that names a folder: set and absolute. A relative
// value would make the folder depend on where the game was started from.
std::optional<std::filesystem::path> AbsoluteFolder(const EnvironmentLookup& environment, const char* name) {
  std::optional<std::string> value = environment(name);
  if (!value || value->empty()) return std::nullopt;
  std::filesystem::path folder(*value);
  if (!folder.is_absolute()) return std::nullopt;
  return folder;
}

}  // namespace

// A variable that is set but empty comes back as an empty string, not as none; AbsoluteFolder
// rejects both.
std::optional<std::string> ProcessEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

std::filesystem::path PlatformDataFolder(const EnvironmentLookup& environment) {
#if defined(_WIN32)
  if (auto appData = AbsoluteFolder(environment, "APPDATA")) return *appData / kGameFolder;
  return {};
#elif defined(__APPLE__)
  if (auto home = AbsoluteFolder(environment, "HOME")) {
    return *home / "Library" / "Application Support" / kGameFolder;
  }
  return {};
#else
  // An unset, empty or relative XDG_DATA_HOME falls through to HOME; if that is unusable too, the
  // empty path tells the caller there is no platform folder.
  if (auto dataHome = AbsoluteFolder(environment, "XDG_DATA_HOME")) return *dataHome / kGameFolder;
  if (auto home = AbsoluteFolder(environment, "HOME")) return *home / ".local" / "share" / kGameFolder;
  return {};
#endif
}

std::filesystem::path ChooseDataFolder(std::string_view dataDirOption, const EnvironmentLookup& environment) {
  return host::Storage::ChooseDataFolder(dataDirOption, PlatformDataFolder(environment));
}

std::shared_ptr<host::Storage> OpenDataFolder(std::string_view dataDirOption, const EnvironmentLookup& environment) {
  return std::make_shared<host::Storage>(ChooseDataFolder(dataDirOption, environment));
}

}  // namespace progression
