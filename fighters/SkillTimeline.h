#pragma once
// The clock of one skill performance. Its segments and waits share each
// frame's scaled time: a segment that ends part-way through a frame hands
// the rest of that frame to the next one instead of rounding itself up to a
// whole frame. A choreography therefore takes the same game time, and moves
// the body the same way, at 60 frames a second, in the 5 % slow motion of a
// drawn stroke and in the 10 % slow motion after a hit.
#include <cstdint>
#include <functional>

#include "engine/core/routine.h"

namespace drawfight {

class SkillTimeline {
 public:
  /// Called once per frame of a segment with the curve's fraction of the
  /// segment done (0..1, exactly 1 on its last call) and the scaled seconds
  /// of the segment that passed since the previous call.
  using OnSegment = std::function<void(float fraction, float seconds)>;
  using Curve = float (*)(float linear);

  static float Linear(float r) { return r; }
  static float InCubic(float r) { return r * r * r; }

  /// A segment of `seconds` of scaled time. With `seconds` ≤ 0 it calls
  /// `onSegment(1, 0)` once and takes no time.
  host::Routine CoSegment(float seconds, Curve curve, OnSegment onSegment);
  /// `seconds` of scaled time pass.
  host::Routine CoWait(float seconds);

 private:
  /// Scaled seconds of the current frame not yet used by earlier segments.
  float Available();

  std::int64_t _frame = -1;
  float _left = 0.f;
};

}  // namespace drawfight
