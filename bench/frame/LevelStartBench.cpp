// The level-start hitch: for each of the thirty levels, the cost of the frame
// in which the level object is created (template loaded and instantiated,
// stage, fighters and interface started), without drawing, and the worst of
// the few frames after it. Each level is booted afresh on one host context
// that has already played a level, so shared content (fighters, props,
// animations) is warm as it is in a run; medians over the repetitions.
// Beside the wall time, the thread's processor time of the start frame: on
// a shared machine it leaves out the time the thread waited for a core.
//
//   frame_level_start_bench [--repetitions N] [--seed S]
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "app/GameParts.h"
#include "frame/GameSession.h"
#include "engine/core/context.h"
#include "engine/core/frame_loop.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLevels = 30;
/// Frames after the start frame whose worst is reported beside it.
constexpr int kFramesAfter = 5;
/// A boot that has not started its level by then is reported as missing.
constexpr int kMaxBootFrames = 600;

struct LevelStart {
  double startMs = -1;  ///< the frame that created the level object; < 0: never started
  double startCpuMs = 0;  ///< the processor time of that frame
  double afterMs = 0;   ///< the worst of the next kFramesAfter frames
};

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// Boots the game at `level` and plays until a few frames past its start.
LevelStart StartLevel(host::HostContext& context, int level, const std::filesystem::path& dataDir) {
  std::error_code ignored;
  std::filesystem::remove_all(dataDir, ignored);
  drawfight::GameOptions options;
  options.autoplay = true;
  options.firstLevel = level;
  options.lastLevel = level;
  options.dataDir = dataDir.string();
  host::FrameLoop loop(context);
  std::unique_ptr<drawfight::GameSession> session = drawfight::BootGame(context, options, app::WholeGame());
  LevelStart result;
  int after = -1;
  for (int frame = 0; frame < kMaxBootFrames && after < kFramesAfter && !session->Finished(); ++frame) {
    const drawfight::Data* data = session->Record();
    const bool before = data && data->level.root.Get();
    const Clock::time_point t0 = Clock::now();
    const double cpu0 = ThreadCpuMs();
    session->BeforeFrame(loop);
    loop.RunFrame();
    session->AfterFrame();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    const double cpuMs = ThreadCpuMs() - cpu0;
    data = session->Record();
    if (after >= 0) {
      result.afterMs = std::max(result.afterMs, ms);
      ++after;
    } else if (!before && data && data->level.root.Get()) {
      result.startMs = ms;
      result.startCpuMs = cpuMs;
      after = 0;
    }
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  int repetitions = 9;
  std::uint64_t seed = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--repetitions")) repetitions = std::max(1, std::atoi(argv[i + 1]));
    if (!std::strcmp(argv[i], "--seed")) seed = std::strtoull(argv[i + 1], nullptr, 10);
  }
  host::HostContext::Options contextOptions;
  contextOptions.seed = seed;
  contextOptions.virtualClock = true;
  host::ScopedHostContext context(contextOptions);
  const char* tmp = std::getenv("TMPDIR");
  const std::filesystem::path dataDir = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / "drawfight-bench-level-start";

  StartLevel(context.Get(), 1, dataDir);  // warms what every level shares
  std::vector<std::vector<double>> start(kLevels), startCpu(kLevels), after(kLevels);
  for (int r = 0; r < repetitions; ++r) {
    for (int level = 1; level <= kLevels; ++level) {
      const LevelStart s = StartLevel(context.Get(), level, dataDir);
      if (s.startMs < 0) continue;
      start[static_cast<size_t>(level - 1)].push_back(s.startMs);
      startCpu[static_cast<size_t>(level - 1)].push_back(s.startCpuMs);
      after[static_cast<size_t>(level - 1)].push_back(s.afterMs);
    }
  }

  std::printf("level-start frame without drawing, median of %d (ms)\n", repetitions);
  std::printf("level   start  start (processor)  worst of next %d\n", kFramesAfter);
  double worst = 0;
  int worstLevel = 0;
  for (int level = 1; level <= kLevels; ++level) {
    const size_t i = static_cast<size_t>(level - 1);
    if (start[i].empty()) {
      std::printf("%5d   never started\n", level);
      continue;
    }
    const double s = Median(start[i]);
    std::printf("%5d  %6.2f  %17.2f  %6.2f\n", level, s, Median(startCpu[i]), Median(after[i]));
    if (s > worst) worst = s, worstLevel = level;
  }
  std::printf("worst level start: level %d, %.2f ms\n", worstLevel, worst);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak resident memory: %.1f MiB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
  return 0;
}
