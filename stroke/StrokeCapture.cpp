/*
 * Collects the pointer points of one press into a raw list and an evenly spaced copy, then turns
 * the copy into offsets from its first point. Hold finds the point on the plane and HoldPoint
 * lifts, stores and resamples it, while Release only reads the resampled list. Press has to come
 * before each new stroke, because holding appends to the lists and carries the resampling progress
 * from frame to frame. The instance methods forward to the static ones with the object's own
 * lists.
 */
#include "stroke/StrokeCapture.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "platform/format.h"
#include "platform/log.h"
#include "stroke/LineUtil.h"
#include "stroke/PlaneCast.h"

namespace drawfight {
namespace {

bool IsFinite(const glm::vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

}  // namespace

StrokeCapture::StrokeCapture() {
  _worldInputs.reserve(1024);
  _worldResampleInputs.reserve(1024);
}

void StrokeCapture::Press(StrokeBuffers stroke) {
  stroke.worldInputs.clear();
  stroke.worldResampleInputs.clear();
  stroke.inputLength = 0.f;
  // The progress describes the raw list just cleared, so the two must be reset together.
  stroke.resampleProgress = LineUtil::ResampleProgress{};
}

bool StrokeCapture::Hold(StrokeBuffers stroke, const glm::vec3& rayOrigin, const glm::vec3& rayDirection,
                         const std::vector<GroundRay>& grounds) {
  const std::optional<glm::vec3> p =
      PlaneCast::Intersect(rayOrigin, rayDirection, glm::vec3(0.f), glm::vec3(0.f, 0.f, 1.f));
  if (!p) {
    host::Log::Error("[StrokeCapture.Hold] the pointer ray gives no finite point on the fighting plane; frame skipped");
    return false;
  }
  return HoldPoint(stroke, *p, grounds);
}

bool StrokeCapture::HoldPoint(StrokeBuffers stroke, const glm::vec3& planePoint,
                              const std::vector<GroundRay>& grounds) {
  // A stored NaN would make inputLength NaN, and the wrap test is false for NaN, so the length
  // would stay broken until the next press.
  if (!IsFinite(planePoint)) {
    host::Log::Error("[StrokeCapture.Hold] stroke point is not finite; frame skipped");
    return false;
  }
  std::vector<glm::vec3>& raw = stroke.worldInputs;
  if (raw.size() >= kMaxPoints) return false;  // said once, by the point that filled it
  const glm::vec3 p = LiftAboveGrounds(planePoint, grounds);
  // Checked again after lifting: a ground height of +infinity passes the comparison in
  // LiftAboveGrounds, whereas NaN fails it and leaves the point alone.
  if (!IsFinite(p)) {
    host::Log::Error("[StrokeCapture.Hold] a ground gave a non-finite height; frame skipped");
    return false;
  }
  if (!raw.empty()) {
    stroke.inputLength += glm::length(p - raw.back());
    // The excess is dropped, not carried over: 0.2 plus a step of 0.1 gives 0.3, which restarts at
    // 0 and not at 0.05.
    if (stroke.inputLength > kInputLengthWrap) stroke.inputLength = 0.f;
  }
  raw.push_back(p);
  if (raw.size() == kMaxPoints) {
    host::Log::Warning(host::Format(
        "[StrokeCapture.Hold] stroke reached {0} points; later points are ignored until the finger lifts",
        kMaxPoints));
  }
  const std::size_t resampledBefore = stroke.worldResampleInputs.size();
  LineUtil::ResampleAppend(raw, kResampleDistance, stroke.resampleProgress, stroke.worldResampleInputs, kMaxPoints);
  // Comparing the sizes before and after limits the warning to the frame that reaches the cap.
  if (stroke.worldResampleInputs.size() >= kMaxPoints && resampledBefore < kMaxPoints) {
    host::Log::Warning(host::Format("[StrokeCapture.Hold] resampled stroke cut at {0} points ({1} world units)",
                                    kMaxPoints, static_cast<float>(kMaxPoints - 1) * kResampleDistance));
  }
  return true;
}

void StrokeCapture::Release(const std::vector<glm::vec3>& worldResampleInputs, float direction,
                            std::vector<glm::vec3>& skillInputs, std::vector<glm::vec3>& skillSearchInputs) {
  // Cleared before the early return, so a tap cannot leave the previous stroke's points in the
  // caller's lists.
  skillInputs.clear();
  skillSearchInputs.clear();
  // A tap or a one-frame press has no resampled point: there is no first
  // point to measure from, and the stroke stays empty.
  if (worldResampleInputs.empty()) return;
  const glm::vec3 q0 = worldResampleInputs.front();
  skillInputs.reserve(worldResampleInputs.size());
  skillSearchInputs.reserve(worldResampleInputs.size());
  for (const glm::vec3& q : worldResampleInputs) {
    const float dx = q.x - q0.x;
    const float dy = q.y - q0.y;
    skillInputs.emplace_back(dx, dy, 0.f);
    // With direction −1, a move from (2, 1) to (1.5, 1.2) gives −0.5 in skillInputs but +0.5 here:
    // forward is positive for either facing.
    skillSearchInputs.emplace_back(dx * direction, dy, 0.f);
  }
}

void StrokeCapture::Press() { Press(Buffers()); }

bool StrokeCapture::Hold(const glm::vec3& rayOrigin, const glm::vec3& rayDirection,
                         const std::vector<GroundRay>& grounds) {
  return Hold(Buffers(), rayOrigin, rayDirection, grounds);
}

bool StrokeCapture::HoldPoint(const glm::vec3& planePoint, const std::vector<GroundRay>& grounds) {
  return HoldPoint(Buffers(), planePoint, grounds);
}

void StrokeCapture::Release(float direction, std::vector<glm::vec3>& skillInputs,
                            std::vector<glm::vec3>& skillSearchInputs) const {
  Release(_worldResampleInputs, direction, skillInputs, skillSearchInputs);
}

glm::vec3 StrokeCapture::LiftAboveGrounds(glm::vec3 p, const std::vector<GroundRay>& grounds) {
  for (const GroundRay& ground : grounds) {
    // Calling an empty std::function would throw.
    if (!ground) continue;
    const std::optional<float> hitY = ground(glm::vec3(p.x, p.y + kGroundRayHeight, p.z));
    if (hitY && *hitY >= p.y) p.y = *hitY + kGroundClearance;
  }
  return p;
}

}  // namespace drawfight
