#pragma once
// Keeps an opponent's own moves on the stage.
//
// An opponent attacks with demonstration strokes drawn for open ground; on a
// rooftop, a pier or a dojo floor that ends, the same stroke can carry it
// over the brink, and the slide after the move throws it off: a level then
// ends with a fall no hit caused. Before it starts a move, an opponent
// shortens the stroke along the fighting line until the move lands on
// ground, with room for the slide after it. A move that crosses a gap and
// lands beyond it is kept whole; at the brink of a gap, where no shorter move
// lands, the stroke is stretched to leap it; one that finds no landing at all
// is not made. Knock-backs are not touched: a hit may still throw a fighter off.
#include <optional>

#include "fighters/FighterRig.h"

namespace drawfight {

class StageEdge {
 public:
  /// Ground that must lie past a move's end along its direction, world
  /// units: the slide after the push that ends a move (5 units/s on the
  /// body's friction of 0.5 runs about 2.5).
  static constexpr float kSlideRoom = 2.5f;
  /// Ground that must lie behind a move's end (the capsule), world units.
  static constexpr float kBackRoom = 0.4f;
  /// Shortest share of a move that is still worth making.
  static constexpr float kShortest = 0.2f;
  /// Longest stretch of a move, to leap a gap when no shorter move lands.
  static constexpr float kLongest = 2.f;

  /// Turns in a row an opponent holds its ground before it makes the move
  /// whole after all: a fight where neither side can reach the other (the
  /// player across a gap) must still go on.
  static constexpr int kMostHolds = 3;

  /// The share of a move of `reach` world units along x from the body that
  /// lands on ground: the largest from 1 down to kShortest, else the
  /// smallest above 1 up to kLongest, else 0. Ground is
  /// needed only up to `blockerX` when given (the opponent's body, which
  /// stops the move and its slide). A body that stands on no ground now (in
  /// the air, falling) is left alone: 1.
  static float LandingShare(const FighterRig& rig, float reach, std::optional<float> blockerX = std::nullopt);
};

}  // namespace drawfight
