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
  std::string screenshot;      ///< PNG of the last frame (--frames N: frame N; else frame 1)
  std::int64_t screenshotEvery = 0;  ///< > 0: a PNG every this many frames into screenshotDir
  std::string screenshotDir;   ///< folder of the series (made when missing)
  bool autoplay = false;       ///< the built-in player plays
  std::string levels;          ///< "N" (N levels from the saved one) or "A-B" (levels A to B); empty: endless
  std::string trace;           ///< one JSON line per game event into this file
  bool log = false;            ///< print the game's log lines (errors are always counted)
  std::string inputScript;     ///< pointer events by frame, played as a finger would (see stroke/InputScript.h)
  std::string recordInput;     ///< writes the session's pointer events in the script form at exit
  std::string ads;             ///< the local ad network's settings, "fill=0.5,latency=2,close-early=0.2"
  /// Size of the window or offscreen surface in pixels (a window taller than
  /// the desktop still shrinks to fit, keeping its shape).
  int windowWidth = 720;
  int windowHeight = 1280;
};

/// Parses argv. Returns the exit code to leave with (0 after --help, 2 for bad
/// input, with the message printed) or nullopt to run.
std::optional<int> ParseProgramOptions(int argc, char** argv, ProgramOptions& out);

/// Frames a headless run with an input script and no --frames goes on after
/// the script's last event before it exits.
inline constexpr std::int64_t kFramesAfterScript = 120;

/// The frame whose picture --screenshot keeps (1-based).
std::int64_t ScreenshotFrame(const ProgramOptions& options);
/// Whether frame `frame` (1-based) belongs to the --screenshot-every series.
bool InScreenshotSeries(const ProgramOptions& options, std::int64_t frame);
/// Whether frame `frame` (1-based) is saved as a picture (--screenshot or the series).
bool WantsPicture(const ProgramOptions& options, std::int64_t frame);
/// The file of a series picture: DIR/frame_000120.png.
std::string SeriesFileName(const ProgramOptions& options, std::int64_t frame);

}  // namespace app
