#pragma once
#include "engine/core/context.h"

namespace util {

class TimeUtil {
 public:
  /// The physics step at time scale 1, seconds.
  static constexpr float kBaseFixedDeltaTime = 0.02f;
  /// The one place the game changes the time scale: also sets the physics step
  /// to 0.02 s x the scale now in force. While a window holds the pause the
  /// engine stays stopped and the request is kept for when it lets go, so a
  /// hit's slow motion ending behind a window cannot restart the game.
  static void SetTimeScale(float timeScale) {
    Pause& pause = PauseOf();
    if (pause.holders > 0) {
      pause.underneath = timeScale;
      return;
    }
    Apply(timeScale);
  }
  /// The scale in force (0 while paused).
  static float TimeScale() { return host::HostContext::Current().time.timeScale; }
  /// The scale the game runs at when no window holds it: the one in force, or
  /// the one the pause will give back.
  static float UnpausedTimeScale() {
    const Pause& pause = PauseOf();
    return pause.holders > 0 ? pause.underneath : TimeScale();
  }
  static bool Paused() { return PauseOf().holders > 0; }
  static float DeltaTime() { return host::HostContext::Current().time.deltaTime; }
  static float UnscaledDeltaTime() { return host::HostContext::Current().time.unscaledDeltaTime; }
  static float FixedDeltaTime() { return host::HostContext::Current().time.fixedDeltaTime; }

  /// Holds the game stopped (time scale 0, the physics step untouched) for
  /// as long as it lives; the last holder to go gives back the scale the game
  /// would have had meanwhile. Kept in a routine's frame, so a window routine
  /// that is abandoned still lets go.
  class PauseHold {
   public:
    PauseHold() {
      Pause& pause = PauseOf();
      if (pause.holders++ == 0) {
        pause.underneath = TimeScale();
        host::HostContext::Current().time.timeScale = 0.f;
      }
    }
    ~PauseHold() {
      host::HostContext* context = host::HostContext::TryCurrent();
      if (!context) return;
      Pause& pause = context->Service<Pause>();
      if (pause.holders > 0 && --pause.holders == 0) Apply(pause.underneath);
    }
    PauseHold(const PauseHold&) = delete;
    PauseHold& operator=(const PauseHold&) = delete;
  };

 private:
  struct Pause {
    int holders = 0;
    float underneath = 1.f;
  };
  static Pause& PauseOf() { return host::HostContext::Current().Service<Pause>(); }
  static void Apply(float timeScale) {
    host::Time& t = host::HostContext::Current().time;
    t.timeScale = timeScale;
    t.fixedDeltaTime = kBaseFixedDeltaTime * t.timeScale;
  }
};

}  // namespace util
