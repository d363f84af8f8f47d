/*
 * Turns a figure's corners into one finger position per frame. Draw scales and slants the corners,
 * replaces the inner ones with short curves, measures the arc length of the result, then walks
 * that length at a varying speed and adds sway. Random values come from the supplied uniform
 * through Range, so an added or removed call shifts every value drawn after it.
 */
#include "stroke/HumanStrokeGenerator.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace drawfight {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kCornerSamples = 8;
constexpr int kMaxFrames = 100000;  // a figure drawn at the slowest speed takes far fewer

// points and arc run in parallel, and arc never decreases, which the binary search in PointAt
// relies on. cornerArc covers only the rounded inner corners, not the two ends.
struct Path {
  std::vector<glm::vec2> points;
  std::vector<float> arc;          // cumulative length at each point
  std::vector<float> cornerArc;    // arc length of each corner's apex
};

void Measure(Path& path) {
  path.arc.assign(1, 0.f);
  for (std::size_t i = 1; i < path.points.size(); ++i) {
    path.arc.push_back(path.arc.back() + glm::length(path.points[i] - path.points[i - 1]));
  }
}

// Needs a measured path. With arc lengths 0, 3 and 7, s = 5 finds index 2 and the fraction (5 - 3)
// / 4 = 0.5, halfway along the second segment. The two early returns keep the index between 1 and
// the last point.
glm::vec2 PointAt(const Path& path, float s) {
  if (s <= 0.f) return path.points.front();
  if (s >= path.arc.back()) return path.points.back();
  const auto it = std::upper_bound(path.arc.begin(), path.arc.end(), s);
  const std::size_t i = static_cast<std::size_t>(it - path.arc.begin());
  const float span = path.arc[i] - path.arc[i - 1];
  const float f = span > 0.f ? (s - path.arc[i - 1]) / span : 0.f;
  return path.points[i - 1] + (path.points[i] - path.points[i - 1]) * f;
}

}  // namespace

HumanStrokeGenerator::HumanStrokeGenerator(Uniform uniform, HumanStrokeStyle style)
    : _uniform(std::move(uniform)), _style(style) {}

float HumanStrokeGenerator::Range(float low, float high) { return low + (high - low) * _uniform(); }

