/*
 * Turns frame time into progress in two ways. The Co routines hand a curve to CoCurve, which adds
 * up frame times, calls back with the eased value and yields after each update; the ranged CoLerp
 * nests the plain one. The Fixed functions keep no state and compute a single smoothing step, all
 * through FixedT.
 */
#include "util/Ease.h"

#include <cmath>

#include "engine/core/context.h"

namespace util {
namespace {

float FrameSeconds(bool realTime) {
  const host::Time& t = host::HostContext::Current().time;
  return realTime ? t.unscaledDeltaTime : t.deltaTime;
}

// Every easing routine: the curve is the only difference.
template <typename Curve>
host::Routine CoCurve(float duration, Ease::OnUpdate onUpdate, bool realTime, Curve curve) {
  float elapsed = 0;
  // Without this branch the loop below would not run for a zero duration and the callback would
  // never receive the end value.
  if (duration <= 0) {
    if (onUpdate) onUpdate(1.f);
    co_return;
  }
  while (elapsed < duration) {
    elapsed += FrameSeconds(realTime);
    // Time is added before the callback, and the cap makes the last r exactly 1. With a duration
    // of 0.5 and frames of 0.2 s, r is 0.4, 0.8 and 1.
    const float r = std::min(elapsed / duration, 1.f);
    if (onUpdate) onUpdate(curve(r));
    // The last update yields too, so the routine finishes one step after r reached 1.
    co_yield nullptr;
  }
}

}  // namespace

host::Routine Ease::CoLerp(float duration, OnUpdate onUpdate, bool realTime) {
  return CoCurve(duration, std::move(onUpdate), realTime, [](float r) { return r; });
}

host::Routine Ease::CoLerp(float duration, float from, float to, OnUpdate onUpdate, bool realTime) {
  // Built in a local: a temporary inside a co_yield expression would be
  // destroyed twice by g++ 12 if the routine is abandoned at that yield.
  host::Routine lerp = CoLerp(
      duration, [from, to, onUpdate](float r) { if (onUpdate) onUpdate(from + (to - from) * r); }, realTime);
  co_yield std::move(lerp);
}

host::Routine Ease::CoInCubic(float duration, OnUpdate onUpdate, bool realTime) {
  return CoCurve(duration, std::move(onUpdate), realTime, [](float r) { return r * r * r; });
}

host::Routine Ease::CoOutCubic(float duration, OnUpdate onUpdate) {
  return CoCurve(duration, std::move(onUpdate), false, [](float r) { float b = 1 - r; return 1 - b * b * b; });
}

host::Routine Ease::CoInQuart(float duration, OnUpdate onUpdate) {
  return CoCurve(duration, std::move(onUpdate), false, [](float r) { return r * r * r * r; });
}

host::Routine Ease::CoOutQuart(float duration, OnUpdate onUpdate) {
  return CoCurve(duration, std::move(onUpdate), false, [](float r) { float b = 1 - r; return 1 - b * b * b * b; });
}

host::Routine Ease::CoInQuint(float duration, OnUpdate onUpdate) {
  return CoCurve(duration, std::move(onUpdate), false, [](float r) { return r * r * r * r * r; });
}

host::Routine Ease::CoOutQuint(float duration, OnUpdate onUpdate) {
  return CoCurve(duration, std::move(onUpdate), false,
                 [](float r) { float b = 1 - r; return 1 - b * b * b * b * b; });
}

host::Routine Ease::CoInOutQuint(float duration, OnUpdate onUpdate) {
  return CoCurve(duration, std::move(onUpdate), false, [](float r) {
    if (r < 0.5f) return 8 * r * r * r * r;
    float b = 2 - 2 * r;
    return 1 - b * b * b * b / 2;
  });
}

host::Routine Ease::CoOutBack(float duration, OnUpdate onUpdate, bool realTime) {
  return CoCurve(duration, std::move(onUpdate), realTime, [](float r) {
    float b = r - 1;
    // The factors differ by 1, so at r = 0 (b = -1) the sum is 1 - 2.70158 + 1.70158 = 0; at r =
    // 1, b is 0 and the result is 1.
    return 1 + 2.70158f * b * b * b + 1.70158f * b * b;
  });
}

float Ease::FixedT(float ratio, float deltaTime) {
  if (deltaTime < 0) deltaTime = host::HostContext::Current().time.deltaTime;
  // The exponent counts 1/60 s steps. With ratio 0.1 and 1/30 s it is 2, so t = 1 - 0.81 = 0.19,
  // the same as two steps of 0.1.
  const float t = 1.f - std::pow(1.f - ratio, deltaTime * 60.f);
  // A ratio above 1 makes the base negative, and pow then gives NaN for a fractional exponent;
  // such a result counts as 1, a jump to the target.
  return std::clamp(std::isfinite(t) ? t : 1.f, 0.f, 1.f);
}

float Ease::FixedLerp(float from, float to, float ratio, float deltaTime) {
  return from + (to - from) * FixedT(ratio, deltaTime);
}

glm::vec3 Ease::FixedLerp(const glm::vec3& from, const glm::vec3& to, float ratio, float deltaTime) {
  return from + (to - from) * FixedT(ratio, deltaTime);
}

glm::quat Ease::FixedLerp(const glm::quat& from, const glm::quat& to, float ratio, float deltaTime) {
  const float t = FixedT(ratio, deltaTime);
  // q and -q are the same rotation; flipping the sign makes the blend take the shorter way round.
  glm::quat target = glm::dot(from, to) < 0 ? -to : to;
  return glm::normalize(glm::quat(from.w + (target.w - from.w) * t, from.x + (target.x - from.x) * t,
                                  from.y + (target.y - from.y) * t, from.z + (target.z - from.z) * t));
}

glm::quat Ease::FixedSlerp(const glm::quat& from, const glm::quat& to, float ratio, float deltaTime) {
  return glm::slerp(from, to, FixedT(ratio, deltaTime));
}

}  // namespace util
