#pragma once
// "LineRenderer" and "TrailRenderer": camera-facing strips (the drawn stroke,
// the streak behind a fast limb), built by host/line_geometry.h and host/trail.h.
//
//   {"type": "LineRenderer", "positions": [[0,0,0],[1,1,0]], "useWorldSpace": true,
//    "startWidth": 0.1, "endWidth": 0.1, "startColor": [1,1,1,1], "endColor": [1,1,1,1],
//    "material": "Players/Player_LineRenderer"}
//   {"type": "TrailRenderer", "time": 0.3, "minVertexDistance": 0.05, "emitting": true,
//    "startWidth": 0.2, "endWidth": 0, "startColor": [1,1,1,1], "endColor": [1,1,1,0],
//    "material": ""}
//
// Without a material both draw unlit, blended, double-sided and unfogged. Widths
// in world units; colours multiply the material's. A trail records its
// object's world position once per frame (LateUpdate, scaled game time).
#include <memory>
#include <string>
#include <vector>

#include "engine/render/line_geometry.h"
#include "engine/core/scene.h"
#include "engine/render/scene_material.h"
#include "engine/render/trail.h"

namespace host {

/// The material strips use when none is named.
std::shared_ptr<SceneMaterial> DefaultStripMaterial();

class LineRenderer : public Component {
 public:
  std::vector<glm::vec3> positions;
  bool useWorldSpace = true;  ///< false: positions are in the object's local space
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f};
  std::string material;

  void Awake() override;
  void SetPositions(std::vector<glm::vec3> points) { positions = std::move(points); }
  std::size_t PositionCount() const { return positions.size(); }
  /// The points in world space.
  std::vector<glm::vec3> WorldPositions() const;
  LineStyle Style() const;
  const std::shared_ptr<SceneMaterial>& SharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<SceneMaterial> shared) { material_ = std::move(shared); }

 private:
  std::shared_ptr<SceneMaterial> material_;
};

class TrailRenderer : public Component {
 public:
  float time = 0.3f;               ///< seconds a point stays
  float minVertexDistance = 0.05f; ///< world units
  bool emitting = true;            ///< false: no new points, the old ones expire
  float startWidth = 0.2f;         ///< at the head (newest point)
  float endWidth = 0.0f;
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  std::string material;

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;
  /// Forgets every point (after a teleport).
  void Clear();
  const Trail& Points() const { return *trail_; }
  /// Scaled game time of the last recorded frame, seconds.
  double Now() const { return now_; }
  const std::shared_ptr<SceneMaterial>& SharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<SceneMaterial> shared) { material_ = std::move(shared); }

 private:
  std::unique_ptr<Trail> trail_;
  std::shared_ptr<SceneMaterial> material_;
  double now_ = 0.0;
};

}  // namespace host
