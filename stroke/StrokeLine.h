#pragma once
// The stroke as the player sees it while drawing: a smooth, tapered line in
// the colour of the limb it was started from, drawn in front of the fighters.
// It sits on the player's line object (template "Players/Player_LineRenderer")
// and is given the resampled stroke every frame the finger is held.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "host/component_registry.h"
#include "host/curve.h"
#include "host/gradient.h"
#include "host/mesh.h"
#include "host/scene.h"
#include "stroke/BoneType.h"
#include "stroke/ScreenView.h"

namespace drawfight {

/// The drawn stroke. Template form (every field optional):
///   {"type": "StrokeLine", "startWidth": 0.05, "width": 0.16, "endWidth": 0.1,
///    "towardsCamera": 1.5, "smoothing": 4}
class StrokeLine : public host::Component {
 public:
  /// Width at the stroke's start, world units: the tail is thin.
  float startWidth = 0.05f;
  /// Width along the body of the stroke, world units.
  float width = 0.16f;
  /// Width at the finger, world units.
  float endWidth = 0.1f;
  /// How far the line is pulled along the camera's rays towards the camera,
  /// world units: it keeps its place on the screen but passes in front of
  /// the fighters standing on the plane.
  float towardsCamera = 1.5f;
  /// Curve samples per stroke point when smoothing (1 or less: no smoothing).
  int smoothing = 4;

  /// Shows exactly `points` (the resampled stroke, in order), in the colour
  /// of `boneType`, as seen through `view`.
  void SetPoints(const std::vector<glm::vec3>& points, BoneType boneType, const ScreenView& view);
  /// Hides the line (the skill turn ended, or the player was hit).
  void Clear();

  /// The stroke points given last (world space on the plane).
  const std::vector<glm::vec3>& Points() const { return _points; }
  /// The points as drawn: smoothed and pulled towards the camera.
  const std::vector<glm::vec3>& DrawnPoints() const { return _drawn; }
  /// Width along the line (parameter 0 at the start, 1 at the finger).
  host::Curve WidthCurve() const;
  /// Colour along the line: the limb's colour, fading in over the tail.
  host::Gradient ColorGradient() const;
  /// The limb colour in use.
  const glm::vec4& Color() const { return _color; }

  /// A camera-facing strip of the drawn points for a camera at `cameraPosition`
  /// (empty with fewer than two distinct points).
  host::Mesh BuildMesh(const glm::vec3& cameraPosition) const;

  /// The colour of strokes drawn from `boneType`'s marker.
  static glm::vec4 LimbColor(BoneType boneType);

  /// Registers "StrokeLine".
  static void Register(host::ComponentRegistry& registry);

 private:
  std::vector<glm::vec3> _points;
  std::vector<glm::vec3> _drawn;
  std::vector<glm::vec3> _smoothed;
  glm::vec4 _color{1.f};
};

}  // namespace drawfight
