/*
 * Converts points between world space, a camera's view space and screen pixels, for perspective
 * and orthographic cameras. The conversions start from the camera's viewport scaled to a pixel
 * rectangle, which also supplies the aspect ratio. Screen y grows in the same direction as view y,
 * and the z of a screen point is its depth in front of the camera, so a result of
 * WorldToScreenPoint can be fed back to ScreenToWorldPoint. The functions keep no state; LookAt
 * alone changes a camera.
 */
#include "platform/camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace host {
namespace {

// An empty rectangle counts as square, which avoids dividing by zero.
float AspectOf(glm::vec4 rect) { return rect.w > 0.0f && rect.z > 0.0f ? rect.z / rect.w : 1.0f; }

glm::mat4 CameraToWorld(const Camera& camera) {
  return glm::translate(glm::mat4(1.0f), camera.position) * glm::mat4_cast(camera.rotation);
}

// Screen pixels to normalised device x, y (-1..1 over the camera's viewport).
glm::vec2 ScreenToNdc(glm::vec4 rect, glm::vec2 screen) {
  const float w = rect.z > 0.0f ? rect.z : 1.0f;
  const float h = rect.w > 0.0f ? rect.w : 1.0f;
  return {(screen.x - rect.x) / w * 2.0f - 1.0f, (screen.y - rect.y) / h * 2.0f - 1.0f};
}

}  // namespace

void Camera::LookAt(glm::vec3 eye, glm::vec3 target, glm::vec3 up) {
  position = eye;
  glm::vec3 forward = target - eye;
  // With the target at the eye there is no direction to take, so the camera moves but keeps its
  // rotation.
  if (glm::dot(forward, forward) < 1e-12f) return;
  forward = glm::normalize(forward);
  // Looking straight along `up` leaves the roll undefined: pick another up.
  if (std::abs(glm::dot(forward, glm::normalize(up))) > 0.9999f) up = glm::vec3(0.0f, 0.0f, -1.0f);
  // The first substitute fails in turn when the view runs along z, so x is the last choice.
  if (std::abs(glm::dot(forward, glm::normalize(up))) > 0.9999f) up = glm::vec3(1.0f, 0.0f, 0.0f);
  rotation = glm::quatLookAtRH(forward, glm::normalize(up));
}

glm::mat4 ViewMatrix(const Camera& camera) { return glm::inverse(CameraToWorld(camera)); }

glm::mat4 ProjectionMatrix(const Camera& camera, float aspect) {
  if (camera.projection == Projection::Orthographic) {
    // orthographicSize is half the visible height: size 5 at aspect 2 shows 20 by 10 units.
    const float h = camera.orthographicSize;
    return glm::orthoRH_NO(-h * aspect, h * aspect, -h, h, camera.nearClip, camera.farClip);
  }
  return glm::perspectiveRH_NO(glm::radians(camera.fieldOfView), aspect, camera.nearClip, camera.farClip);
}

// The viewport holds fractions of the target: (0.5, 0, 0.5, 1) on 800 by 600 gives (400, 0, 400,
// 600).
glm::vec4 PixelRect(const Camera& camera, glm::ivec2 targetSize) {
  const glm::vec2 size(targetSize);
  return {camera.viewport.x * size.x, camera.viewport.y * size.y, camera.viewport.z * size.x,
          camera.viewport.w * size.y};
}

glm::mat4 ViewProjection(const Camera& camera, glm::ivec2 targetSize) {
  return ProjectionMatrix(camera, AspectOf(PixelRect(camera, targetSize))) * ViewMatrix(camera);
}

glm::vec3 WorldToScreenPoint(const Camera& camera, glm::ivec2 targetSize, glm::vec3 world) {
  const glm::vec4 rect = PixelRect(camera, targetSize);
  const glm::vec4 view = ViewMatrix(camera) * glm::vec4(world, 1.0f);
  const glm::vec4 clip = ProjectionMatrix(camera, AspectOf(rect)) * view;
  // In perspective, clip.w is the depth and is zero in the camera's own plane. Negative values are
  // kept, so a point behind the camera comes out mirrored and only its negative z tells it apart.
  const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  const glm::vec2 ndc = glm::vec2(clip) / w;
  // The camera looks along negative z, so negating view.z makes depth positive in front.
  return {rect.x + (ndc.x * 0.5f + 0.5f) * rect.z, rect.y + (ndc.y * 0.5f + 0.5f) * rect.w, -view.z};
}

glm::vec3 ScreenToWorldPoint(const Camera& camera, glm::ivec2 targetSize, glm::vec3 screen) {
  const glm::vec4 rect = PixelRect(camera, targetSize);
  const float aspect = AspectOf(rect);
  const glm::vec2 ndc = ScreenToNdc(rect, glm::vec2(screen));
  glm::vec3 view;
  if (camera.projection == Projection::Orthographic) {
    view = {ndc.x * camera.orthographicSize * aspect, ndc.y * camera.orthographicSize, -screen.z};
  } else {
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    // The offset from the axis grows with depth: at a 90 degree field of view and aspect 1, ndc.x
    // 0.5 at depth 10 gives x = 5.
    view = {ndc.x * tanHalf * aspect * screen.z, ndc.y * tanHalf * screen.z, -screen.z};
  }
  return glm::vec3(CameraToWorld(camera) * glm::vec4(view, 1.0f));
}

Ray ScreenPointToRay(const Camera& camera, glm::ivec2 targetSize, glm::vec2 screen) {
  Ray ray;
  // The ray starts on the near plane, not at the camera.
  ray.origin = ScreenToWorldPoint(camera, targetSize, {screen, camera.nearClip});
  if (camera.projection == Projection::Orthographic) {
    ray.direction = glm::normalize(camera.Forward());
  } else {
    // The direction comes from the offset between the near plane and the eye, so nearClip must be
    // above zero.
    ray.direction = glm::normalize(ray.origin - camera.position);
  }
  return ray;
}

// Gives 0..1 across the camera's rectangle, with values outside that range for pixels beyond it;
// the depth passes through unchanged.
glm::vec3 ScreenToViewportPoint(const Camera& camera, glm::ivec2 targetSize, glm::vec3 screen) {
  const glm::vec4 rect = PixelRect(camera, targetSize);
  const float w = rect.z > 0.0f ? rect.z : 1.0f;
  const float h = rect.w > 0.0f ? rect.w : 1.0f;
  return {(screen.x - rect.x) / w, (screen.y - rect.y) / h, screen.z};
}

glm::vec3 ViewportToScreenPoint(const Camera& camera, glm::ivec2 targetSize, glm::vec3 viewport) {
  const glm::vec4 rect = PixelRect(camera, targetSize);
  return {rect.x + viewport.x * rect.z, rect.y + viewport.y * rect.w, viewport.z};
}

}  // namespace host
