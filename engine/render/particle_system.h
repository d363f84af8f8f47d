#pragma once
// "ParticleSystem": bursts of camera-facing sparks at its object (hit effects
// "Effects/Attack1".., the water splash), over host/particle_emitter.h.
//
//   {"type": "ParticleSystem", "burstCount": 24, "playOnEnable": true,
//    "lifetimeMin": 0.3, "lifetimeMax": 0.6, "speedMin": 2, "speedMax": 5,
//    "direction": [0, 1, 0], "coneAngle": 360, "startSize": 0.2, "endSize": 0,
//    "startColor": [1, 0.9, 0.4, 1], "endColor": [1, 0.2, 0, 0],
//    "gravity": [0, -9.81, 0], "drag": 0, "rate": 0, "duration": 0,
//    "emission": [0.2, 0.1, 0], "texture": "", "maxParticles": 500}
//
// Every time the object becomes active (an effect taken from a pool) it bursts
// `burstCount` at once when `playOnEnable`; with `rate` > 0 it also emits that
// many per second for `duration` seconds (0: as long as it is active).
// Particles live in world space, move on scaled game time and are drawn
// unlit, blended and unfogged; `texture` "" is a soft round dot.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/particle_emitter.h"
#include "engine/core/scene.h"

namespace host {

class ParticleSystem : public Component {
 public:
  int burstCount = 20;
  bool playOnEnable = true;
  float lifetimeMin = 0.4f;  ///< seconds
  float lifetimeMax = 0.8f;  ///< seconds
  float speedMin = 2.0f;     ///< world units per second
  float speedMax = 5.0f;
  glm::vec3 direction{0.0f, 1.0f, 0.0f};  ///< centre of the emission cone, world space
  float coneAngle = 180.0f;  ///< degrees, full opening
  float startSize = 0.2f;    ///< world units
  float endSize = 0.0f;      ///< world units at the end of life
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  float drag = 0.0f;
  float rate = 0.0f;         ///< particles per second while playing
  float duration = 0.0f;     ///< seconds of rate emission; 0 = while active
  glm::vec3 emission{0.0f};
  std::string texture;       ///< sprite resource path, "" = soft dot
  int maxParticles = 500;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  /// Emits `count` particles now (burstCount when negative) at the object.
  void Emit(int count = -1);
  /// Drops every particle and stops rate emission until the object is enabled again.
  void Stop();
  const ParticleEmitter& Emitter() const { return *emitter_; }
  std::size_t AliveCount() const { return emitter_ ? emitter_->AliveCount() : 0; }

 private:
  ParticleEmitterSettings Settings() const;

  std::unique_ptr<ParticleEmitter> emitter_;
  float playedFor_ = 0.0f;   // seconds since the last play
  float rateCarry_ = 0.0f;   // fractional particles owed by rate emission
  bool stopped_ = false;
};

}  // namespace host
