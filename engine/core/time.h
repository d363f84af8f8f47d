#pragma once
// Frame time. Scaled time drives game play, unscaled time drives ad polling and
// interface animations over a paused game. All values in seconds.
#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>

namespace host {

/// The calendar fields of `seconds` since the epoch, in UTC (thread-safe on
/// every platform the game builds for).
inline std::tm UtcCalendar(std::time_t seconds) {
  std::tm utc{};
#if defined(_WIN32)
  gmtime_s(&utc, &seconds);
#else
  gmtime_r(&seconds, &utc);
#endif
  return utc;
}

/// The game's time state, advanced once per frame by the frame loop.
struct Time {
  float deltaTime = 0;          ///< scaled seconds of this frame (the fixed step inside fixed hooks)
  float unscaledDeltaTime = 0;  ///< real seconds of this frame (clamped, see maximumDeltaTime)
  float timeScale = 1;          ///< 0 pauses game time
  float fixedDeltaTime = 0.02f; ///< scaled seconds per fixed physics step
  float maximumDeltaTime = 1.0f / 3.0f;  ///< a longer frame counts as this long
  double time = 0;              ///< scaled seconds since start
  double unscaledTime = 0;      ///< real seconds since start
  std::int64_t frameCount = 0;  ///< frames started so far (the first frame is 1)
  int targetFrameRate = 60;
  bool inFixedStep = false;     ///< true while fixed-rate hooks run
  double fixedAccumulator = 0;  ///< scaled seconds not yet covered by fixed steps
};

/// Where a frame's real duration comes from.
class FrameClock {
 public:
  virtual ~FrameClock() = default;
  /// Real seconds since the previous call (the first call returns one frame).
  virtual double NextFrameSeconds() = 0;
};

/// Exactly 1/60 s per frame: headless runs and tests repeat exactly.
class VirtualFrameClock final : public FrameClock {
 public:
  explicit VirtualFrameClock(double secondsPerFrame = 1.0 / 60.0) : step_(secondsPerFrame) {}
  double NextFrameSeconds() override { return step_; }

 private:
  double step_;
};

/// The machine's monotonic clock, for windowed play.
class RealFrameClock final : public FrameClock {
 public:
  double NextFrameSeconds() override;

 private:
  bool started_ = false;
  std::chrono::steady_clock::time_point last_;
};

/// The local wall clock (date-time logic: ad pacing, hit ageing, play time).
class WallClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  virtual ~WallClock() = default;
  virtual TimePoint Now() const = 0;
};

class SystemWallClock final : public WallClock {
 public:
  TimePoint Now() const override { return std::chrono::system_clock::now(); }
};

/// A wall clock the caller moves by hand (tests), or one that follows the
/// virtual frame clock (headless runs: wall time = start + game frames / 60).
class ManualWallClock final : public WallClock {
 public:
  explicit ManualWallClock(TimePoint start = TimePoint(std::chrono::hours(24 * 365 * 50))) : now_(start) {}
  TimePoint Now() const override { return now_; }
  void Advance(double seconds) {
    now_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
  }
  void Set(TimePoint t) { now_ = t; }

 private:
  TimePoint now_;
};

/// Seconds from a to b (negative when b is earlier).
inline double SecondsBetween(WallClock::TimePoint a, WallClock::TimePoint b) {
  return std::chrono::duration<double>(b - a).count();
}

}  // namespace host
