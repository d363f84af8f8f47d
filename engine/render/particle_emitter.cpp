/*
 * Simulates short-lived particles on the CPU and turns them into camera-facing quads. Burst
 * appends particles with random direction, speed and lifetime, Step moves and ages them, and
 * BuildMesh reads their age to pick size and colour. All randomness comes from one generator
 * state, so the order of the draws is part of the result.
 */
#include "engine/render/particle_emitter.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

namespace host {

ParticleEmitter::ParticleEmitter(ParticleEmitterSettings settings, std::uint64_t seed)
    : settings_(std::move(settings)), state_(seed) {}

// SplitMix64: a small, well-mixed stream per emitter, so that one emitter's
// sparks do not change when another emitter bursts.
float ParticleEmitter::NextUnit() {
  std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  z ^= z >> 31;
  // Keeps the top 24 bits, which a float holds exactly; the largest result is 16777215/16777216,
  // just below 1.
  return static_cast<float>(z >> 40) * (1.0f / 16777216.0f);
}

// A direction inside the cone around settings.direction, uniform over the cap.
glm::vec3 ParticleEmitter::RandomDirection() {
  glm::vec3 axis = settings_.direction;
  // A near-zero direction cannot be normalized, so it falls back to straight up.
  axis = glm::dot(axis, axis) > 1e-12f ? glm::normalize(axis) : glm::vec3(0, 1, 0);
  const float half = std::clamp(settings_.coneAngle, 0.0f, 360.0f) * 0.5f * std::numbers::pi_v<float> / 180.0f;
  const float cosMin = std::cos(half);
  // Equal steps in the cosine cover equal areas of the sphere. A cone of 180 degrees gives cosMin
  // 0, a hemisphere; 360 gives -1, the full sphere.
  const float cosTheta = 1.0f - NextUnit() * (1.0f - cosMin);
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = NextUnit() * 2.0f * std::numbers::pi_v<float>;
  // The helper must not be parallel to the axis, or the cross product would vanish.
  const glm::vec3 helper = std::abs(axis.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const glm::vec3 u = glm::normalize(glm::cross(axis, helper));
  const glm::vec3 v = glm::cross(axis, u);
  return axis * cosTheta + (u * std::cos(phi) + v * std::sin(phi)) * sinTheta;
}

void ParticleEmitter::Burst(glm::vec3 position, int count) {
  if (count < 0) count = settings_.burstCount;
  // Settings may shrink below the live count, hence the floor of 0. With 490 alive of 500, a burst
  // of 20 adds 10.
  const int room = std::max(0, settings_.maxParticles - static_cast<int>(particles_.size()));
  count = std::min(count, room);
  for (int i = 0; i < count; ++i) {
    const glm::vec3 direction = RandomDirection();
    const float speed = settings_.speedMin + (settings_.speedMax - settings_.speedMin) * NextUnit();
    const float lifetime = settings_.lifetimeMin + (settings_.lifetimeMax - settings_.lifetimeMin) * NextUnit();
    // The lower bound keeps BuildMesh from dividing by a zero lifetime.
    particles_.push_back({position, direction * speed, 0.0f, std::max(lifetime, 1e-4f)});
  }
}

void ParticleEmitter::Step(float dt) {
  if (dt <= 0.0f) return;
  // Drag 2 with dt 0.1 keeps 0.8 of the velocity; the floor stops a long step from reversing it.
  const float keep = std::max(0.0f, 1.0f - settings_.drag * dt);
  for (Particle& p : particles_) {
    p.velocity = (p.velocity + settings_.gravity * dt) * keep;
    p.position += p.velocity * dt;
    p.age += dt;
  }
  // Removal follows ageing, so each survivor has a life fraction below 1.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleEmitter::BuildMesh(glm::vec3 right, glm::vec3 up, Mesh& out) const {
  out.Clear();
  const glm::vec3 normal = glm::cross(right, up);
  for (const Particle& p : particles_) {
    const float life = p.age / p.lifetime;
    const float half = 0.5f * settings_.startSize * settings_.sizeOverLife.Evaluate(life);
    const glm::vec4 color = settings_.colorOverLife.Evaluate(life);
    const glm::vec3 r = right * half, u = up * half;
    // Taken before the corners are added: the second particle gets base 4 and indices 4, 5, 6, 4,
    // 6, 7.
    const std::uint32_t base = static_cast<std::uint32_t>(out.positions.size());
    out.positions.insert(out.positions.end(), {p.position - r - u, p.position + r - u, p.position + r + u,
                                               p.position - r + u});
    out.normals.insert(out.normals.end(), 4, normal);
    out.uvs.insert(out.uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    out.colors.insert(out.colors.end(), 4, color);
    out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
}

}  // namespace host
