/*
 * Prepares a stroke for a line renderer. Show sets widths and colours first, then replaces the
 * line's positions with the output of DrawnPoints, which filters, smooths and pulls the points
 * towards the camera in that order. Nothing is remembered between calls, so the whole line is
 * rebuilt each time.
 */
#include "stroke/StrokeLine.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/render/line_renderer.h"
#include "stroke/LineUtil.h"

namespace drawfight {
namespace {

bool IsFinite(const glm::vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

}  // namespace

glm::vec4 StrokeLine::LimbColor(BoneType boneType) {
  switch (boneType) {
    case BoneType::LeftHand: return {1.00f, 0.62f, 0.12f, 1.f};   // amber
    case BoneType::RightHand: return {1.00f, 0.30f, 0.18f, 1.f};  // red-orange
    case BoneType::LeftFoot: return {0.20f, 0.85f, 1.00f, 1.f};   // cyan
    case BoneType::RightFoot: return {0.35f, 0.55f, 1.00f, 1.f};  // blue
    case BoneType::Body: return {1.00f, 0.92f, 0.25f, 1.f};       // yellow
    // None and any value that is not one of the limbs above give white.
    default: return {1.f, 1.f, 1.f, 1.f};
  }
}

void StrokeLine::DrawnPoints(const std::vector<glm::vec3>& stroke, const glm::vec3& cameraPosition,
                             std::vector<glm::vec3>& out) const {
  out.clear();
  std::vector<glm::vec3> finite;
  finite.reserve(stroke.size());
  for (const glm::vec3& p : stroke) {
    if (IsFinite(p)) finite.push_back(p);
  }
  // Filtering comes first because one NaN would spread to the neighbouring curve samples. Fewer
  // than three points are too few for a quadratic curve and are kept as they are.
  const std::vector<glm::vec3> smoothed =
      smoothing > 1 && finite.size() >= 3 ? LineUtil::BSpline(finite, smoothing, 2, false) : finite;
  out.reserve(smoothed.size());
  for (const glm::vec3& p : smoothed) {
    const glm::vec3 toEye = cameraPosition - p;
    const float distance = glm::length(toEye);
    // Moving a point along the camera's ray keeps its screen position; stop
    // well short of the camera itself.
    const float pull = std::min(towardsCamera, distance * 0.5f);
    // With the default 1.5, a point 10 units away moves 1.5, but one 2 units away moves only 1. A
    // point exactly at the camera stays put, avoiding a division by zero.
    const glm::vec3 q = distance > 0.f ? p + toEye * (pull / distance) : p;
    if (IsFinite(q)) out.push_back(q);
  }
}

void StrokeLine::ApplyLook(host::LineRenderer& line, BoneType boneType) const {
  const glm::vec4 color = LimbColor(boneType);
  line.useWorldSpace = true;
  line.startWidth = startWidth;
  line.endWidth = endWidth;
  // The tail is paler and half transparent: the eye follows the finger.
  line.startColor = glm::vec4(glm::mix(glm::vec3(color), glm::vec3(1.f), 0.45f), 0.45f);
  line.endColor = color;
}

void StrokeLine::Show(host::LineRenderer& line, const std::vector<glm::vec3>& stroke, BoneType boneType,
                      const glm::vec3& cameraPosition) const {
  ApplyLook(line, boneType);
  std::vector<glm::vec3> points;
  DrawnPoints(stroke, cameraPosition, points);
  line.SetPositions(std::move(points));
}

}  // namespace drawfight
