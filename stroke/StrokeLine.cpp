#include "stroke/StrokeLine.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "host/line_geometry.h"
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
    default: return {1.f, 1.f, 1.f, 1.f};
  }
}

void StrokeLine::SetPoints(const std::vector<glm::vec3>& points, BoneType boneType, const ScreenView& view) {
  _points = points;
  _color = LimbColor(boneType);
  // Smoothing only changes the look: the quadratic B-spline starts and ends
  // on the stroke's end points and stays within a few hundredths of a unit
  // of the 0.1-spaced samples, rounding the corners a fast finger leaves.
  if (smoothing > 1 && _points.size() >= 3) {
    LineUtil::BSpline(_points, smoothing, 2, false, _smoothed);
  } else {
    _smoothed = _points;
  }
  _drawn.clear();
  _drawn.reserve(_smoothed.size());
  const glm::vec3 eye = view.camera.position;
  for (const glm::vec3& p : _smoothed) {
    const glm::vec3 toEye = eye - p;
    const float distance = glm::length(toEye);
    // Moving a point along the camera's ray keeps its screen position; stop
    // short of the camera itself.
    const float pull = std::min(towardsCamera, distance * 0.5f);
    const glm::vec3 q = distance > 0.f ? p + toEye * (pull / distance) : p;
    if (IsFinite(q)) _drawn.push_back(q);
  }
}

void StrokeLine::Clear() {
  _points.clear();
  _smoothed.clear();
  _drawn.clear();
}

host::Curve StrokeLine::WidthCurve() const {
  return host::Curve({{0.f, startWidth}, {0.25f, width}, {0.85f, width}, {1.f, endWidth}});
}

host::Gradient StrokeLine::ColorGradient() const {
  const glm::vec3 rgb(_color);
  // The tail is paler and half transparent: the eye follows the finger.
  const glm::vec3 pale = glm::mix(rgb, glm::vec3(1.f), 0.45f);
  return host::Gradient({{0.f, pale}, {0.35f, rgb}, {1.f, rgb}}, {{0.f, 0.35f}, {0.3f, 1.f}, {1.f, 1.f}});
}

host::Mesh StrokeLine::BuildMesh(const glm::vec3& cameraPosition) const {
  host::Mesh mesh;
  host::LineStyle style;
  style.width = WidthCurve();
  style.color = ColorGradient();
  host::BuildLineMesh(_drawn, style, cameraPosition, mesh);
  return mesh;
}

void StrokeLine::Register(host::ComponentRegistry& registry) {
  registry.Register<StrokeLine>("StrokeLine")
      .Field("startWidth", &StrokeLine::startWidth)
      .Field("width", &StrokeLine::width)
      .Field("endWidth", &StrokeLine::endWidth)
      .Field("towardsCamera", &StrokeLine::towardsCamera)
      .Field("smoothing", &StrokeLine::smoothing);
}

}  // namespace drawfight
