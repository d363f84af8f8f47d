#include "stroke/LineUtil.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace drawfight {
namespace {

float Clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }

int ControlIndex(int index, int count, bool cyclic) {
  if (cyclic) {
    const int wrapped = index % count;
    return wrapped < 0 ? wrapped + count : wrapped;
  }
  return std::clamp(index, 0, count - 1);
}

}  // namespace

void LineUtil::Resample(const std::vector<glm::vec3>& inputs, float distance, std::vector<glm::vec3>& result,
                        std::size_t maxCount) {
  result.clear();
  if (!(distance > 0.f) || inputs.size() < 2 || maxCount == 0) return;
  result.push_back(inputs.front());
  float travelled = 0.f;
  for (std::size_t i = 0; i + 1 < inputs.size(); ++i) {
    const glm::vec3& a = inputs[i];
    const glm::vec3& b = inputs[i + 1];
    const float length = glm::length(b - a);
    // An infinite segment would never be walked to its end.
    if (!std::isfinite(length)) continue;
    float c = distance - (travelled - static_cast<float>(result.size() - 1) * distance);
    while (c <= length) {
      if (result.size() >= maxCount) return;
      // A zero-length segment can only be reached here through rounding; its
      // sample is its start point, never 0 / 0.
      const float fraction = length > 0.f ? Clamp01(c / length) : 0.f;
      result.push_back(a + (b - a) * fraction);
      const float next = c + distance;
      // On a segment far longer than the spacing, float steps stop advancing.
      if (next == c) break;
      c = next;
    }
    travelled += length;
  }
  if (result.back() != inputs.back() && result.size() < maxCount) result.push_back(inputs.back());
}

// The walk of Resample, resumed where the last call stopped: the same float
// operations in the same order, so the same bits.

void LineUtil::ResampleAppend(const std::vector<glm::vec3>& inputs, float distance, ResampleProgress& progress,
                              std::vector<glm::vec3>& result, std::size_t maxCount) {
  if (!(distance > 0.f) || inputs.size() < 2 || maxCount == 0 || inputs.size() < progress.segments + 1) {
    result.clear();
    progress = ResampleProgress{};
    return;
  }
  if (progress.segments == 0 && !progress.cut) {
    result.clear();
    result.push_back(inputs.front());
  }
  if (progress.cut) return;
  // The end point is not a sample: the walk goes on from the last sample.
  if (progress.endPoint) {
    result.pop_back();
    progress.endPoint = false;
  }
  for (std::size_t i = progress.segments; i + 1 < inputs.size(); ++i) {
    const glm::vec3& a = inputs[i];
    const glm::vec3& b = inputs[i + 1];
    const float length = glm::length(b - a);
    progress.segments = i + 1;
    // An infinite segment would never be walked to its end.
    if (!std::isfinite(length)) continue;
    float c = distance - (progress.travelled - static_cast<float>(result.size() - 1) * distance);
    while (c <= length) {
      if (result.size() >= maxCount) {
        progress.cut = true;
        return;
      }
      // A zero-length segment can only be reached here through rounding; its
      // sample is its start point, never 0 / 0.
      const float fraction = length > 0.f ? Clamp01(c / length) : 0.f;
      result.push_back(a + (b - a) * fraction);
      const float next = c + distance;
      // On a segment far longer than the spacing, float steps stop advancing.
      if (next == c) break;
      c = next;
    }
    progress.travelled += length;
  }
  if (result.back() != inputs.back() && result.size() < maxCount) {
    result.push_back(inputs.back());
    progress.endPoint = true;
  }
}

std::vector<glm::vec3> LineUtil::Resample(const std::vector<glm::vec3>& inputs, float distance,
                                          std::size_t maxCount) {
  std::vector<glm::vec3> result;
  Resample(inputs, distance, result, maxCount);
  return result;
}

void LineUtil::BSpline(const std::vector<glm::vec3>& points, int div, int degree, bool cyclic,
                       std::vector<glm::vec3>& result) {
  result.clear();
  if (points.empty() || div <= 0) return;
  const int last = div * static_cast<int>(points.size());
  result.reserve(static_cast<std::size_t>(last) + 1);
  for (int i = 0; i <= last; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(div);
    if (!cyclic) t -= 0.5f;
    result.push_back(BSplineEvaluate(points, t, degree, cyclic));
  }
}

std::vector<glm::vec3> LineUtil::BSpline(const std::vector<glm::vec3>& points, int div, int degree, bool cyclic) {
  std::vector<glm::vec3> result;
  BSpline(points, div, degree, cyclic, result);
  return result;
}

glm::vec3 LineUtil::BSplineEvaluate(const std::vector<glm::vec3>& points, float t, int degree, bool cyclic) {
  glm::vec3 sum(0.f);
  if (points.empty() || degree < 0) return sum;
  const int count = static_cast<int>(points.size());
  const int first = static_cast<int>(std::ceil(t - static_cast<float>(degree + 1) * 0.5f));
  for (int k = 0; k <= degree; ++k) {
    const int index = first + k;
    const float weight = BSplineBasis(t - static_cast<float>(index), degree);
    sum += weight * points[static_cast<std::size_t>(ControlIndex(index, count, cyclic))];
  }
  return sum;
}

float LineUtil::BSplineBasis(float u, int degree) {
  if (degree == 2) {
    if (u < -1.5f) return 0.f;
    if (u < -0.5f) return (u + 1.5f) * (u + 1.5f) * 0.5f;
    if (u < 0.5f) return 0.75f - u * u;
    if (u < 1.5f) return (u - 1.5f) * (u - 1.5f) * 0.5f;
    return 0.f;
  }
  // General degree: (1 / n!) Σ (−1)^k C(n + 1, k) max(0, u + (n + 1) / 2 − k)^n.
  const int n = degree;
  if (n == 0) return (u >= -0.5f && u < 0.5f) ? 1.f : 0.f;
  double sum = 0.0;
  double binomial = 1.0;
  for (int k = 0; k <= n + 1; ++k) {
    const double x = static_cast<double>(u) + (n + 1) * 0.5 - k;
    if (x > 0.0) sum += (k % 2 == 0 ? 1.0 : -1.0) * binomial * std::pow(x, n);
    binomial = binomial * (n + 1 - k) / (k + 1);
  }
  double factorial = 1.0;
  for (int i = 2; i <= n; ++i) factorial *= i;
  return static_cast<float>(std::max(0.0, sum / factorial));
}

}  // namespace drawfight
