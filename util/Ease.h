#pragma once
// Easing routines (call a callback once per step with eased progress) and
// frame-rate-independent smoothing (move a fixed fraction of the way per 1/60 s).
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/routine.h"

namespace util {

class Ease {
 public:
  using OnUpdate = std::function<void(float)>;

  /// Progress r passed as is. Time base: real seconds when realTime, else scaled.
  static host::Routine CoLerp(float duration, OnUpdate onUpdate, bool realTime = false);
  /// from + (to - from) * r, by running CoLerp nested.
  static host::Routine CoLerp(float duration, float from, float to, OnUpdate onUpdate, bool realTime = false);
  static host::Routine CoInCubic(float duration, OnUpdate onUpdate, bool realTime = false);
  static host::Routine CoOutCubic(float duration, OnUpdate onUpdate);
  static host::Routine CoInQuart(float duration, OnUpdate onUpdate);
  static host::Routine CoOutQuart(float duration, OnUpdate onUpdate);
  static host::Routine CoInQuint(float duration, OnUpdate onUpdate);
  static host::Routine CoOutQuint(float duration, OnUpdate onUpdate);
  static host::Routine CoInOutQuint(float duration, OnUpdate onUpdate);
  /// Overshoots above 1 (about 1.1 at r = 0.6) before settling at exactly 1.
  static host::Routine CoOutBack(float duration, OnUpdate onUpdate, bool realTime = false);

  /// Interpolates by t = 1 - (1 - ratio)^(deltaTime * 60), t clamped to [0, 1].
  /// A negative deltaTime stands for this frame's scaled time.
  static float FixedLerp(float from, float to, float ratio, float deltaTime = -1);
  static glm::vec3 FixedLerp(const glm::vec3& from, const glm::vec3& to, float ratio, float deltaTime = -1);
  /// Normalized linear interpolation of rotations by the same t.
  static glm::quat FixedLerp(const glm::quat& from, const glm::quat& to, float ratio, float deltaTime = -1);
  static glm::quat FixedSlerp(const glm::quat& from, const glm::quat& to, float ratio, float deltaTime = -1);

  /// The smoothing fraction for a ratio over deltaTime seconds.
  static float FixedT(float ratio, float deltaTime);
};

}  // namespace util
