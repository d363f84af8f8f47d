#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/context.h"

namespace host {

ParticleEmitterSettings ParticleSystem::Settings() const {
  ParticleEmitterSettings s;
  s.burstCount = burstCount;
  s.lifetimeMin = lifetimeMin;
  s.lifetimeMax = std::max(lifetimeMin, lifetimeMax);
  s.speedMin = speedMin;
  s.speedMax = std::max(speedMin, speedMax);
  s.direction = direction;
  s.coneAngle = coneAngle;
  s.startSize = startSize;
  // The emitter scales its start size; an end size is that scale at the end of life.
  s.sizeOverLife = Curve::Linear(1.0f, startSize > 0.0f ? endSize / startSize : 0.0f);
  s.colorOverLife = Gradient::Between(startColor, endColor);
  s.gravity = gravity;
  s.drag = drag;
  s.maxParticles = maxParticles;
  return s;
}

void ParticleSystem::Awake() {
  // Seeded from the game's generator, so a replayed level gives the same sparks.
  emitter_ = std::make_unique<ParticleEmitter>(Settings(), HostContext::Current().random.Next());
}

void ParticleSystem::OnEnable() {
  if (!emitter_) return;  // enabled before Awake: Awake's own OnEnable follows
  playedFor_ = 0.0f;
  rateCarry_ = 0.0f;
  stopped_ = false;
  if (playOnEnable) Emit();
}

void ParticleSystem::Update() {
  const float dt = HostContext::Current().time.deltaTime;
  emitter_->SetSettings(Settings());
  if (!stopped_ && rate > 0.0f && (duration <= 0.0f || playedFor_ < duration)) {
    rateCarry_ += rate * dt;
    const int whole = static_cast<int>(std::floor(rateCarry_));
    if (whole > 0) {
      emitter_->Burst(Object().Position(), whole);
      rateCarry_ -= static_cast<float>(whole);
    }
  }
  playedFor_ += dt;
  emitter_->Step(dt);
}

void ParticleSystem::Emit(int count) {
  if (!emitter_) return;
  emitter_->SetSettings(Settings());
  emitter_->Burst(Object().Position(), count);
}

void ParticleSystem::Stop() {
  if (emitter_) emitter_->Clear();
  stopped_ = true;
}

}  // namespace host
