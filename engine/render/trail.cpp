/*
 * Keeps a time-ordered queue of positions and turns it into a line mesh whose parameter is age
 * over lifetime. Update expires old points, removes a provisional head and appends the new one, so
 * spacing is measured from the last kept point and slow steps still add up.
 */
#include "engine/render/trail.h"

#include <glm/geometric.hpp>

namespace host {

void Trail::Update(glm::vec3 position, double time) {
  Expire(time);
  if (headIsTemporary_ && !points_.empty()) {
    points_.pop_back();
    headIsTemporary_ = false;
  }
  const bool farEnough =
      points_.empty() || glm::distance(points_.back().position, position) >= settings_.minVertexDistance;
  points_.push_back({position, time});
  // A head that has not moved far enough follows the owner without leaving a point behind.
  headIsTemporary_ = !farEnough;
}

void Trail::Expire(double time) {
  while (!points_.empty() && time - points_.front().time > settings_.lifetime) {
    points_.pop_front();
    if (points_.empty()) headIsTemporary_ = false;
  }
}

void Trail::BuildMesh(double time, glm::vec3 cameraPosition, Mesh& out) const {
  scratchPoints_.clear();
  scratchParams_.clear();
  // A lifetime of zero or less would break the division below, so one second stands in.
  const double lifetime = settings_.lifetime > 0.0f ? settings_.lifetime : 1.0;
  for (auto it = points_.rbegin(); it != points_.rend(); ++it) {
    const double age = time - it->time;
    // Time may have moved on since the last Expire, and this const method cannot drop points
    // itself.
    if (age > lifetime) continue;
    scratchPoints_.push_back(it->position);
    scratchParams_.push_back(static_cast<float>(age < 0.0 ? 0.0 : age / lifetime));
  }
  BuildLineMesh(scratchPoints_, scratchParams_, settings_.style, cameraPosition, out);
}

}  // namespace host
