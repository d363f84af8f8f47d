#pragma once
// "Light" (the one directional sun) and "RenderSettings" (ambient light and
// fog of the scene). When several are active, the one enabled last wins: a
// level's stage, created after the boot scene's defaults, brings its own.
//
//   {"type": "Light", "color": [1, 0.96, 0.9], "intensity": 1, "shadows": true,
//    "shadowStrength": 0.8, "shadowCenter": [0, 0, 0], "shadowRadius": 10}
//   {"type": "RenderSettings", "ambient": [0.4, 0.4, 0.5], "fog": true,
//    "fogMode": 1, "fogColor": [0.7, 0.8, 0.9, 1], "fogStart": 10, "fogEnd": 60,
//    "fogDensity": 0.02}
//
// The light travels along its object's local +z (forward). fogMode: 1 linear
// (start..end, world units from the camera), 2 exponential (density per unit).
#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render.h"
#include "engine/core/scene.h"

namespace host {

class SceneLight : public Component {
 public:
  glm::vec3 color{1.0f};
  float intensity = 1.0f;
  bool shadows = true;
  float shadowStrength = 0.8f;   ///< 0 no darkening .. 1 full shadow
  glm::vec3 shadowCenter{0.0f};  ///< world position the shadow box is centred on
  float shadowRadius = 10.0f;    ///< half size of the shadow box, world units

  void OnEnable() override;
  /// The renderer's description at the object's current rotation.
  DirectionalLight Description() const;
  std::uint64_t EnableOrder() const { return enableOrder_; }
  /// The light of the current scene (active, enabled last), or nullptr.
  static SceneLight* Active();

 private:
  std::uint64_t enableOrder_ = 0;
};

class RenderSettings : public Component {
 public:
  glm::vec3 ambient{0.35f, 0.38f, 0.45f};
  bool fog = false;
  FogMode fogMode = FogMode::Exponential;
  glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  float fogStart = 10.0f;   ///< world units
  float fogEnd = 60.0f;     ///< world units
  float fogDensity = 0.02f; ///< per world unit

  void OnEnable() override;
  /// The renderer's fog (mode None when `fog` is off).
  Fog FogDescription() const;
  std::uint64_t EnableOrder() const { return enableOrder_; }
  /// The settings of the current scene (active, enabled last), or nullptr.
  static RenderSettings* Active();

 private:
  std::uint64_t enableOrder_ = 0;
};

/// Increasing numbers for "enabled last wins" (shared by lights, settings and canvases).
std::uint64_t NextEnableOrder();

}  // namespace host
