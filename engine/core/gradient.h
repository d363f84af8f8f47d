#pragma once
// A colour gradient over a parameter in [0, 1]: colour and alpha keys are
// separate, as artists author them (a line that fades out keeps its hue).
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace host {

/// Linear RGB and alpha interpolation; constant outside the keys. No colour
/// keys gives white, no alpha keys gives opaque.
class Gradient {
 public:
  struct ColorKey {
    float time = 0.0f;
    glm::vec3 color{1.0f};
  };
  struct AlphaKey {
    float time = 0.0f;
    float alpha = 1.0f;
  };

  Gradient() = default;
  Gradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas);
  /// One colour everywhere.
  static Gradient Solid(glm::vec4 color);
  /// From a at 0 to b at 1, both colour and alpha.
  static Gradient Between(glm::vec4 a, glm::vec4 b);

  glm::vec4 Evaluate(float time) const;

 private:
  std::vector<ColorKey> colors_;
  std::vector<AlphaKey> alphas_;
};

}  // namespace host
