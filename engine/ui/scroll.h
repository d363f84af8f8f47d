#pragma once
// "ScrollRect": a scroll view whose content follows the finger and glides on
// with inertia after release; "RectMask2D": clips drawing and pointer hits of
// its descendants to its rectangle.
//
//   {"type": "ScrollRect", "content": "Viewport/Content", "viewport": "Viewport",
//    "horizontal": false, "vertical": true, "inertia": true,
//    "decelerationRate": 0.135, "clamped": true}
//
// The content moves by changing its anchoredPosition; with `clamped` it never
// leaves the viewport's edges. While dragged, the velocity follows the
// finger's movement frame by frame (a finger that rests before letting go
// leaves no speed behind); after release the content glides on with it.
// Inertia runs on unscaled time (scrolling works while the game is paused);
// the velocity keeps decelerationRate of itself per second.
#include <glm/vec2.hpp>

#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/ui/events.h"

namespace host {

class RectTransform;

class ScrollRect : public Component, public UiPointerHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  ///< null: the scroll view's own rectangle
  bool horizontal = true;
  bool vertical = true;
  bool inertia = true;
  float decelerationRate = 0.135f;
  bool clamped = true;

  void LateUpdate() override;
  bool HandlesDrag() const override { return true; }
  void OnBeginDrag(const UiPointerEvent& e) override;
  void OnDrag(const UiPointerEvent& e) override;
  void OnEndDrag(const UiPointerEvent& e) override;

  /// Canvas units per second.
  glm::vec2 Velocity() const { return velocity_; }
  bool Dragging() const { return dragging_; }
  /// 0 at the top (vertical) or left (horizontal) .. 1 at the other end.
  glm::vec2 NormalizedPosition() const;

 private:
  RectTransform* Viewport() const;
  void MoveContent(glm::vec2 canvasDelta);
  void Clamp();

  glm::vec2 velocity_{0.0f};
  glm::vec2 frameMove_{0.0f};  // canvas units dragged since the last LateUpdate
  bool dragging_ = false;
};

class RectMask2D : public Component {};

}  // namespace host
