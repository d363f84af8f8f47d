#pragma once
// Keeping the two fighters' labels apart on the screen: when the fighters
// stand close their hit-point bars (and the player's name over its bar)
// would lie on top of each other and read as one bar.
#include <glm/vec2.hpp>

namespace drawfight {

/// How far (screen pixels, along x) each of two labels moves.
struct LabelShifts {
  float first = 0;
  float second = 0;
};

/// Two labels anchored at `first` and `second` (screen pixels) and `size`
/// apart at the least (a label's width and height plus the gap between
/// them). When they are nearer than that along both axes, each moves half
/// the missing width sideways, away from the other, so they end exactly
/// `size.x` apart; otherwise neither moves. Labels at the same x part with
/// the first to the left. The result depends only on where the two stand,
/// so each label can work out its own shift alone.
LabelShifts SeparateLabels(glm::vec2 first, glm::vec2 second, glm::vec2 size);

}  // namespace drawfight
