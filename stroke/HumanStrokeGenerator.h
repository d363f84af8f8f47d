#pragma once
// Draws a figure the way a person's finger does: at some size and slant,
// with rounded corners, a speed that drops into corners and wanders along
// the way, a slight tremor, and a moment of rest after the press. It gives
// one finger position per frame, so fast strokes come out sparse, as they do
// on a real screen. The autoplayer and the recognition evaluation use it.
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace drawfight {

/// How loosely strokes are drawn. Lengths in world units, speeds in world
/// units per second of real time, angles in degrees.
struct HumanStrokeStyle {
  float minScale = 0.6f;          ///< size of the figure, smallest factor
  float maxScale = 1.6f;          ///< size of the figure, largest factor
  float maxRotationDegrees = 15.f;  ///< slant, either way
  float minSpeed = 2.f;           ///< finger speed on straight parts, slowest
  float maxSpeed = 8.f;           ///< finger speed on straight parts, fastest
  float speedWobble = 0.3f;       ///< relative speed wander along the stroke
  float cornerSlowdown = 0.6f;    ///< share of the speed lost at a corner
  float maxTremor = 0.03f;        ///< tremor amplitude
  float maxCornerRadius = 0.25f;  ///< corner rounding (at most 40% of the shorter side)
  int maxRestFrames = 3;          ///< frames the finger may rest at the start
  float frameSeconds = 1.f / 60.f;  ///< one finger sample per frame
};

/// How one drawing came out: the size and slant it was drawn at.
struct HumanStrokeDrawing {
  float scale = 1.f;         ///< size factor of the figure
  float slantDegrees = 0.f;  ///< rotation of the figure about its start, counter-clockwise
};

/// Draws figures as a finger would. Not thread-safe; deterministic for a
/// deterministic `uniform`.
class HumanStrokeGenerator {
 public:
  /// A uniform random number in [0, 1), e.g. from the game's seeded generator.
  using Uniform = std::function<float()>;

  explicit HumanStrokeGenerator(Uniform uniform, HumanStrokeStyle style = {});

  /// The finger positions, one per frame from the press to the release, in
  /// world units relative to the press point (the first point is (0, 0, 0)),
  /// z = 0. `corners` are the figure's corner points from (0, 0); fewer than
  /// two give the press point alone.
  std::vector<glm::vec3> Draw(const std::vector<glm::vec2>& corners);

  const HumanStrokeStyle& style() const { return _style; }

  /// The size and slant of the last Draw (the defaults before the first).
  const HumanStrokeDrawing& lastDrawing() const { return _lastDrawing; }

 private:
  float Range(float low, float high);

  Uniform _uniform;
  HumanStrokeStyle _style;
  HumanStrokeDrawing _lastDrawing;
};

}  // namespace drawfight
