#pragma once
// The stroke as the player sees it while drawing: a smooth line that tapers
// from a thin tail to the finger, in the colour of the limb it was started
// from, drawn in front of the fighters. It is shown by the player's
// "LineRenderer" (material "Players/Player_LineRenderer").
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "stroke/BoneType.h"

namespace host {
class LineRenderer;
}

namespace drawfight {

/// The look of the drawn stroke. Widths and distances in world units.
struct StrokeLine {
  static constexpr const char* kMaterial = "Players/Player_LineRenderer";

  float startWidth = 0.05f;    ///< at the stroke's start: the tail is thin
  float endWidth = 0.17f;      ///< at the finger
  /// How far the line is pulled along the camera's rays towards the camera:
  /// it keeps its place on the screen but passes in front of the fighters
  /// standing on the plane.
  float towardsCamera = 1.5f;
  /// Curve samples per stroke point (1 or less: the points as they are).
  int smoothing = 4;

  /// The points to draw for `stroke` (world space, in order) seen from a
  /// camera at `cameraPosition`: smoothed with the quadratic B-spline (which
  /// starts and ends on the stroke's end points and stays within a few
  /// hundredths of a unit of the 0.1-spaced samples, rounding the corners a
  /// fast finger leaves) and pulled towards the camera. Non-finite points are
  /// left out.
  void DrawnPoints(const std::vector<glm::vec3>& stroke, const glm::vec3& cameraPosition,
                   std::vector<glm::vec3>& out) const;

  /// Sets `line`'s widths and colours for a stroke from `boneType`'s marker.
  void ApplyLook(host::LineRenderer& line, BoneType boneType) const;

  /// Shows `stroke` on `line`: ApplyLook and the drawn points.
  void Show(host::LineRenderer& line, const std::vector<glm::vec3>& stroke, BoneType boneType,
            const glm::vec3& cameraPosition) const;

  /// The colour of strokes drawn from `boneType`'s marker (opaque).
  static glm::vec4 LimbColor(BoneType boneType);
};

}  // namespace drawfight
