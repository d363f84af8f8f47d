#pragma once
// A drawn figure as the pointer events of a finger: the press beside a skill
// marker, one move per frame along the figure as the camera sees it, and the
// release. The built-in player scripts its strokes with this, so they reach
// the game through the same pointer path a real finger takes.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "stroke/InputScript.h"
#include "stroke/ScreenView.h"

namespace drawfight {

struct StrokeScriptRequest {
  /// Finger positions, one per frame from the press, in world units relative
  /// to the press point with +x forward (as HumanStrokeGenerator draws them).
  std::vector<glm::vec3> finger;
  /// World position of the marker's bone on the fighting plane, where the
  /// stroke will start.
  glm::vec3 markerWorld{0.f};
  /// Screen point of the press (pixels of `view`'s screen); anywhere near the
  /// marker: the stroke starts on the marker and follows the finger's motion.
  glm::vec2 pressScreen{0.f};
  /// +1 for a fighter facing +x, −1 facing −x: forward is towards the opponent.
  float direction = 1.f;
  /// The frame of the press (the move of finger point i comes i frames later).
  std::int64_t firstFrame = 1;
};

/// The events of one stroke, in reference-screen pixels: down on firstFrame,
/// a move on each later frame for every further finger point, up on the
/// frame after the last point. Points the camera cannot place (behind it,
/// non-finite) are left out; with no finger point there is no event.
std::vector<ScriptedPointerEvent> ScriptStroke(const StrokeScriptRequest& request, const ScreenView& view);

}  // namespace drawfight
