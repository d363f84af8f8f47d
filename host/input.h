#pragma once
// Pointer input as the game sees it: one finger. Mouse and touch both arrive
// here as the same events, so the game never asks which device it was.
#include <cstdint>
#include <vector>

namespace host {

/// What happened to the one finger.
enum class PointerPhase : std::uint8_t { Down, Move, Up };

/// One pointer event. Screen pixels of the drawable, origin at the bottom-left
/// corner, +y up (the same space as camera screen points and overlay quads).
struct PointerEvent {
  PointerPhase phase = PointerPhase::Move;
  float x = 0.0f;  ///< pixels from the left edge
  float y = 0.0f;  ///< pixels from the bottom edge
};

/// Events of one frame, in the order they happened.
using PointerEvents = std::vector<PointerEvent>;

}  // namespace host
