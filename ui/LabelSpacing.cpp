/*
 * Works out the opposite sideways shifts that part two overlapping labels.
 */
#include "ui/LabelSpacing.h"

#include <cmath>

namespace drawfight {

LabelShifts SeparateLabels(glm::vec2 first, glm::vec2 second, glm::vec2 size) {
  const glm::vec2 apart = second - first;
  if (!std::isfinite(apart.x) || !std::isfinite(apart.y)) return {};
  if (std::fabs(apart.y) >= size.y || std::fabs(apart.x) >= size.x) return {};
  // With size.x 190 and 50 between them, each moves 70: 50 + 140 = 190.
  const float half = 0.5f * (size.x - std::fabs(apart.x));
  const float away = apart.x < 0 ? -1.f : 1.f;  // the second's side of the first
  return {-away * half, away * half};
}

}  // namespace drawfight
