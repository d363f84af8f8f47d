#pragma once
// Short vibrations for hits: weak (5 ms) and strong (100 ms), at most one
// every 0.125 s, through the device's motor. A device error never reaches
// the caller: it is logged and handed to `onError`.
#include <chrono>
#include <functional>
#include <string>

#include "platform/haptics.h"

namespace drawfight {

class Vibrator {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  static constexpr std::chrono::milliseconds kMinInterval{125};

  /// `clock` gives the time of each request (the steady clock when empty).
  explicit Vibrator(host::Haptics& haptics, Clock clock = {});

  bool Enabled() const { return haptics_.HasVibrator(); }
  int weakMilliseconds = 5;
  int strongMilliseconds = 100;
  std::function<void(const std::string&)> onError;

  /// True when the request was let through the rate limit.
  bool VibrateWeak() { return Fire(weakMilliseconds); }
  bool VibrateStrong() { return Fire(strongMilliseconds); }

 private:
  bool Fire(int milliseconds);
  bool CheckInterval();

  host::Haptics& haptics_;
  Clock clock_;
  bool fired_ = false;
  std::chrono::steady_clock::time_point lastFire_{};
};

}  // namespace drawfight
