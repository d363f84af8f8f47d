#pragma once
// "Camera": a camera at its object's placement, looking along the object's
// local -z (host/camera.h).
//
//   {"type": "Camera", "fieldOfView": 40, "orthographic": false,
//    "orthographicSize": 5, "nearClip": 0.3, "farClip": 1000,
//    "clearFlags": 0, "backgroundColor": [0.2, 0.3, 0.5, 1],
//    "cullingMask": -1, "depth": 0, "viewport": [0, 0, 1, 1],
//    "targetTextureSize": [0, 0]}
//
// clearFlags: 0 colour and depth, 1 depth only, 2 nothing. cullingMask: bit n
// draws objects of layer n (-1: every layer). Cameras draw in increasing
// `depth` (ties: scene order). With a non-zero `targetTextureSize` (pixels)
// the camera draws into its own render texture, made by the scene renderer,
// which a "RawImage" shows. Screen conversions use the current host::Screen.
#include <cstdint>
#include <glm/vec2.hpp>

#include "platform/camera.h"
#include "engine/core/scene.h"

namespace host {

class SceneCamera : public Component {
 public:
  float fieldOfView = 60.0f;       ///< vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5.0f;   ///< half the view height, world units
  float nearClip = 0.3f;           ///< world units
  float farClip = 1000.0f;         ///< world units
  ClearFlags clearFlags = ClearFlags::Color;
  glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  std::uint32_t cullingMask = 0xffffffffu;
  float depth = 0.0f;
  glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};  ///< x, y, width, height as fractions of the target
  glm::vec2 targetTextureSize{0.0f};           ///< pixels; (0, 0) draws to the screen

  /// The camera's description at its object's current world placement.
  Camera Description() const;
  /// Pixel size of what the camera draws into: its texture's size or the screen's.
  glm::ivec2 TargetSize() const;
  bool DrawsToTexture() const { return targetTextureSize.x >= 1.0f && targetTextureSize.y >= 1.0f; }

  /// The render texture the scene renderer made for this camera (invalid until
  /// it drew once, or when drawing to the screen).
  TextureHandle TargetTexture() const { return targetTexture_; }
  void SetTargetTexture(TextureHandle texture) { targetTexture_ = texture; }

  glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
  glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
  Ray ScreenPointToRay(glm::vec2 screen) const;
  glm::vec3 ScreenToViewportPoint(glm::vec3 screen) const;
  glm::vec3 ViewportToScreenPoint(glm::vec3 viewport) const;
  glm::vec3 WorldToViewportPoint(glm::vec3 world) const;

  /// The main camera of the current scene: the first active one tagged
  /// "MainCamera", else the active screen camera drawn last (highest depth);
  /// nullptr when there is none.
  static SceneCamera* Main();

 private:
  TextureHandle targetTexture_;
};

}  // namespace host
