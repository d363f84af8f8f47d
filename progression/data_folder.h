#pragma once
// Where the game keeps the player's progress: the persistent data folder that
// holds "SaveData/UserData/user_data.txt" and the stored settings.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/storage.h"

namespace progression {

/// Reads one environment variable; none when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

/// The process environment.
std::optional<std::string> ProcessEnvironment(const char* name);

/// The platform's per-user data folder of the game, from the environment:
/// Windows "%APPDATA%\drawfight"; macOS "$HOME/Library/Application
/// Support/drawfight"; elsewhere "$XDG_DATA_HOME/drawfight", else
/// "$HOME/.local/share/drawfight". Only absolute values are used; empty when
/// none is set.
std::filesystem::path PlatformDataFolder(const EnvironmentLookup& environment = ProcessEnvironment);

/// The data folder of one run: `dataDirOption` (the program's "--data-dir")
/// when given, else the platform folder, else "drawfight-data" in the
/// working folder.
std::filesystem::path ChooseDataFolder(std::string_view dataDirOption,
                                       const EnvironmentLookup& environment = ProcessEnvironment);

/// Opens the storage of one run on `ChooseDataFolder(dataDirOption)` (the
/// folder is created when missing; a folder that cannot be made is logged and
/// every later write then fails and says so). The caller installs it in the
/// host context and makes it current before the user record is loaded.
std::shared_ptr<host::Storage> OpenDataFolder(std::string_view dataDirOption,
                                              const EnvironmentLookup& environment = ProcessEnvironment);

}  // namespace progression
