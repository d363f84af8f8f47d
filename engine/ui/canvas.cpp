/*
 * Works out how many screen pixels one canvas unit covers and derives the canvas size from it. A
 * nested canvas takes the factor of its root, so its own scaling settings have no effect.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/render_settings.h"
#include "engine/render/screen.h"

namespace host {

float CanvasScaleFactor(glm::vec2 screen, glm::vec2 reference, float match) {
  // Zero or negative sizes have no usable ratio or logarithm.
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
  const float m = std::clamp(match, 0.0f, 1.0f);
  const float logWidth = std::log2(screen.x / reference.x);
  const float logHeight = std::log2(screen.y / reference.y);
  // With twice the reference width, the reference height and match 0.5, the logs are 1 and 0,
  // giving 2^0.5, about 1.41.
  return std::exp2(logWidth + (logHeight - logWidth) * m);
}

void Canvas::OnEnable() { enableOrder_ = NextEnableOrder(); }

float Canvas::ScaleFactor() const {
  if (!IsRoot()) {
    for (SceneObject* o = Object().Parent(); o; o = o->Parent())
      if (Canvas* c = o->GetComponent<Canvas>(); c && c->IsRoot()) return c->ScaleFactor();
  }
  if (!scaleWithScreen) return 1.0f;
  return CanvasScaleFactor(glm::vec2(Screen::Current().size), referenceResolution, matchWidthOrHeight);
}

glm::vec2 Canvas::Size() const { return glm::vec2(Screen::Current().size) / ScaleFactor(); }

bool Canvas::IsRoot() const {
  for (SceneObject* o = Object().Parent(); o; o = o->Parent())
    if (o->GetComponent<Canvas>()) return false;
  return true;
}

}  // namespace host
