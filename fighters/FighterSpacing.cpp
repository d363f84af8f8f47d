#include "fighters/FighterSpacing.h"

#include <algorithm>
#include <cmath>

namespace drawfight {

namespace {

// Rays start this far above the body's feet, as the skills' own rays do, so
// the ground the fighter stands on is not taken for a wall.
constexpr float kRayLift = 0.25f;
// A spot counts as ground when the ground layer lies within this distance
// below the lifted ray start: standing or barely off the floor.
constexpr float kGroundProbe = 1.f;
// The animated body's capsule radius, world units (set at level start).
constexpr float kCapsuleRadius = 0.4f;
// Ground that must lie beyond a moved capsule, world units.
constexpr float kEdgeMargin = 1.f;
// Below this speed (units per second) a body counts as standing still.
constexpr float kStill = 0.1f;

bool TakesPart(const Character& c) {
  return c.rig && c.rig->AnimatorObject() && c.Object().ActiveInHierarchy() && !c.killed && c.hp > 0.f &&
         !c.coSkill;
}

// The body can be moved by `dx` along x: nothing of the ground layer in the
// way, and ground under the whole capsule at the new spot and for a margin
// beyond it (a fighter is never eased off the stage, nor towards its brink,
// where the next knock-back would throw it off).
bool CanShift(const FighterRig& rig, float dx) {
  const glm::vec3 from = rig.BodyPosition() + glm::vec3(0.f, kRayLift, 0.f);
  const float length = std::fabs(dx);
  if (length <= 0.f) return true;
  const glm::vec3 along(dx > 0.f ? 1.f : -1.f, 0.f, 0.f);
  if (rig.GroundHit(from, along, length)) return false;
  const glm::vec3 leadingEdge = from + along * (length + kCapsuleRadius + kEdgeMargin);
  return rig.GroundHit(leadingEdge, glm::vec3(0.f, -1.f, 0.f), kGroundProbe);
}

// Speed of a dynamic body towards the other one (`towardOther` is the sign
// of that direction along x), units per second; 0 when it holds still or
// moves away, and for a kinematic body.
float ApproachSpeed(const FighterRig& rig, float towardOther) {
  if (rig.IsKinematic()) return 0.f;
  return std::max(0.f, rig.Velocity().x * towardOther);
}

// Which part of a separation step fighter a takes (b takes the rest): all of
// it when only a is moving in, none when only b is, half otherwise.
float ShareOfStep(const FighterRig& a, float aToward, const FighterRig& b, float bToward) {
  const bool aMovesIn = ApproachSpeed(a, aToward) > kStill;
  const bool bMovesIn = ApproachSpeed(b, bToward) > kStill;
  if (aMovesIn == bMovesIn) return 0.5f;
  return aMovesIn ? 1.f : 0.f;
}

void Shift(FighterRig& rig, float dx) { rig.PlaceBody(rig.BodyPosition() + glm::vec3(dx, 0.f, 0.f)); }

}  // namespace

void FighterSpacing::KeepApart(Character& a, Character& b, float seconds) {
  if (&a == &b || !TakesPart(a) || !TakesPart(b) || !(seconds > 0.f)) return;
  const glm::vec3 pa = a.rig->BodyPosition();
  const glm::vec3 pb = b.rig->BodyPosition();
  // One far above the other (a jump, an enemy not yet spawned) is no overlap.
  if (std::fabs(pb.y - pa.y) >= Character::kStandingHeight) return;
  const float dx = pb.x - pa.x;
  const float overlap = kMinimumGap - std::fabs(dx);
  if (!(overlap > 0.f)) return;

  // b steps back on its own side of a; exactly level, it goes where a faces.
  const float away = dx > 0.f ? 1.f : dx < 0.f ? -1.f : static_cast<float>(a.direction);
  const float step = std::min(overlap, kSeparationSpeed * seconds);
  // The one still moving in (the slide after a run) steps back out by
  // itself; the one standing there is not shoved along.
  const float aShare = ShareOfStep(*a.rig, away, *b.rig, -away);
  const float aShift = -away * step * aShare;
  const float bShift = away * step * (1.f - aShare);
  const bool aCan = CanShift(*a.rig, aShift);
  const bool bCan = CanShift(*b.rig, bShift);
  if (aCan && bCan) {
    Shift(*a.rig, aShift);
    Shift(*b.rig, bShift);
  } else if (aCan && CanShift(*a.rig, -away * step)) {
    Shift(*a.rig, -away * step);
  } else if (bCan && CanShift(*b.rig, away * step)) {
    Shift(*b.rig, away * step);
  }
}

namespace {

// The opponent whose body blocks `mover`'s, or null.
const Character* Blocker(const Character& mover) {
  const Character* other = mover.opponent.Get();
  if (!other || other == &mover || mover.killed || other->killed) return nullptr;
  if (!other->rig || !other->rig->AnimatorObject() || !other->Object().ActiveInHierarchy()) return nullptr;
  return other;
}

// The side of `other` that `x` lies on, or 0 exactly level.
float SideOf(float x, float other) { return x > other ? 1.f : x < other ? -1.f : 0.f; }

}  // namespace

glm::vec3 FighterSpacing::StopAtOpponent(const Character& mover, const glm::vec3& from, const glm::vec3& to) {
  const Character* other = Blocker(mover);
  if (!other) return to;
  const glm::vec3 o = other->rig->BodyPosition();
  if (std::fabs(to.y - o.y) >= Character::kStandingHeight) return to;
  const float side = SideOf(from.x, o.x);
  if (side == 0.f) return to;
  // Distance kept from the opponent's centre: the gap, or less when the
  // move starts closer (it may back out, not go deeper).
  const float keep = std::min(kMinimumGap, side * (from.x - o.x));
  glm::vec3 stopped = to;
  if (side * (to.x - o.x) < keep) stopped.x = o.x + side * keep;
  return stopped;
}

void FighterSpacing::StopSlideAtOpponent(Character& mover) {
  const Character* other = Blocker(mover);
  if (!other || !mover.rig || mover.rig->IsKinematic()) return;
  const glm::vec3 p = mover.rig->BodyPosition();
  const glm::vec3 o = other->rig->BodyPosition();
  if (std::fabs(p.y - o.y) >= Character::kStandingHeight) return;
  const float side = SideOf(p.x, o.x);
  if (side == 0.f || side * (p.x - o.x) > kMinimumGap) return;
  const glm::vec3 v = mover.rig->Velocity();
  if (v.x * side < 0.f) mover.rig->SetVelocity({0.f, v.y, v.z});
}

}  // namespace drawfight
