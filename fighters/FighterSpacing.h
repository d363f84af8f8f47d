#pragma once
// Keeps the two fighters from standing inside one another.
//
// The animated bodies never collide with each other (a puppet that follows
// its body must not be shoved by the other fighter's body), and a puppet's
// hips are placed on its body every step, so nothing physical keeps the two
// figures apart: a run or a lunge that ends in the opponent leaves them
// overlapping. Between skills this eases the two bodies apart along the
// fighting line until their centres are `kMinimumGap` apart. A fighter in
// the middle of a skill is left alone (skills move their bodies themselves
// and land their hits by touching), and so is a fight that is over.
#include "fighters/Character.h"

namespace drawfight {

class FighterSpacing {
 public:
  /// Distance along x between the two bodies' centres that idle fighters
  /// keep, world units: two capsule radii (0.4 each) and a little air. Kept
  /// short on purpose: the close skills (uppercut, back jump) are drawn from
  /// about this far, and a wider gap costs the player hits.
  static constexpr float kMinimumGap = 0.9f;
  /// How fast an overlap is undone, world units per second of game time
  /// (both fighters together). Slow enough to read as stepping back and to
  /// let two puppets that were pushed into each other untangle: moved apart
  /// faster they catch on each other and fold at the hips.
  static constexpr float kSeparationSpeed = 2.f;

  /// One step of `seconds` (scaled game time): moves the two bodies apart by
  /// at most kSeparationSpeed × seconds, half each. A fighter moves only onto
  /// ground and never through a wall of the ground layer; when it cannot, the
  /// other one takes the whole step.
  static void KeepApart(Character& a, Character& b, float seconds);
};

}  // namespace drawfight
