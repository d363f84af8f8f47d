// Group framing: where a camera of a given orientation must stand so that a
// set of spheres fills a window of its view.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/camera/virtual_camera.h"

namespace host {
namespace {

// The camera's axes in world space.
struct ViewAxes {
  glm::vec3 right, up, forward;
};

ViewAxes AxesOf(const glm::quat& rotation) {
  return {rotation * glm::vec3(1, 0, 0), rotation * glm::vec3(0, 1, 0), rotation * glm::vec3(0, 0, -1)};
}

// One extent (x or y) of the fit: for a camera at depth cd along the view, the
// sideways offsets it may take are [high + slope1·cd, low + slope0·cd].
struct ExtentFit {
  float low = FLT_MAX;    // min over spheres of (s - slope0·d - r·√(1 + slope0²))
  float high = -FLT_MAX;  // max over spheres of (s - slope1·d + r·√(1 + slope1²))
  float slope0 = -1, slope1 = 1;

  void Add(float sideways, float depth, float radius) {
    low = std::min(low, sideways - slope0 * depth - radius * std::sqrt(1 + slope0 * slope0));
    high = std::max(high, sideways - slope1 * depth + radius * std::sqrt(1 + slope1 * slope1));
  }
  // The farthest-forward depth from which the extent just fits.
  float TightDepth() const { return (low - high) / (slope1 - slope0); }
  // The sideways offset centring the spheres in the room left at depth cd.
  float CentredOffset(float cd) const { return 0.5f * ((high + slope1 * cd) + (low + slope0 * cd)); }
};

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

ViewWindow FullViewWindow(float fieldOfView, float aspect) {
  const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
  return {-t * aspect, -t, t * aspect, t};
}

ViewWindow FramingWindow(const GroupFraming& framing, float fieldOfView, float aspect) {
  const ViewWindow full = FullViewWindow(fieldOfView, aspect);
  const float size = std::clamp(framing.groupFramingSize, 0.01f, 1.0f);
  auto slope = [](float u, float half) { return half * (2 * u - 1); };
  const float u0 = Clamp01(framing.screenX - size / 2), u1 = Clamp01(framing.screenX + size / 2);
  const float v0 = Clamp01(framing.screenY - size / 2), v1 = Clamp01(framing.screenY + size / 2);
  return {slope(u0, full.x1), slope(v0, full.y1), slope(u1, full.x1), slope(v1, full.y1)};
}

glm::vec3 FrameSpheres(const std::vector<FramedSphere>& spheres, const glm::quat& rotation,
                       const ViewWindow& window, int mode) {
  const ViewAxes axes = AxesOf(rotation);
  ExtentFit fitX{FLT_MAX, -FLT_MAX, window.x0, window.x1};
  ExtentFit fitY{FLT_MAX, -FLT_MAX, window.y0, window.y1};
  for (const FramedSphere& s : spheres) {
    const float d = glm::dot(s.center, axes.forward);
    fitX.Add(glm::dot(s.center, axes.right), d, s.radius);
    fitY.Add(glm::dot(s.center, axes.up), d, s.radius);
  }
  float depth = 0;
  switch (mode) {
    case GroupFraming::Horizontal: depth = fitX.TightDepth(); break;
    case GroupFraming::Vertical: depth = fitY.TightDepth(); break;
    default: depth = std::min(fitX.TightDepth(), fitY.TightDepth()); break;
  }
  return axes.right * fitX.CentredOffset(depth) + axes.up * fitY.CentredOffset(depth) + axes.forward * depth;
}

}  // namespace host
