#pragma once
// The device's vibration motor: vibrate for a number of milliseconds. The
// SDL implementation (platform/sdl) drives a haptic device or a controller's
// rumble; NullHaptics stands in where there is none and only logs.
#include <memory>

namespace host {

class Haptics {
 public:
  virtual ~Haptics() = default;
  /// Whether a motor was found.
  virtual bool HasVibrator() const = 0;
  /// Vibrates for `milliseconds` (> 0); false when the device refused (logged).
  virtual bool Vibrate(int milliseconds) = 0;
};

/// No motor: every request is logged at debug level and does nothing.
std::unique_ptr<Haptics> CreateNullHaptics();

}  // namespace host
