/*
 * Converts a figure into a press, moves and a release. Each point is placed relative to the marker
 * in the world and projected; its screen offset from the marker is then added to the press point
 * and converted to reference pixels. An empty figure or an unprojectable marker gives no events.
 */
#include "stroke/StrokeScript.h"

#include <cmath>

namespace drawfight {
namespace {

bool IsFinite(glm::vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

std::vector<ScriptedPointerEvent> ScriptStroke(const StrokeScriptRequest& request, const ScreenView& view) {
  std::vector<ScriptedPointerEvent> events;
  if (request.finger.empty()) return events;
  const glm::vec3 markerScreen = view.WorldToScreen(request.markerWorld);
  // A point behind the camera (z ≤ 0) has no screen point.
  if (!(markerScreen.z > 0.f) || !IsFinite(glm::vec2(markerScreen))) return events;
  const auto event = [&](std::int64_t frame, host::PointerEvent::Kind kind, glm::vec2 screen) {
    const glm::vec2 reference = ScreenToReference(screen, view.screenSize);
    events.push_back(ScriptedPointerEvent{frame, kind, reference.x, reference.y});
  };

  event(request.firstFrame, host::PointerEvent::Kind::Down, request.pressScreen);
  glm::vec2 last = request.pressScreen;
  std::int64_t frame = request.firstFrame;
  for (std::size_t i = 1; i < request.finger.size(); ++i) {
    // Counted before the point can be skipped, so later moves keep their timing: from frame 1,
    // dropping point 2 leaves moves on frames 2 and 4.
    ++frame;
    const glm::vec3& p = request.finger[i];
    const glm::vec3 world = request.markerWorld + glm::vec3(p.x * request.direction, p.y, 0.f);
    const glm::vec3 screen = view.WorldToScreen(world);
    if (!(screen.z > 0.f) || !IsFinite(glm::vec2(screen))) continue;
    // The finger moves on the screen as the figure does from the marker.
    last = request.pressScreen + (glm::vec2(screen) - glm::vec2(markerScreen));
    event(frame, host::PointerEvent::Kind::Move, last);
  }
  // Lifts at the last usable position, or at the press point if no move was made.
  event(frame + 1, host::PointerEvent::Kind::Up, last);
  return events;
}

}  // namespace drawfight
