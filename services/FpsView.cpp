/*
 * Turns frame durations into two exponentially smoothed means, one plain and one of powered
 * durations, and inverts them into frame rates only when a figure is asked for.
 */
#include "services/FpsView.h"

#include <cmath>

#include "platform/format.h"
#include "services/FixedText.h"

namespace corvel {

void FpsView::Step(float seconds) {
  const float powered = std::pow(seconds, spikePower);
  if (!_started) {
    // Starting from the first frame instead of 0 keeps the first figures sane.
    _started = true;
    _frameTime = seconds;
    _frameTimePowered = powered;
    return;
  }
  _frameTime += (seconds - _frameTime) * interpolation;
  _frameTimePowered += (powered - _frameTimePowered) * interpolation;
}

float FpsView::AverageFps() const { return _frameTime > 0 ? 1.f / _frameTime : 0.f; }

float FpsView::SpikeFps() const {
  // With the default settings, one 0.1 s frame after steady 1/60 s ones gives a plain average of
  // 48 fps but about 14.5 here.
  const float mean = std::pow(_frameTimePowered, 1.f / spikePower);
  return mean > 0 ? 1.f / mean : 0.f;
}

std::string FpsView::Text(glm::ivec2 screen, float dpi) const {
  return host::Format("AVG: {0}\nSPK: {1}\n{2}x{3} dpi={4}", FixedText(AverageFps(), 1), FixedText(SpikeFps(), 1),
                      screen.x, screen.y, dpi);
}

}  // namespace corvel
