/*
 * Turns the screen's safe rectangle into anchor fractions, and leaves the RectTransform as it is
 * while the screen has no size.
 */
#include "engine/ui/safe_area.h"

#include <algorithm>

#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"

namespace host {

void SafeArea::Fit() {
  RectTransform* rect = Object().GetComponent<RectTransform>();
  if (rect == nullptr) return;
  const Screen& screen = Screen::Current();
  if (screen.size.x <= 0 || screen.size.y <= 0) return;
  const glm::vec2 size(screen.size);
  const glm::vec4 safe = screen.SafeRect();
  // On a screen 1000 wide, safe.x 50 and safe.z 900 give 0.05 here and 0.95 below.
  rect->anchorMin = glm::clamp(glm::vec2(safe.x, safe.y) / size, 0.0f, 1.0f);
  rect->anchorMax = glm::clamp(glm::vec2(safe.x + safe.z, safe.y + safe.w) / size, 0.0f, 1.0f);
  rect->anchoredPosition = glm::vec2(0.0f);
  rect->sizeDelta = glm::vec2(0.0f);
}

}  // namespace host
