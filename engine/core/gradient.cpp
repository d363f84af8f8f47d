/*
 * Evaluates a colour gradient by sampling two separate key lists, one for RGB and one for alpha,
 * with the same routine. The constructor sorts both lists once, and sampling relies on that order
 * for its binary search.
 */
#include "engine/core/gradient.h"

#include <algorithm>

namespace host {
namespace {

// Linear interpolation over keys sorted by time; constant outside them.
template <typename Key, typename Value, typename Get>
Value Sample(const std::vector<Key>& keys, float time, Value fallback, Get get) {
  if (keys.empty()) return fallback;
  if (time <= keys.front().time) return get(keys.front());
  if (time >= keys.back().time) return get(keys.back());
  // For a time strictly between the first and last key, the search lands on a key after the first,
  // so next - 1 is valid. Alpha 1 at 0.2 and 0 at 0.6, sampled at 0.3, give f = 0.25 and a result
  // of 0.75.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Key& k) { return t < k.time; });
  const Key& b = *next;
  const Key& a = *(next - 1);
  const float span = b.time - a.time;
  if (span <= 0.0f) return get(b);
  const float f = (time - a.time) / span;
  return get(a) + (get(b) - get(a)) * f;
}

}  // namespace

Gradient::Gradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas)
    : colors_(std::move(colors)), alphas_(std::move(alphas)) {
  // Stable, so keys that share a time keep their given order, which decides the colour on each
  // side of a hard step.
  std::stable_sort(colors_.begin(), colors_.end(), [](auto& a, auto& b) { return a.time < b.time; });
  std::stable_sort(alphas_.begin(), alphas_.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

Gradient Gradient::Solid(glm::vec4 color) {
  return Gradient({{0.0f, glm::vec3(color)}}, {{0.0f, color.a}});
}

Gradient Gradient::Between(glm::vec4 a, glm::vec4 b) {
  return Gradient({{0.0f, glm::vec3(a)}, {1.0f, glm::vec3(b)}}, {{0.0f, a.a}, {1.0f, b.a}});
}

glm::vec4 Gradient::Evaluate(float time) const {
  const glm::vec3 rgb = Sample(colors_, time, glm::vec3(1.0f), [](const ColorKey& k) { return k.color; });
  const float a = Sample(alphas_, time, 1.0f, [](const AlphaKey& k) { return k.alpha; });
  return {rgb, a};
}

}  // namespace host
