#pragma once
// The game's one random generator. Seeded once (from --seed); every random
// choice of the game goes through it, so a run repeats exactly for a seed.
// The arithmetic is our own (not the standard distributions, whose results
// differ between standard libraries).
#include <cstdint>

namespace host {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed);

  /// Next raw 64-bit value.
  std::uint64_t Next();
  /// Uniform float in [0, 1], both ends included.
  float Value();
  /// Uniform float in [min, max], both ends included.
  float Range(float min, float max);
  /// Uniform int in [min, maxExclusive); returns min when the range is empty.
  int Range(int min, int maxExclusive);

 private:
  std::uint64_t state_[4];
};

}  // namespace host
