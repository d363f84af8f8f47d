/*
 * Splits each frame's scaled time between successive segments, which draw on one shared remainder
 * and yield only once it is used up.
 */
#include "fighters/SkillTimeline.h"

#include <algorithm>

#include "engine/core/context.h"

namespace drawfight {

float SkillTimeline::Available() {
  const host::Time& time = host::HostContext::Current().time;
  // Refills once per frame; an unused remainder is dropped, not carried over.
  if (time.frameCount != _frame) {
    _frame = time.frameCount;
    _left = std::max(time.deltaTime, 0.f);
  }
  return _left;
}

host::Routine SkillTimeline::CoSegment(float seconds, Curve curve, OnSegment onSegment) {
  if (seconds <= 0.f) {
    if (onSegment) onSegment(1.f, 0.f);
    co_return;
  }
  float remaining = seconds;
  while (true) {
    // With 0.016 left and 0.01 remaining, this takes 0.01 and leaves 0.006 for the next segment.
    const float use = std::min(Available(), remaining);
    _left -= use;
    remaining -= use;  // exactly 0 once the rest fits in this frame
    if (use > 0.f || remaining <= 0.f)
      if (onSegment) onSegment(remaining <= 0.f ? 1.f : curve(1.f - remaining / seconds), use);
    if (remaining <= 0.f) co_return;
    co_yield nullptr;
  }
}

host::Routine SkillTimeline::CoWait(float seconds) {
  host::Routine wait = CoSegment(seconds, &Linear, nullptr);
  co_yield std::move(wait);
}

}  // namespace drawfight
