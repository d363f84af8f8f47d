/*
 * Converts a target density into a render scale and picks the next quality step from the mean
 * frame time. UpdateResolution stores the scale that RenderSize and ScreenDpi read;
 * TryChangeResolution is static and only proposes values, so a step takes effect when its dpi is
 * passed back to UpdateResolution.
 */
#include "services/ResolutionScaler.h"

#include <algorithm>
#include <cmath>

namespace corvel::hypercasual {

namespace {
constexpr float kFastFps = 55.f;
constexpr float kSlowFps = 24.f;
constexpr float kDpiUp = 1.1f;
constexpr float kDpiDown = 0.9f;
}  // namespace

float ResolutionScaler::UpdateResolution(float dpi) {
  const float w = static_cast<float>(_display.width);
  const float h = static_cast<float>(_display.height);
  const float diagonal = std::sqrt(w * w + h * h);
  // The diagonal cancels out, leaving dpi / display dpi: 250 on a 320 dpi display gives 0.78125,
  // so 720x1280 renders at 563x1000.
  float scale = diagonal > 0 && _display.dpi > 0 ? (diagonal / _display.dpi) * dpi / diagonal : 1.f;
  if (!std::isfinite(scale) || scale <= 0) scale = 1.f;
  const float vmin = static_cast<float>(_settings.minVmin);
  if (w < h) {
    if (w * scale < vmin && w > 0) scale = vmin / w;
  } else if (h * scale < vmin && h > 0) {
    scale = vmin / h;
  }
  // The cap comes after the minimum side, so a display whose shorter side is below minVmin renders
  // at its own size rather than being enlarged.
  _renderScale = std::min(scale, 1.f);
  return ScreenDpi();
}

glm::ivec2 ResolutionScaler::RenderSize() const {
  return {static_cast<int>(std::ceil(_renderScale * static_cast<float>(_display.width))),
          static_cast<int>(std::ceil(_renderScale * static_cast<float>(_display.height)))};
}

ResolutionScaler::Step ResolutionScaler::TryChangeResolution(float avgFrameTimeMs, float urpDpi, int msaa,
                                                             float displayDpi) {
  Step step;
  step.fps = avgFrameTimeMs > 0 && std::isfinite(avgFrameTimeMs) ? 1000.f / avgFrameTimeMs : 0.f;
  step.dpi = urpDpi;
  step.msaa = msaa;
  if (step.fps > kFastFps) {
    // Going up, density comes first and samples double only at full density, to at most 4.
    if (urpDpi >= displayDpi) {
      if (msaa == 1 || msaa == 2) step.msaa = msaa * 2;
    } else {
      step.dpi = urpDpi * kDpiUp;
    }
  } else if (msaa == 4 || msaa == 2) {
    step.msaa = msaa / 2;
  } else if (step.fps < kSlowFps) {
    step.dpi = urpDpi * kDpiDown;
  }
  step.changed = step.dpi != urpDpi || step.msaa != msaa;
  return step;
}

}  // namespace corvel::hypercasual
