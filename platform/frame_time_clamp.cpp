/*
 * Turns clock readings into bounded frame steps; a clock running backwards gives zero.
 */
#include "platform/frame_time_clamp.h"

#include <algorithm>

namespace host {

double FrameTimeClamp::Next(double now) {
  double delta = resumeDelta_;
  if (!resume_) delta = std::clamp(now - last_, 0.0, maxDelta_);
  resume_ = false;
  last_ = now;
  return delta;
}

}  // namespace host
