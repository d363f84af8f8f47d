/*
 * Reads the command line into ProgramOptions and answers which frames are saved as pictures and
 * under what name. Parsing has two stages: CLI11 converts the values and checks their ranges, then
 * plain code tests what has its own format or spans several options. A value refused in either
 * stage prints a message and gives exit code 2. The picture helpers depend only on the options and
 * the 1-based frame number.
 */
#include "app/ProgramOptions.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>

#include "platform/ads/local_ad_network.h"

namespace app {
namespace {

constexpr int kMinWindowSide = 64;
constexpr int kMaxWindowSide = 8192;

// "960x1280" into its two sides; false for anything else or a side out of range.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
  int w = 0, h = 0;
  char tail = 0;
  // The %c catches anything after the height: "960x1280" converts two items, "960x1280p" three and
  // "960" one, so only the first passes.
  if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &tail) != 2) return false;
  if (w < kMinWindowSide || h < kMinWindowSide || w > kMaxWindowSide || h > kMaxWindowSide) return false;
  // Written only after both checks, so a refused text leaves the caller's sizes untouched.
  width = w;
  height = h;
  return true;
}

}  // namespace

std::optional<int> ParseProgramOptions(int argc, char** argv, ProgramOptions& out) {
  CLI::App cli{"drawfight: draw a stroke from your fighter's hand, foot or body to fight."};
  cli.add_flag("--headless", out.headless, "Run without a window (offscreen rendering, virtual 1/60 s clock)");
  cli.add_flag("--no-render", out.noRender, "Skip rendering entirely (tests, fast simulation)");
  // The range check admits nothing below 0, so -1 can only mean that the option was absent;
  // --frames 0 still counts as given.
  std::int64_t frames = -1;
  cli.add_option("--frames", frames, "Run this many frames, then exit")->check(CLI::Range(std::int64_t{0}, std::int64_t{1} << 40));
  cli.add_option("--seed", out.seed, "Seed of the random generator");
  cli.add_option("--data-dir", out.dataDir, "Folder for the save file, settings and logs");
  cli.add_option("--scene", out.scene, "Start a developer scene instead of the game ('list' lists them)");
  cli.add_option("--screenshot", out.screenshot, "Write a PNG of the last frame (frame N of --frames N)");
  cli.add_option("--screenshot-every", out.screenshotEvery, "Write a PNG every K frames into --screenshot-dir")
      ->check(CLI::Range(std::int64_t{1}, std::int64_t{1} << 40));
  cli.add_option("--screenshot-dir", out.screenshotDir, "Folder for the --screenshot-every pictures");
  cli.add_flag("--autoplay", out.autoplay, "The game plays itself through the real pointer path");
  cli.add_option("--levels", out.levels, "Play N levels from the saved one, or levels A-B, then exit");
  cli.add_option("--trace", out.trace, "Write one JSON line per game event to FILE");
  cli.add_flag("--log", out.log, "Print the game's log lines");
  cli.add_option("--input-script", out.inputScript,
                 "Play a JSON list of pointer events by frame (down/move/up, 720x1280 reference pixels) as the "
                 "finger; a headless run without --frames ends 120 frames after the last event");
  cli.add_option("--record-input", out.recordInput, "Write this session's pointer events as an input script at exit");
  cli.add_option("--ads", out.ads,
                 "The local ad network's settings, name=value,... (fill, latency, load-error, display-fail, hang, "
                 "close-early, rewarded-offer, close-delay, interstitial, rewarded, init, revenue-interstitial, "
                 "revenue-rewarded, revenue-banner, banner-refresh, country, consent)");
  std::string windowSize;
  cli.add_option("--window-size", windowSize,
                 "Window or offscreen size WxH in pixels (default 720x1280), e.g. 720x1560 or 960x1280");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // The help request derives from ParseError, so it has to be caught first to leave with 0
    // instead of 2.
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    // Called for the message it prints; the library's own code is dropped in favour of 2.
    cli.exit(e);
    return 2;
  }
  if (frames >= 0) out.frames = frames;
  if (!windowSize.empty() && !ParseWindowSize(windowSize, out.windowWidth, out.windowHeight)) {
    std::fprintf(stderr, "drawfight: --window-size wants WxH with each side from %d to %d pixels, not \"%s\"\n",
                 kMinWindowSide, kMaxWindowSide, windowSize.c_str());
    return 2;
  }
  if (!out.ads.empty()) {
    // A trial on throwaway settings: only the text in out.ads is kept, and it is applied again
    // when the game is wired.
    host::LocalAdNetworkSettings settings;
    std::string error;
    if (!settings.Apply(out.ads, error)) {
      std::fprintf(stderr, "drawfight: --ads: %s\n", error.c_str());
      return 2;
    }
  }
  const bool wantsPictures = !out.screenshot.empty() || out.screenshotEvery > 0;
  if (wantsPictures && out.noRender) {
    std::fprintf(stderr, "drawfight: --screenshot and --screenshot-every need rendering (drop --no-render)\n");
    return 2;
  }
  if (out.screenshotEvery > 0 && out.screenshotDir.empty()) {
    std::fprintf(stderr, "drawfight: --screenshot-every needs --screenshot-dir\n");
    return 2;
  }
  return std::nullopt;
}

std::int64_t ScreenshotFrame(const ProgramOptions& options) {
  // Without --frames, or with --frames 0, this is frame 1; --frames 90 gives 90.
  return options.frames && *options.frames > 0 ? *options.frames : 1;
}

bool InScreenshotSeries(const ProgramOptions& options, std::int64_t frame) {
  // The > 0 test comes first, so the remainder is never taken by zero. With 30, frames 30, 60 and
  // 90 belong to the series.
  return options.screenshotEvery > 0 && frame % options.screenshotEvery == 0;
}

bool WantsPicture(const ProgramOptions& options, std::int64_t frame) {
  return (!options.screenshot.empty() && frame == ScreenshotFrame(options)) || InScreenshotSeries(options, frame);
}

std::string SeriesFileName(const ProgramOptions& options, std::int64_t frame) {
  char name[32];
  // Zero padding keeps the names in frame order up to 999999, and larger numbers widen the name.
  // The longest positive number has 19 digits: 6 + 19 + 4 characters and the terminator make 30,
  // within the 32 bytes.
  std::snprintf(name, sizeof name, "frame_%06lld.png", static_cast<long long>(frame));
  return (std::filesystem::path(options.screenshotDir) / name).string();
}

}  // namespace app
