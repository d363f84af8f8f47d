#include "fighters/StageEdge.h"

#include <cmath>

namespace drawfight {

namespace {

// Rays start this far above the body's feet, so the floor it stands on is
// not taken for a wall, and look this far down: the next roof across a gap
// stands a little lower.
constexpr float kRayLift = 0.25f;
constexpr float kGroundProbe = 1.5f;
// Spacing of the probes along a landing spot, world units.
constexpr float kProbeSpacing = 0.25f;
// Shares tried, from the whole move down.
constexpr float kShareStep = 0.1f;

bool GroundBelow(const FighterRig& rig, const glm::vec3& at) {
  return rig.GroundHit(at + glm::vec3(0.f, kRayLift, 0.f), glm::vec3(0.f, -1.f, 0.f), kGroundProbe);
}

// Ground all along the spot a move ending at `end` (moving along `sign`)
// lands on: the capsule behind the end and the slide beyond it, as far as
// the blocker's body.
bool SolidLanding(const FighterRig& rig, const glm::vec3& end, float sign, std::optional<float> blockerX) {
  for (float d = -StageEdge::kBackRoom; d <= StageEdge::kSlideRoom + 1e-4f; d += kProbeSpacing) {
    const glm::vec3 at = end + glm::vec3(sign * d, 0.f, 0.f);
    if (blockerX && sign * (at.x - *blockerX) > 0.f) break;
    if (!GroundBelow(rig, at)) return false;
  }
  return true;
}

}  // namespace

float StageEdge::LandingShare(const FighterRig& rig, float reach, std::optional<float> blockerX) {
  const glm::vec3 body = rig.BodyPosition();
  if (!std::isfinite(reach) || !GroundBelow(rig, body)) return 1.f;
  const float sign = reach < 0.f ? -1.f : 1.f;
  // A blocker behind the body, or none, blocks nothing ahead.
  if (blockerX && sign * (*blockerX - body.x) <= 0.f) blockerX.reset();
  auto lands = [&](float share) {
    glm::vec3 end = body + glm::vec3(reach * share, 0.f, 0.f);
    if (blockerX && sign * (end.x - *blockerX) > 0.f) end.x = *blockerX;
    return SolidLanding(rig, end, sign, blockerX);
  };
  for (float share = 1.f; share >= kShortest - 1e-4f; share -= kShareStep)
    if (lands(share)) return share;
  // Nothing this side of a gap: a longer leap may land beyond it.
  for (float share = 1.f + kShareStep; share <= kLongest + 1e-4f; share += kShareStep)
    if (lands(share)) return share;
  return 0.f;
}

}  // namespace drawfight