std::vector<glm::vec3> HumanStrokeGenerator::Draw(const std::vector<glm::vec2>& corners) {
  std::vector<glm::vec3> frames{glm::vec3(0.f)};
  // Reset before the early return, so too few corners leave the defaults rather than the previous
  // drawing's values.
  _lastDrawing = {};
  if (corners.size() < 2) return frames;

  // Size and slant of this drawing.
  const float scale = Range(_style.minScale, _style.maxScale);
  const float slantDegrees = Range(-_style.maxRotationDegrees, _style.maxRotationDegrees);
  _lastDrawing = {scale, slantDegrees};
  const float angle = slantDegrees * kPi / 180.f;
  const float c = std::cos(angle), s = std::sin(angle);
  std::vector<glm::vec2> figure;
  for (const glm::vec2& p : corners) {
    const glm::vec2 q = (p - corners.front()) * scale;
    figure.emplace_back(c * q.x - s * q.y, s * q.x + c * q.y);
  }

  // Rounded corners: each apex is cut by a quadratic curve. A turn straight
  // back falls short of the apex, as a quick zigzag does.
  Path path;
  path.points.push_back(figure.front());
  std::vector<std::size_t> apexIndex;
  for (std::size_t i = 1; i + 1 < figure.size(); ++i) {
    const glm::vec2 in = figure[i] - figure[i - 1];
    const glm::vec2 out = figure[i + 1] - figure[i];
    const float shorter = std::min(glm::length(in), glm::length(out));
    // A repeated corner has a side of no length, which normalize would divide by.
    if (shorter <= 0.f) continue;
    // Each curve takes at most 40% of a side, so the curves at both ends of it cannot overlap. A
    // shorter side of 0.5 caps the radius at 0.2.
    const float radius = std::min(Range(0.f, _style.maxCornerRadius), 0.4f * shorter);
    const glm::vec2 a = figure[i] - glm::normalize(in) * radius;
    const glm::vec2 b = figure[i] + glm::normalize(out) * radius;
    for (int k = 0; k <= kCornerSamples; ++k) {
      const float t = static_cast<float>(k) / kCornerSamples;
      path.points.push_back((1 - t) * (1 - t) * a + 2 * (1 - t) * t * figure[i] + t * t * b);
      // Sample 4 of 0 to 8 is t = 0.5, the curve's middle. Only its index can be kept here, since
      // arc lengths exist after Measure.
      if (k == kCornerSamples / 2) apexIndex.push_back(path.points.size() - 1);
    }
  }
  path.points.push_back(figure.back());
  Measure(path);
  for (std::size_t index : apexIndex) path.cornerArc.push_back(path.arc[index]);
  const float length = path.arc.back();
  // Corners that all coincide end here, before speedAt divides by the length.
  if (length <= 0.f) return frames;

  // Speed along the stroke: a per-drawing pace, a slow wander, a start from
  // rest, a slow-down into every corner and towards the end.
  const float pace = Range(_style.minSpeed, _style.maxSpeed);
  const float wanderPhase = Range(0.f, 2.f * kPi);
  const float wanderCycles = Range(0.5f, 1.5f);
  // With the default slowdown of 0.6, a corner's apex keeps 40% of the speed and a point 0.15 away
  // about 78%. The start ramp rises from 30% to full at 0.14 units, and the end ramp falls from
  // full at 0.18 units before the end to 40%.
  const auto speedAt = [&](float arc) {
    float v = pace * (1.f + _style.speedWobble * std::sin(2.f * kPi * wanderCycles * arc / length + wanderPhase));
    for (float cornerArc : path.cornerArc) {
      const float d = (arc - cornerArc) / 0.15f;
      v *= 1.f - _style.cornerSlowdown * std::exp(-d * d);
    }
    v *= std::min(1.f, 0.3f + arc / 0.2f);
    v *= std::min(1.f, 0.4f + (length - arc) / 0.3f);
    // The floor keeps the walk moving forward whatever the factors multiply to.
    return std::max(v, 0.2f);
  };

  // Tremor: two small sway frequencies, measured from the press so that the
  // stroke still starts on the press point.
  const float amplitude = Range(0.f, _style.maxTremor);
  glm::vec2 frequency[2], phase[2];
  for (int k = 0; k < 2; ++k) {
    frequency[k] = glm::vec2(Range(4.f, 8.f) + 4.f * k, Range(4.f, 8.f) + 4.f * k);
    phase[k] = glm::vec2(Range(0.f, 2.f * kPi), Range(0.f, 2.f * kPi));
  }
  const auto tremorAt = [&](float seconds) {
    glm::vec2 t(0.f);
    for (int k = 0; k < 2; ++k) {
      const float share = k == 0 ? 0.6f : 0.4f;
      t.x += share * std::sin(2.f * kPi * frequency[k].x * seconds + phase[k].x);
      t.y += share * std::sin(2.f * kPi * frequency[k].y * seconds + phase[k].y);
    }
    return amplitude * t;
  };
  const glm::vec2 tremor0 = tremorAt(0.f);

  // With a maximum of 3, Range gives 0 to 4 and the cast makes that 0, 1, 2 or 3; min covers a
  // result that rounds up to 4.
  const int rest = std::min(_style.maxRestFrames, static_cast<int>(Range(0.f, static_cast<float>(_style.maxRestFrames) + 1.f)));
  for (int i = 0; i < rest; ++i) frames.emplace_back(0.f);
  float arc = 0.f;
  // Counts moving frames only, so sway time starts after the rest and the finger leaves the press
  // point without a jump.
  int frame = 0;
  while (arc < length && frame < kMaxFrames) {
    arc = std::min(length, arc + speedAt(arc) * _style.frameSeconds);
    ++frame;
    const float seconds = static_cast<float>(frame) * _style.frameSeconds;
    const glm::vec2 p = PointAt(path, arc) + tremorAt(seconds) - tremor0;
    frames.emplace_back(p.x, p.y, 0.f);
  }
  return frames;
}

}  // namespace drawfight
