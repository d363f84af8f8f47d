// Camera shakes that rise, hold and decay to rest.
#include <algorithm>
#include <cmath>

#include "engine/core/context.h"
#include "engine/camera/virtual_camera.h"

namespace host {
namespace {
constexpr float kTwoPi = 6.28318530718f;
constexpr float kGoldenAngle = 2.39996323f;  // spreads the phases of successive shakes
}  // namespace

void CameraImpulseSource::GenerateImpulse(float strength) {
  Impulse impulse;
  impulse.strength = strength;
  // The count covers shakes ever started, not those still running, so a shake begun after the
  // others ended still gets a new phase: 0 for the first, about 2.4 radians for the second.
  impulse.phase = kGoldenAngle * static_cast<float>(started_++);
  impulses_.push_back(impulse);
}

void CameraImpulseSource::Update() {
  const Time& t = HostContext::Current().time;
  Advance(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void CameraImpulseSource::Advance(float seconds) {
  // Negative durations count as zero, as in Envelope. The defaults give 0.02 + 0.1 + 0.35 = 0.47
  // seconds.
  const float total = std::max(0.0f, attack) + std::max(0.0f, sustain) + std::max(0.0f, decay);
  for (Impulse& i : impulses_) i.elapsed += seconds;
  std::erase_if(impulses_, [total](const Impulse& i) { return i.elapsed >= total; });
}

float CameraImpulseSource::Envelope(float elapsed) const {
  // With an attack of zero this test fails for any elapsed time from 0 up, so the division is
  // never reached.
  if (elapsed < attack) return elapsed / attack;
  elapsed -= std::max(0.0f, attack);
  if (elapsed < sustain) return 1;
  elapsed -= std::max(0.0f, sustain);
  // Also keeps a decay of zero away from the division below.
  if (elapsed >= decay) return 0;
  // With the defaults, 0.295 s leaves 0.175 s into the decay, so left is 0.5 and the result 0.25.
  const float left = 1 - elapsed / decay;
  return left * left;
}

glm::vec3 CameraImpulseSource::Displacement() const {
  glm::vec3 sum(0.0f);
  for (const Impulse& i : impulses_) {
    const float w = kTwoPi * frequency * i.elapsed;
    const float scale = amplitude * i.strength * Envelope(i.elapsed);
    // Three unrelated rates so the shake does not trace a line.
    sum += scale * glm::vec3(direction.x * std::sin(w + i.phase), direction.y * std::sin(1.37f * w + i.phase + 1.3f),
                             direction.z * std::sin(0.71f * w + i.phase + 2.1f));
  }
  return sum;
}

}  // namespace host
