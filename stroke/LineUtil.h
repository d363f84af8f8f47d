#pragma once
// Polyline operations shared by the stroke capture, the skill performance and
// the tube mesh: equal-spacing resampling and uniform B-spline smoothing.
#include <cstddef>
#include <glm/vec3.hpp>
#include <limits>
#include <vector>

namespace drawfight {

/// Static polyline helpers. Points are in world units.
class LineUtil {
 public:
  static constexpr std::size_t kUnlimited = std::numeric_limits<std::size_t>::max();

  /// Equal-spacing resampling: `result` starts at the first input, has
  /// consecutive samples exactly `distance` apart along the polyline and ends
  /// at the last input (the last gap may be shorter). Empty when `distance`
  /// ≤ 0 or there are fewer than 2 inputs; a polyline whose points all
  /// coincide gives only its first point. At most `maxCount` points are
  /// produced: a longer polyline is cut there (no end point is added).
  /// Segments of non-finite length are skipped.
  static void Resample(const std::vector<glm::vec3>& inputs, float distance, std::vector<glm::vec3>& result,
                       std::size_t maxCount = kUnlimited);
  /// The same, into a new list.
  static std::vector<glm::vec3> Resample(const std::vector<glm::vec3>& inputs, float distance,
                                         std::size_t maxCount = kUnlimited);

  /// How far a resampling of a growing polyline has got, so that points
  /// appended later continue it instead of starting over. A default value
  /// stands for "nothing resampled yet".
  struct ResampleProgress {
    std::size_t segments = 0;  ///< input segments walked
    float travelled = 0.f;     ///< their summed finite lengths, world units
    bool endPoint = false;     ///< the result ends with the last input added after the samples
    bool cut = false;          ///< maxCount was reached: the result no longer grows
  };
  /// The same result as Resample(inputs, distance, result, maxCount), point
  /// for point and bit for bit, in time proportional to what was appended:
  /// `result` and `progress` are what the previous call left, and `inputs`
  /// has only grown at its end since then (a reset `progress` starts over).
  static void ResampleAppend(const std::vector<glm::vec3>& inputs, float distance, ResampleProgress& progress,
                             std::vector<glm::vec3>& result, std::size_t maxCount = kUnlimited);

  /// Samples the uniform B-spline of `points` at t = i / div (minus 0.5 when
  /// not cyclic) for i = 0 … div × count. Empty for no points or div ≤ 0.
  static void BSpline(const std::vector<glm::vec3>& points, int div, int degree, bool cyclic,
                      std::vector<glm::vec3>& result);
  /// The same, into a new list.
  static std::vector<glm::vec3> BSpline(const std::vector<glm::vec3>& points, int div, int degree, bool cyclic);

  /// The uniform B-spline with control points at integer parameters, at t.
  /// Indices outside the list clamp to its ends, or wrap when `cyclic`.
  /// (0, 0, 0) for no points.
  static glm::vec3 BSplineEvaluate(const std::vector<glm::vec3>& points, float t, int degree, bool cyclic);

  /// The centred cardinal B-spline basis of `degree` at u (support ±(degree + 1) / 2).
  static float BSplineBasis(float u, int degree);
};

}  // namespace drawfight
