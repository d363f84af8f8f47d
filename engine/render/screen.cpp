/*
 * Maps between the display's pixels and the grid the game renders at. SetNative cuts the display
 * to the widest shape, centres that part and goes through SetResolution, which clamps the size and
 * then brings dpi and the safe area in line with it. FromNative moves positions across with the
 * same origin and sizes.
 */
#include "engine/render/screen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/context.h"

namespace host {

Screen& Screen::Of(HostContext& context) { return context.Service<Screen>(); }
Screen& Screen::Current() { return Of(HostContext::Current()); }

glm::vec4 Screen::SafeRect() const {
  if (safeArea.z < 0 || safeArea.w < 0) return {0.0f, 0.0f, static_cast<float>(size.x), static_cast<float>(size.y)};
  return safeArea;
}

float Screen::RenderScale() const {
  return nativeSize.x > 0 ? static_cast<float>(size.x) / static_cast<float>(nativeSize.x) : 1.0f;
}

void Screen::SetResolution(int width, int height) {
  const glm::ivec2 old = size;
  size = {std::clamp(width, 1, std::max(nativeSize.x, 1)), std::clamp(height, 1, std::max(nativeSize.y, 1))};
  dpi = nativeDpi * RenderScale();
  // A safe area reported in the old pixels keeps its place on the display.
  if (safeArea.z >= 0 && old.x > 0 && old.y > 0) {
    const glm::vec2 k = glm::vec2(size) / glm::vec2(old);
    safeArea = {safeArea.x * k.x, safeArea.y * k.y, safeArea.z * k.x, safeArea.w * k.y};
  }
}

void Screen::SetNative(glm::ivec2 pixels, float displayDpi) {
  // Read before nativeSize changes, or the ratio would mix the old size with the new display.
  const float scale = RenderScale();
  // A 1920x1080 display gives 810 here, so the picture starts at x = 555.
  const int widest = std::max(1, static_cast<int>(std::floor(kWidestShape * static_cast<float>(pixels.y))));
  nativeSize = {std::min(pixels.x, widest), pixels.y};
  nativeOrigin = {(pixels.x - nativeSize.x) / 2, 0};
  pixels = nativeSize;
  nativeDpi = displayDpi;
  // The small subtraction keeps float noise from adding a pixel: 540.0001 still rounds up to 540,
  // not 541.
  SetResolution(static_cast<int>(std::ceil(scale * static_cast<float>(pixels.x) - 1e-3f)),
                static_cast<int>(std::ceil(scale * static_cast<float>(pixels.y) - 1e-3f)));
}

glm::vec2 Screen::FromNative(glm::vec2 display) const {
  if (nativeSize.x <= 0 || nativeSize.y <= 0) return display;
  return (display - glm::vec2(nativeOrigin)) * glm::vec2(size) / glm::vec2(nativeSize);
}

}  // namespace host
