#pragma once
// A piecewise-linear curve over a parameter, used for widths along a line,
// sizes over a particle's life and similar authored shapes.
#include <vector>

namespace host {

/// Keys sorted by time; linear between keys, constant before the first and
/// after the last. An empty curve is 1 everywhere.
class Curve {
 public:
  struct Key {
    float time = 0.0f;
    float value = 0.0f;
  };

  Curve() = default;
  /// Keys in any order; they are sorted by time.
  explicit Curve(std::vector<Key> keys);
  static Curve Constant(float value) { return Curve({{0.0f, value}}); }
  /// From value a at time 0 to value b at time 1.
  static Curve Linear(float a, float b) { return Curve({{0.0f, a}, {1.0f, b}}); }

  float Evaluate(float time) const;
  const std::vector<Key>& Keys() const { return keys_; }

 private:
  std::vector<Key> keys_;
};

}  // namespace host
