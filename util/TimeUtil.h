#pragma once
#include "engine/core/context.h"

namespace util {

class TimeUtil {
 public:
  /// The physics step at time scale 1, seconds.
  static constexpr float kBaseFixedDeltaTime = 0.02f;
  /// The one place the game changes the time scale: also sets the physics step
  /// to 0.02 s x the scale now in force.
  static void SetTimeScale(float timeScale) {
    host::Time& t = host::HostContext::Current().time;
    t.timeScale = timeScale;
    t.fixedDeltaTime = kBaseFixedDeltaTime * t.timeScale;
  }
  static float TimeScale() { return host::HostContext::Current().time.timeScale; }
  static float DeltaTime() { return host::HostContext::Current().time.deltaTime; }
  static float UnscaledDeltaTime() { return host::HostContext::Current().time.unscaledDeltaTime; }
  static float FixedDeltaTime() { return host::HostContext::Current().time.fixedDeltaTime; }
};

}  // namespace util
