#pragma once
// "RectTransform": the rectangle of an interface object inside its parent's.
//
//   {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
//    "pivot": [0.5, 1], "anchoredPosition": [0, -40], "sizeDelta": [0, 120]}
//
// Units are canvas units (the canvas's reference pixels, see "Canvas"), origin
// bottom-left, +y up. The anchors are fractions of the parent's rectangle; the
// rectangle is the anchor box grown by `sizeDelta`, with its `pivot` (a
// fraction of its own size) placed `anchoredPosition` from the anchors'
// reference point. The object's local scale (x, y) scales the rectangle and
// everything under it about the pivot; its position is unused.
//
// Rotation: the object's turn about the screen axis (degrees, counter-clockwise,
// read from its local rotation; tilts out of the screen plane are ignored) turns
// the drawn rectangle and everything under it about its pivot. Rectangles are
// laid out upright (ScreenRect, CanvasRect, layout groups and scroll views know
// no rotation) and drawn through ScreenTurn, which carries the upright picture
// to where it shows. Scales apply before turns: under a non-uniformly scaled
// ancestor a turned rectangle keeps right angles instead of shearing.
// A turned graphic takes the pointer where it is drawn; a turned mask clips
// to the upright bounding box of its turned rectangle.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/scene.h"
#include "engine/ui/turn.h"

namespace host {

class Canvas;

/// Maps a rectangle's frame to canvas units: canvas = local * scale + offset.
struct UiMapping {
  glm::vec2 scale{1.0f};
  glm::vec2 offset{0.0f};
  glm::vec2 Apply(glm::vec2 p) const { return p * scale + offset; }
  glm::vec4 Apply(glm::vec4 rect) const { return {Apply(glm::vec2(rect)), glm::vec2(rect.z, rect.w) * scale}; }
};

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};

  /// The rectangle in its parent's frame, before its own scale: x, y (bottom-left), width, height.
  glm::vec4 LocalRect() const;
  /// Width and height before scales.
  glm::vec2 Size() const { const glm::vec4 r = LocalRect(); return {r.z, r.w}; }
  /// Sets `sizeDelta` so the rectangle gets this width and height.
  void SetSize(glm::vec2 size);
  /// The rectangle in canvas units, all scales applied.
  glm::vec4 CanvasRect() const;
  /// The rectangle in screen pixels (origin bottom-left), upright: before any rotation.
  glm::vec4 ScreenRect() const;
  /// Maps this rectangle's children's frame to canvas units.
  UiMapping ContentMapping() const;
  /// LocalRect and ContentMapping from the parent rectangle's LocalRect and
  /// ContentMapping, for walks down the tree that have them already: the
  /// same values, without going up the parents again. Not for a root canvas's rectangle.
  glm::vec4 LocalRectIn(glm::vec4 parentLocalRect) const;
  UiMapping ContentMappingIn(const UiMapping& frame, glm::vec4 localRect) const;
  /// Moves the object so that its pivot lands on a screen point (pixels), where it is drawn.
  void SetScreenPosition(glm::vec2 screen);
  /// The pivot's screen point (pixels), where it is drawn (ancestors' rotations applied).
  glm::vec2 ScreenPosition() const;

  /// The turn about the screen axis, degrees counter-clockwise about the pivot.
  float Rotation() const;
  /// Sets the object's local rotation to a turn about the screen axis.
  void SetRotation(float degrees);
  /// Carries this rectangle's upright screen picture (ScreenRect and all drawn
  /// inside it, children's upright pictures included) to where it is drawn:
  /// its own rotation and its ancestors'.
  UiTurn ScreenTurn() const;
  /// The turn about this rectangle's own pivot alone, given its upright screen rectangle.
  UiTurn OwnTurn(glm::vec4 screenRect) const;

  /// The root canvas this object is drawn on, or nullptr.
  Canvas* RootCanvas() const;
  /// The RectTransform of the parent object, or nullptr.
  RectTransform* ParentRect() const;
};

}  // namespace host
