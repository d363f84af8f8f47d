/*
 * Checks Vibrator's rate limit, pulse lengths and error handling against a motor that only records
 * what it is asked. The first test sets the clock by hand, so no real time has to pass; the second
 * makes the motor throw.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "services/Vibrator.h"

namespace {

using namespace std::chrono_literals;

class RecordingHaptics final : public host::Haptics {
 public:
  bool HasVibrator() const override { return true; }
  bool Vibrate(int milliseconds) override {
    // Thrown before the call is recorded, so a failing pulse leaves no entry in calls.
    if (fail) throw std::runtime_error("motor gone");
    calls.push_back(milliseconds);
    return true;
  }
  std::vector<int> calls;
  bool fail = false;
};

// The moment is counted from the start of the test, not from the previous request.
struct Request {
  std::chrono::milliseconds at;
  bool strong;
  bool letThrough;
};

TEST(VibratorTest, RateLimitsAndDurations) {
  // The interval is 125 ms, shared by weak and strong pulses, and counts from the last one let
  // through. The request at 200 ms comes only 76 ms after the refused one at 124 ms and still
  // passes.
  const std::vector<Request> requests = {
      {0ms, false, true},     // weak: 5 ms
      {50ms, false, false},   // too soon after the first
      {124ms, true, false},   // still too soon
      {200ms, true, true},    // strong: 100 ms
      {325ms, false, true},   // exactly the interval after the last one let through
  };
  RecordingHaptics haptics;
  // An hour past the clock's zero, so the first request is not too soon even if measured from
  // zero.
  auto now = std::chrono::steady_clock::time_point{} + 1h;
  auto start = now;
  // The clock reads now by reference, so assigning now in the loop moves the vibrator's time.
  drawfight::Vibrator vibrator(haptics, [&] { return now; });
  std::vector<int> expected;
  for (const Request& r : requests) {
    now = start + r.at;
    const bool through = r.strong ? vibrator.VibrateStrong() : vibrator.VibrateWeak();
    EXPECT_EQ(through, r.letThrough) << "at " << r.at.count() << " ms";
    if (r.letThrough) expected.push_back(r.strong ? 100 : 5);
  }
  EXPECT_EQ(haptics.calls, expected);
}

TEST(VibratorTest, DeviceErrorsReachOnlyTheErrorCallback) {
  RecordingHaptics haptics;
  haptics.fail = true;
  // One request is enough here, so the default clock does and the rate limit plays no part.
  drawfight::Vibrator vibrator(haptics);
  std::string reported;
  vibrator.onError = [&](const std::string& message) { reported = message; };
  EXPECT_NO_THROW(vibrator.VibrateWeak());
  EXPECT_EQ(reported, "motor gone");
}

}  // namespace
