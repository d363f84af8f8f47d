#pragma once
// Shared by the fuzz targets: a quiet log, a scratch data folder per
// process, and a check that stops the run with a message.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

#include "platform/log.h"

namespace fuzz_support {

/// Silences the game's log for the whole run (errors are still counted).
inline void QuietLog() {
  static const bool once = [] {
    host::Log::SetEnabled(false);
    return true;
  }();
  (void)once;
}

/// An empty folder of this process's own, made once.
inline const std::filesystem::path& ScratchFolder(std::string_view name) {
  static const std::filesystem::path folder = [name] {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("drawfight-fuzz-" + std::string(name) + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

/// Stops the run (a finding) when `condition` does not hold.
inline void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

}  // namespace fuzz_support
