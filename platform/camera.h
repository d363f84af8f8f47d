#pragma once
// Cameras and the conversions between world, screen and viewport space.
//
// World space is right-handed, +y up. A camera looks along its local -z with
// local +y up (so a camera at +z looking at the origin sees +x on the right).
// Screen points are pixels of the camera's target (the window's drawable or a
// render texture), origin at the bottom-left corner, +y up; the z of a screen
// point is the distance in front of the camera in world units. Viewport points
// are the same but normalised to the camera's own viewport rect: (0, 0) its
// bottom-left corner, (1, 1) its top-right.
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render_handle.h"

namespace host {

enum class Projection : std::uint8_t { Perspective, Orthographic };

/// What a camera clears before drawing.
enum class ClearFlags : std::uint8_t {
  Color,      ///< colour and depth
  DepthOnly,  ///< draws over what earlier cameras left
  Nothing,
};

struct Camera {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  ///< identity looks along -z
  Projection projection = Projection::Perspective;
  float fieldOfView = 60.0f;      ///< vertical, degrees (perspective)
  float orthographicSize = 5.0f;  ///< half the view height, world units (orthographic)
  float nearClip = 0.3f;          ///< world units
  float farClip = 1000.0f;        ///< world units
  glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};  ///< x, y, width, height as fractions of the target
  ClearFlags clearFlags = ClearFlags::Color;
  glm::vec4 clearColor{0.19f, 0.30f, 0.47f, 1.0f};
  std::uint32_t cullingMask = 0xffffffffu;  ///< bit n draws items of layer n
  TextureHandle target;                     ///< a render texture, or invalid for the screen

  /// Places the camera at `eye` looking at `target` with `up` as the rough up direction.
  void LookAt(glm::vec3 eye, glm::vec3 target, glm::vec3 up = {0.0f, 1.0f, 0.0f});
  glm::vec3 Forward() const { return rotation * glm::vec3(0.0f, 0.0f, -1.0f); }
  bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }
};

/// A half-line in world space; `direction` has unit length.
struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, -1.0f};
};

/// World to camera space.
glm::mat4 ViewMatrix(const Camera& camera);
/// Camera to clip space (GL conventions, depth -1..1) for the given aspect (width / height).
glm::mat4 ProjectionMatrix(const Camera& camera, float aspect);
/// The camera's viewport in target pixels: x, y (bottom-left), width, height.
glm::vec4 PixelRect(const Camera& camera, glm::ivec2 targetSize);
/// Projection * view for the camera drawn into a target of `targetSize` pixels.
glm::mat4 ViewProjection(const Camera& camera, glm::ivec2 targetSize);

/// Screen point (pixels, z = distance in front of the camera) of a world position.
glm::vec3 WorldToScreenPoint(const Camera& camera, glm::ivec2 targetSize, glm::vec3 world);
/// World position of a screen point whose z is the distance in front of the camera.
glm::vec3 ScreenToWorldPoint(const Camera& camera, glm::ivec2 targetSize, glm::vec3 screen);
/// The ray from the camera through a screen point (from the near plane).
Ray ScreenPointToRay(const Camera& camera, glm::ivec2 targetSize, glm::vec2 screen);
/// Screen pixels to the camera's normalised viewport space; z is passed through.
glm::vec3 ScreenToViewportPoint(const Camera& camera, glm::ivec2 targetSize, glm::vec3 screen);
/// Viewport space back to screen pixels; z is passed through.
glm::vec3 ViewportToScreenPoint(const Camera& camera, glm::ivec2 targetSize, glm::vec3 viewport);

}  // namespace host
