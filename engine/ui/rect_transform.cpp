#include "engine/ui/rect_transform.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <numbers>

#include "engine/ui/canvas.h"

namespace host {

RectTransform* RectTransform::ParentRect() const {
  SceneObject* parent = Object().Parent();
  return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::RootCanvas() const {
  Canvas* root = nullptr;
  for (SceneObject* o = &Object(); o; o = o->Parent())
    if (Canvas* c = o->GetComponent<Canvas>()) root = c;
  return root;
}

// A root canvas's rectangle is the whole canvas, whatever its own fields say.
static bool IsRootCanvasRect(const RectTransform& rect) {
  const Canvas* canvas = rect.Object().GetComponent<Canvas>();
  return canvas && canvas->IsRoot();
}

glm::vec4 RectTransform::LocalRect() const {
  if (IsRootCanvasRect(*this)) {
    const glm::vec2 size = Object().GetComponent<Canvas>()->Size();
    return {0.0f, 0.0f, size.x, size.y};
  }
  const RectTransform* parent = ParentRect();
  return LocalRectIn(parent ? parent->LocalRect() : glm::vec4(0.0f));
}

glm::vec4 RectTransform::LocalRectIn(glm::vec4 p) const {
  const glm::vec2 origin(p.x, p.y), size(p.z, p.w);
  const glm::vec2 boxMin = origin + anchorMin * size;
  const glm::vec2 boxMax = origin + anchorMax * size;
  const glm::vec2 rectSize = (boxMax - boxMin) + sizeDelta;
  const glm::vec2 pivotPoint = boxMin + (boxMax - boxMin) * pivot + anchoredPosition;
  const glm::vec2 corner = pivotPoint - rectSize * pivot;
  return {corner.x, corner.y, rectSize.x, rectSize.y};
}

void RectTransform::SetSize(glm::vec2 size) {
  const RectTransform* parent = ParentRect();
  const glm::vec2 parentSize = parent ? parent->Size() : glm::vec2(0.0f);
  sizeDelta = size - (anchorMax - anchorMin) * parentSize;
}

// The frame a rectangle is expressed in maps to canvas units through every
// ancestor's scale about its pivot.
static UiMapping FrameMapping(const RectTransform& rect) {
  const RectTransform* parent = rect.ParentRect();
  return parent ? parent->ContentMapping() : UiMapping{};
}

UiMapping RectTransform::ContentMapping() const {
  const UiMapping frame = FrameMapping(*this);
  if (IsRootCanvasRect(*this)) return frame;
  return ContentMappingIn(frame, LocalRect());
}

UiMapping RectTransform::ContentMappingIn(const UiMapping& frame, glm::vec4 r) const {
  const glm::vec2 pivotPoint = glm::vec2(r.x, r.y) + glm::vec2(r.z, r.w) * pivot;
  const glm::vec2 s(Object().LocalScale().x, Object().LocalScale().y);
  // x -> pivot + (x - pivot) * s, then the frame's mapping.
  return {frame.scale * s, frame.Apply(pivotPoint * (1.0f - s))};
}

glm::vec4 RectTransform::CanvasRect() const { return ContentMapping().Apply(LocalRect()); }

glm::vec4 RectTransform::ScreenRect() const {
  const Canvas* canvas = RootCanvas();
  const float k = canvas ? canvas->ScaleFactor() : 1.0f;
  return CanvasRect() * k;
}

float RectTransform::Rotation() const {
  if (IsRootCanvasRect(*this)) return 0.0f;  // the screen itself never turns
  const glm::quat& q = Object().LocalRotation();
  if (q.x == 0.0f && q.y == 0.0f && q.z == 0.0f) return 0.0f;
  // Where the rotation takes the rectangle's x axis, seen on the screen plane.
  const glm::vec3 x = q * glm::vec3(1, 0, 0);
  const float degrees = std::atan2(x.y, x.x) * 180.0f / std::numbers::pi_v<float>;
  // The round trip through a quaternion leaves a whole number of degrees a hair
  // off; it reads back whole, so quarter turns stay exact (see UiTurn::About).
  const float whole = std::round(degrees);
  return std::abs(degrees - whole) < 1e-3f ? whole : degrees;
}

void RectTransform::SetRotation(float degrees) {
  Object().SetLocalRotation(glm::angleAxis(degrees * std::numbers::pi_v<float> / 180.0f, glm::vec3(0, 0, 1)));
}

UiTurn RectTransform::OwnTurn(glm::vec4 r) const {
  const float degrees = Rotation();
  if (degrees == 0.0f) return {};
  return UiTurn::About(glm::vec2(r.x, r.y) + glm::vec2(r.z, r.w) * pivot, degrees);
}

// The turn of the frame a rectangle is laid out in: its ancestors' rotations.
static UiTurn FrameTurn(const RectTransform& rect) {
  const RectTransform* parent = rect.ParentRect();
  return parent ? parent->ScreenTurn() : UiTurn{};
}

UiTurn RectTransform::ScreenTurn() const {
  if (IsRootCanvasRect(*this)) return {};  // a canvas draws on the upright screen
  return FrameTurn(*this) * OwnTurn(ScreenRect());
}

glm::vec2 RectTransform::ScreenPosition() const {
  const glm::vec4 r = ScreenRect();
  return FrameTurn(*this).Apply(glm::vec2(r.x, r.y) + glm::vec2(r.z, r.w) * pivot);
}

void RectTransform::SetScreenPosition(glm::vec2 screen) {
  const Canvas* canvas = RootCanvas();
  const float k = canvas ? canvas->ScaleFactor() : 1.0f;
  const UiMapping frame = FrameMapping(*this);
  const glm::vec2 upright = FrameTurn(*this).Inverse().Apply(screen);
  const glm::vec2 target = (upright / k - frame.offset) / frame.scale;  // in the frame
  const glm::vec4 r = LocalRect();
  const glm::vec2 current = glm::vec2(r.x, r.y) + glm::vec2(r.z, r.w) * pivot;
  anchoredPosition += target - current;
}

}  // namespace host
