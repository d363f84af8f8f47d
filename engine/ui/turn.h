#pragma once
// A turn of the screen plane: p -> R(angle) * p + offset, in screen pixels.
// An interface rectangle rotated about the screen axis draws its upright
// picture through the turn that its own rotation and its ancestors' add up
// to (see RectTransform::ScreenTurn). The default is no turn at all, and
// applying it returns the point unchanged, bit for bit.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace host {

struct UiTurn {
  float cos = 1.0f;
  float sin = 0.0f;
  glm::vec2 offset{0.0f};

  /// The rotation by `degrees` (counter-clockwise, +y up) about a screen point.
  /// Whole quarter turns are exact, so a rectangle turned by 90 stays on whole pixels.
  static UiTurn About(glm::vec2 pivot, float degrees);

  bool IsIdentity() const { return cos == 1.0f && sin == 0.0f && offset == glm::vec2(0.0f); }
  glm::vec2 Apply(glm::vec2 p) const {
    if (IsIdentity()) return p;
    return glm::vec2(cos * p.x - sin * p.y, sin * p.x + cos * p.y) + offset;
  }
  /// The turn that undoes this one (maps drawn points back to the upright picture).
  UiTurn Inverse() const;
  /// The upright bounding box (x, y, width, height) of a turned rectangle.
  glm::vec4 Bounds(glm::vec4 rect) const;
};

/// `outer` after `inner`: the turn that applies `inner` first.
UiTurn operator*(const UiTurn& outer, const UiTurn& inner);

}  // namespace host
