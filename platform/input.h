#pragma once
// Pointer events: mouse and touch act as one finger. Positions are screen
// pixels with the origin at the bottom-left (y up), like the game's screen space.

#include <vector>

namespace host {

struct PointerEvent {
  enum class Kind { Down, Move, Up };
  Kind kind = Kind::Move;
  float x = 0;  ///< pixels from the left edge
  float y = 0;  ///< pixels from the bottom edge
};

/// Events of one frame, in the order they happened.
using PointerEvents = std::vector<PointerEvent>;

}  // namespace host
