#pragma once
// A small CPU particle system for hit sparks, dust and splashes: bursts of
// billboards that fly out, fall, shrink and fade. Simulation is deterministic
// for a given seed and sequence of calls; the seed comes from the game's
// generator so that replays of a level give the same sparks.
#include <cstdint>
#include <vector>

#include "engine/core/curve.h"
#include "engine/core/gradient.h"
#include "platform/mesh.h"

namespace host {

struct ParticleEmitterSettings {
  int burstCount = 20;             ///< particles per Burst
  float lifetimeMin = 0.4f;        ///< seconds
  float lifetimeMax = 0.8f;        ///< seconds
  float speedMin = 2.0f;           ///< world units per second
  float speedMax = 5.0f;           ///< world units per second
  glm::vec3 direction{0, 1, 0};    ///< centre of the emission cone (need not be unit length)
  float coneAngle = 180.0f;        ///< full opening, degrees; 360 emits in every direction
  float startSize = 0.2f;          ///< world units
  Curve sizeOverLife = Curve::Linear(1.0f, 0.0f);  ///< multiplies startSize; parameter = age / lifetime
  Gradient colorOverLife;          ///< parameter = age / lifetime
  glm::vec3 gravity{0, -9.81f, 0}; ///< world units per second squared
  float drag = 0.0f;               ///< fraction of velocity lost per second
  int maxParticles = 500;          ///< bursts beyond this drop the extra particles
};

class ParticleEmitter {
 public:
  struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    float age;
    float lifetime;
  };

  ParticleEmitter(ParticleEmitterSettings settings, std::uint64_t seed);

  /// Emits `burstCount` particles at `position` (or `count` when >= 0).
  void Burst(glm::vec3 position, int count = -1);
  /// Advances every particle by `dt` seconds and removes the expired ones.
  void Step(float dt);
  /// Camera-facing quads (two triangles each) into `out` (cleared first);
  /// `right` and `up` are the camera's unit axes in world space.
  void BuildMesh(glm::vec3 right, glm::vec3 up, Mesh& out) const;
  void Clear() { particles_.clear(); }

  std::size_t AliveCount() const { return particles_.size(); }
  const std::vector<Particle>& Particles() const { return particles_; }
  const ParticleEmitterSettings& Settings() const { return settings_; }
  /// Changes how new bursts and every particle from now on behave; live particles stay.
  void SetSettings(ParticleEmitterSettings settings) { settings_ = std::move(settings); }

 private:
  float NextUnit();  ///< uniform in [0, 1)
  glm::vec3 RandomDirection();

  ParticleEmitterSettings settings_;
  std::uint64_t state_;
  std::vector<Particle> particles_;
};

}  // namespace host
