/*
 * Sorts keys once at construction, so that evaluation can binary-search them and interpolate
 * between neighbours.
 */
#include "engine/core/curve.h"

#include <algorithm>

namespace host {

Curve::Curve(std::vector<Key> keys) : keys_(std::move(keys)) {
  // Stable, so keys sharing a time keep their given order and form a step: at that exact time the
  // last one's value applies.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

float Curve::Evaluate(float time) const {
  if (keys_.empty()) return 1.0f;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Key& k) { return t < k.time; });
  const Key& b = *next;
  const Key& a = *(next - 1);
  const float span = b.time - a.time;
  if (span <= 0.0f) return b.value;
  // Keys (0, 2) and (4, 10) at time 1 give 2 + 8 * 0.25 = 4.
  return a.value + (b.value - a.value) * ((time - a.time) / span);
}

}  // namespace host
