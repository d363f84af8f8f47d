/*
 * Builds, inverts, combines and measures turns stored as cosine, sine and offset. The functions
 * hand identity turns through early, so unrotated rectangles pick up no rounding.
 */
#include "engine/ui/turn.h"

#include <cmath>
#include <glm/common.hpp>
#include <numbers>

namespace host {

UiTurn UiTurn::About(glm::vec2 pivot, float degrees) {
  if (degrees == 0.0f) return {};
  UiTurn t;
  const float quarters = degrees / 90.0f;
  if (quarters == std::round(quarters)) {
    // Exact for quarter turns: cos and sin of 90, 180, 270 computed in floats are a hair off zero.
    constexpr float kCos[4] = {1, 0, -1, 0}, kSin[4] = {0, 1, 0, -1};
    // The remainder keeps its sign in C++: -90 degrees gives -1, and adding 4 makes it index 3,
    // the same as 270.
    const int q = ((static_cast<int>(quarters) % 4) + 4) % 4;
    t.cos = kCos[q], t.sin = kSin[q];
  } else {
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    t.cos = std::cos(radians), t.sin = std::sin(radians);
  }
  // p -> pivot + R (p - pivot).
  t.offset = pivot - glm::vec2(t.cos * pivot.x - t.sin * pivot.y, t.sin * pivot.x + t.cos * pivot.y);
  // For pivot (10, 0) and 90 degrees the offset is (10, -10), which maps the pivot onto itself.
  return t;
}

UiTurn UiTurn::Inverse() const {
  if (IsIdentity()) return {};
  UiTurn t;
  t.cos = cos, t.sin = -sin;
  // p = R q + o  ->  q = R^T (p - o).
  t.offset = -glm::vec2(t.cos * offset.x - t.sin * offset.y, t.sin * offset.x + t.cos * offset.y);
  return t;
}

glm::vec4 UiTurn::Bounds(glm::vec4 rect) const {
  if (IsIdentity()) return rect;
  const glm::vec2 corners[4] = {Apply({rect.x, rect.y}), Apply({rect.x + rect.z, rect.y}),
                                Apply({rect.x + rect.z, rect.y + rect.w}), Apply({rect.x, rect.y + rect.w})};
  // A rectangle {0, 0, 4, 2} turned by 90 about the origin gives {-2, 0, 2, 4}.
  glm::vec2 lo = corners[0], hi = corners[0];
  for (const glm::vec2& c : corners) lo = glm::min(lo, c), hi = glm::max(hi, c);
  return {lo, hi - lo};
}

UiTurn operator*(const UiTurn& outer, const UiTurn& inner) {
  if (inner.IsIdentity()) return outer;
  if (outer.IsIdentity()) return inner;
  UiTurn t;
  // The angles add up by the sum formulas; the inner offset must itself be turned by `outer`.
  t.cos = outer.cos * inner.cos - outer.sin * inner.sin;
  t.sin = outer.sin * inner.cos + outer.cos * inner.sin;
  t.offset = outer.Apply(inner.offset);
  return t;
}

}  // namespace host
