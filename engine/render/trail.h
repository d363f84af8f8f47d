#pragma once
// A trail: the recent path of a moving point that fades with age (the streak
// behind a fast fist or foot). Time is passed in by the caller, so a trail
// runs on scaled game time or on the fixed headless clock alike.
#include <deque>
#include <vector>

#include "engine/render/line_geometry.h"

namespace host {

struct TrailSettings {
  float lifetime = 0.3f;           ///< seconds a point stays
  float minVertexDistance = 0.05f; ///< world units moved before a new point is added
  /// Parameter 0 is the head (newest), 1 the oldest end; fade by lowering alpha towards 1.
  LineStyle style{Curve::Linear(0.2f, 0.0f), Gradient::Between({1, 1, 1, 1}, {1, 1, 1, 0})};
};

class Trail {
 public:
  explicit Trail(TrailSettings settings = {}) : settings_(std::move(settings)) {}

  /// Records the head position at `time` (seconds) and drops points older than
  /// the lifetime. A new point is kept only when the head has moved at least
  /// `minVertexDistance` from the last kept point; otherwise the head point moves.
  void Update(glm::vec3 position, double time);
  /// Drops points older than the lifetime at `time` without adding one (the
  /// owner stopped moving or was hidden).
  void Expire(double time);
  /// Camera-facing strip of the live points, newest first; empty below two points.
  void BuildMesh(double time, glm::vec3 cameraPosition, Mesh& out) const;
  void Clear() { points_.clear(); }
  std::size_t PointCount() const { return points_.size(); }
  const TrailSettings& Settings() const { return settings_; }
  /// Changes lifetime, spacing and look; the recorded points stay.
  void SetSettings(TrailSettings settings) { settings_ = std::move(settings); }

 private:
  struct Point {
    glm::vec3 position;
    double time;
  };
  TrailSettings settings_;
  std::deque<Point> points_;  ///< oldest first
  bool headIsTemporary_ = false;
  mutable std::vector<glm::vec3> scratchPoints_;
  mutable std::vector<float> scratchParams_;
};

}  // namespace host
