/*
 * Drag events move the content at once and add up in frameMove_; LateUpdate turns that sum into a
 * velocity during the drag and spends the velocity after release. Both paths go through
 * MoveContent, which drops the locked axes and, with `clamped`, has Clamp push the content back to
 * the viewport's edges. Rectangles are compared in canvas units, with x and y at the lower left
 * corner and z and w as the size.
 */
#include "engine/ui/scroll.h"

#include <algorithm>
#include <cmath>

#include "engine/core/context.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace host {

RectTransform* ScrollRect::Viewport() const {
  if (RectTransform* v = viewport.Get()) return v;
  return Object().GetComponent<RectTransform>();
}

void ScrollRect::MoveContent(glm::vec2 canvasDelta) {
  RectTransform* c = content.Get();
  if (c == nullptr) return;
  if (!horizontal) canvasDelta.x = 0;
  if (!vertical) canvasDelta.y = 0;
  // Canvas units to the content's own frame (scales between them divide out).
  const UiMapping frame = c->ParentRect() ? c->ParentRect()->ContentMapping() : UiMapping{};
  c->anchoredPosition += canvasDelta / frame.scale;
  if (clamped) Clamp();
}

// Keeps the content covering the viewport: no gap at either edge, and a
// content smaller than the viewport stays at its start (top or left).
void ScrollRect::Clamp() {
  RectTransform* c = content.Get();
  RectTransform* v = Viewport();
  if (c == nullptr || v == nullptr) return;
  const glm::vec4 cr = c->CanvasRect(), vr = v->CanvasRect();
  glm::vec2 shift(0.0f);
  if (horizontal) {
    if (cr.z <= vr.z) {
      shift.x = vr.x - cr.x;
    } else if (cr.x > vr.x) {
      shift.x = vr.x - cr.x;
    } else if (cr.x + cr.z < vr.x + vr.z) {
      // With a viewport at 0 of width 100 and content at -150 of width 200, the right edges are
      // 100 and 50, so the content moves by 50 to -100.
      shift.x = (vr.x + vr.z) - (cr.x + cr.z);
    }
  }
  if (vertical) {
    const float cTop = cr.y + cr.w, vTop = vr.y + vr.w;
    if (cr.w <= vr.w) {
      shift.y = vTop - cTop;
    } else if (cTop < vTop) {
      shift.y = vTop - cTop;
    } else if (cr.y > vr.y) {
      shift.y = vr.y - cr.y;
    }
  }
  if (shift == glm::vec2(0.0f)) return;
  const UiMapping frame = c->ParentRect() ? c->ParentRect()->ContentMapping() : UiMapping{};
  c->anchoredPosition += shift / frame.scale;
  // An axis that was pushed back loses its speed; a glide along the other one goes on.
  if (shift.x != 0) velocity_.x = 0;
  if (shift.y != 0) velocity_.y = 0;
}

static float CanvasScaleOf(const Component& c) {
  const RectTransform* rect = c.Object().GetComponent<RectTransform>();
  const Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
  return canvas ? canvas->ScaleFactor() : 1.0f;
}

void ScrollRect::OnBeginDrag(const UiPointerEvent&) {
  dragging_ = true;
  velocity_ = glm::vec2(0.0f);
  frameMove_ = glm::vec2(0.0f);
}

void ScrollRect::OnDrag(const UiPointerEvent& e) {
  // The pointer moves in screen pixels: 30 pixels at a scale factor of 2 are 15 canvas units.
  const glm::vec2 delta = e.delta / CanvasScaleOf(*this);
  MoveContent(delta);
  frameMove_ += delta;
}

void ScrollRect::OnEndDrag(const UiPointerEvent&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
  const float dt = HostContext::Current().time.unscaledDeltaTime;
  if (!inertia) {
    velocity_ = glm::vec2(0.0f);
    return;
  }
  if (dragging_) {
    // Smoothed over about a tenth of a second, so one jittery frame does not decide the glide.
    if (dt > 0) velocity_ = glm::mix(velocity_, frameMove_ / dt, std::min(dt * 10.0f, 1.0f));
    frameMove_ = glm::vec2(0.0f);
    return;
  }
  // The decay below only approaches zero, so a glide slower than one canvas unit per second is
  // ended here.
  if (glm::length(velocity_) < 1.0f) {
    velocity_ = glm::vec2(0.0f);
    return;
  }
  MoveContent(velocity_ * dt);
  // Raising the rate to dt keeps the decay independent of the frame rate: at 0.135, two steps of
  // 0.5 s keep about 0.367 each, 0.135 together.
  velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
}

glm::vec2 ScrollRect::NormalizedPosition() const {
  RectTransform* c = content.Get();
  RectTransform* v = Viewport();
  if (c == nullptr || v == nullptr) return glm::vec2(0.0f);
  const glm::vec4 cr = c->CanvasRect(), vr = v->CanvasRect();
  const float spanX = cr.z - vr.z, spanY = cr.w - vr.w;
  const float x = spanX > 0 ? (vr.x - cr.x) / spanX : 0.0f;
  const float y = spanY > 0 ? ((cr.y + cr.w) - (vr.y + vr.w)) / spanY : 0.0f;
  return {std::clamp(x, 0.0f, 1.0f), std::clamp(y, 0.0f, 1.0f)};
}

}  // namespace host
