/*
 * Describes a scene camera for the renderer and converts points between world, screen and
 * viewport. Each conversion builds a fresh Description and TargetSize, so it follows the object's
 * placement and the target's size at the moment of the call.
 */
#include "engine/render/scene_camera.h"

#include "engine/core/context.h"
#include "engine/render/screen.h"

namespace host {

Camera SceneCamera::Description() const {
  Camera c;
  c.position = Object().Position();
  c.rotation = Object().Rotation();
  c.projection = orthographic ? Projection::Orthographic : Projection::Perspective;
  c.fieldOfView = fieldOfView;
  c.orthographicSize = orthographicSize;
  c.nearClip = nearClip;
  c.farClip = farClip;
  c.viewport = viewport;
  c.clearFlags = clearFlags;
  c.clearColor = backgroundColor;
  c.cullingMask = cullingMask;
  // targetTexture_ may still hold a handle after targetTextureSize went back to zero, so the size
  // decides; an empty handle means the screen.
  c.target = DrawsToTexture() ? targetTexture_ : TextureHandle{};
  return c;
}

glm::ivec2 SceneCamera::TargetSize() const {
  // The casts drop fractions, so 256.9 becomes 256. DrawsToTexture requires at least 1 on both
  // axes, so neither side can truncate to 0.
  if (DrawsToTexture()) return {static_cast<int>(targetTextureSize.x), static_cast<int>(targetTextureSize.y)};
  return Screen::Current().size;
}

glm::vec3 SceneCamera::WorldToScreenPoint(glm::vec3 world) const {
  // The host:: prefix is needed because the member of the same name hides the free function.
  return host::WorldToScreenPoint(Description(), TargetSize(), world);
}

glm::vec3 SceneCamera::ScreenToWorldPoint(glm::vec3 screen) const {
  return host::ScreenToWorldPoint(Description(), TargetSize(), screen);
}

Ray SceneCamera::ScreenPointToRay(glm::vec2 screen) const {
  return host::ScreenPointToRay(Description(), TargetSize(), screen);
}

glm::vec3 SceneCamera::ScreenToViewportPoint(glm::vec3 screen) const {
  return host::ScreenToViewportPoint(Description(), TargetSize(), screen);
}

glm::vec3 SceneCamera::ViewportToScreenPoint(glm::vec3 viewport) const {
  return host::ViewportToScreenPoint(Description(), TargetSize(), viewport);
}

glm::vec3 SceneCamera::WorldToViewportPoint(glm::vec3 world) const {
  return ScreenToViewportPoint(WorldToScreenPoint(world));
}

SceneCamera* SceneCamera::Main() {
  HostContext* context = HostContext::TryCurrent();
  if (context == nullptr) return nullptr;
  // The scene keeps its cameras in tree order, so this looks at the few
  // cameras only, in the order a walk of the whole tree would meet them.
  SceneCamera* last = nullptr;
  for (SceneCamera* camera : context->scene.ComponentsOfType<SceneCamera>()) {
    if (!camera->Enabled() || !camera->Object().ActiveInHierarchy()) continue;
    // The first tagged camera wins at once, whatever its depth and even if it draws to a texture.
    if (camera->Object().Tag() == "MainCamera") return camera;
    // With >= a tie goes to the later camera, which is also drawn later: depths 0, 1, 1 give the
    // third.
    if (!camera->DrawsToTexture() && (last == nullptr || camera->depth >= last->depth)) last = camera;
  }
  return last;
}

}  // namespace host
