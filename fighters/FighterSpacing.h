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
  /// keep, world units. Facing each other, a puppet's torso is about 0.3
  /// deep, so at this gap the torsos stand well clear and only the guard
  /// hands and front feet meet. Not more: the close skills (the uppercut
  /// drawn straight up, the back jump's kick) reach no further than this.
  static constexpr float kMinimumGap = 0.55f;
  /// How fast an overlap is undone, world units per second of game time
  /// (both fighters together). Slow enough to read as stepping back and to
  /// let two puppets that were pushed into each other untangle: moved apart
  /// faster they catch on each other and fold at the hips.
  static constexpr float kSeparationSpeed = 2.f;

  /// One step of `seconds` (scaled game time): moves the two bodies apart by
  /// at most kSeparationSpeed × seconds. A body still moving in (the slide
  /// after a run) takes the whole step, so the one it ran into is not shoved
  /// along; otherwise each takes half. A fighter moves only where ground lies
  /// under its whole capsule and a stride beyond, and never through a wall of
  /// the ground layer; when it cannot, the other one takes the whole step.
  static void KeepApart(Character& a, Character& b, float seconds);

  /// Where a move of `mover`'s body from `from` to `to` (world) ends when its
  /// opponent's body is in the way: the fighters' bodies meet as bodies, so
  /// the move stops kMinimumGap short of the opponent's centre on the side it
  /// came from (a move that starts closer may not go deeper). Only the x is
  /// changed; one far above the other, or a fight that is over, is no block.
  static glm::vec3 StopAtOpponent(const Character& mover, const glm::vec3& from, const glm::vec3& to);
  /// Per physics step: a dynamic body sliding into its opponent (the slide
  /// after a run, a push) loses the speed that would carry it closer than
  /// kMinimumGap.
  static void StopSlideAtOpponent(Character& mover);
};

}  // namespace drawfight
