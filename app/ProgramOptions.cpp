#include "app/ProgramOptions.h"

#include <CLI/CLI.hpp>

namespace app {

std::optional<int> ParseProgramOptions(int argc, char** argv, ProgramOptions& out) {
  CLI::App cli{"drawfight: draw a stroke from your fighter's hand, foot or body to fight."};
  cli.add_flag("--headless", out.headless, "Run without a window (offscreen rendering, virtual 1/60 s clock)");
  cli.add_flag("--no-render", out.noRender, "Skip rendering entirely (tests, fast simulation)");
  std::int64_t frames = -1;
  cli.add_option("--frames", frames, "Run this many frames, then exit")->check(CLI::Range(std::int64_t{0}, std::int64_t{1} << 40));
  cli.add_option("--seed", out.seed, "Seed of the random generator");
  cli.add_option("--data-dir", out.dataDir, "Folder for the save file, settings and logs");
  cli.add_option("--scene", out.scene, "Start a developer scene instead of the game ('list' lists them)");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    cli.exit(e);
    return 2;
  }
  if (frames >= 0) out.frames = frames;
  return std::nullopt;
}

}  // namespace app
