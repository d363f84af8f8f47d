#pragma once
// The command line of the game. Option names are relied on by scripts and
// checks: keep them.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct ProgramOptions {
  bool headless = false;       ///< no window: offscreen rendering (or none with noRender)
  bool noRender = false;       ///< skip rendering entirely
  std::optional<std::int64_t> frames;  ///< run this many frames, then exit 0
  std::uint64_t seed = 1;      ///< seed of the one random generator
  std::string dataDir;         ///< save file, settings and logs; empty: the per-user data folder
  std::string scene;           ///< a developer scene instead of the game; "list" lists them
};

/// Parses argv. Returns the exit code to leave with (0 after --help, 2 for bad
/// input, with the message printed) or nullopt to run.
std::optional<int> ParseProgramOptions(int argc, char** argv, ProgramOptions& out);

}  // namespace app
