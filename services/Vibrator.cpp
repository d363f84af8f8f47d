/*
 * Passes each vibration request through a rate limit and then to the device, turning a refusal or
 * a standard exception into a log line and an onError call. Weak and strong requests share one
 * limiter, so either can hold back the other.
 */
#include "services/Vibrator.h"

#include <exception>
#include <utility>

#include "platform/log.h"

namespace drawfight {

Vibrator::Vibrator(host::Haptics& haptics, Clock clock) : haptics_(haptics), clock_(std::move(clock)) {
  if (!clock_) clock_ = [] { return std::chrono::steady_clock::now(); };
}

bool Vibrator::CheckInterval() {
  const auto now = clock_();
  // `fired_` lets the first request pass whatever the clock reads. Later, 124 ms after the last
  // accepted request is refused and 125 ms passes; a refused request does not restart the wait.
  if (fired_ && now - lastFire_ < kMinInterval) return false;
  fired_ = true;
  lastFire_ = now;
  return true;
}

bool Vibrator::Fire(int milliseconds) {
  try {
    if (!CheckInterval()) return false;
    if (!haptics_.Vibrate(milliseconds)) {
      const std::string message = "the device refused a vibration of " + std::to_string(milliseconds) + " ms";
      host::Log::Warning("[Vibrator.Vibrate] " + message);
      if (onError) onError(message);
    }
    return true;
  } catch (const std::exception& e) {
    host::Log::Warning(std::string("[Vibrator.Vibrate] ") + e.what());
    if (onError) onError(e.what());
    return true;
  }
}

}  // namespace drawfight
