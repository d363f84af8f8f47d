#pragma once
// Collider components: the shapes of the body of the nearest rigid body on
// their object or above it (host/rigidbody.h), or, with none, of a static
// body of their own that follows their object when it is moved.
//
//   {"type": "BoxCollider", "center": [0, 0, 0], "size": [1, 1, 1]}
//   {"type": "SphereCollider", "center": [0, 0, 0], "radius": 0.5}
//   {"type": "CapsuleCollider", "center": [0, 1, 0], "radius": 0.5, "height": 2,
//    "direction": 1}                                  // 0 x, 1 y, 2 z
//   {"type": "MeshCollider", "convex": true, "points": [[x, y, z], ...],
//    "indices": [0, 1, 2, ...]}
// Every kind also takes "isTrigger" (reports contacts and never pushes) and
// "material", the resource path of a physics material:
//   {"dynamicFriction": 0.6, "bounciness": 0, "frictionCombine": "Average",
//    "bounceCombine": "Average"}          // combine: Average|Minimum|Multiply|Maximum
// Sizes are scaled by the object's scale relative to its rigid body.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component_registry.h"
#include "platform/physics.h"
#include "engine/core/scene.h"

namespace host {

class Rigidbody;

class Collider : public Component {
 public:
  bool isTrigger = false;
  glm::vec3 center{0.f};  ///< in the object's own frame, unscaled units
  std::string material;   ///< physics material resource path, "" = default surface

  /// The shape in the object's own frame (centre, size and rotation before
  /// the object's scale is applied).
  virtual ColliderDef Shape() const = 0;
  /// The rigid body this collider belongs to, or null for a static collider.
  Rigidbody* AttachedRigidbody() const;
  /// The collider in the world once its body exists.
  ColliderId Id() const { return id_; }
  /// The point of this collider nearest to `point` (world), or `point` when
  /// the collider is not in the world.
  glm::vec3 ClosestPoint(const glm::vec3& point) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsScene;
  ColliderId id_;
  BodyId staticBody_;  ///< the body of a collider without a rigid body
  glm::vec3 syncedPosition_{0.f};
  glm::quat syncedRotation_{1.f, 0.f, 0.f, 0.f};
};

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.f};  ///< full size before the object's scale
  ColliderDef Shape() const override;

  /// The world-space box as centre and half extents along the object's axes
  /// (scale applied); it turns with the object.
  glm::vec3 WorldCenter() const;
  glm::vec3 WorldHalfExtents() const;
  /// Whether a world point lies inside the box.
  bool Contains(const glm::vec3& world) const;
  /// The highest y of the box's top face straight above or below (x, z), or
  /// false when the vertical line misses the box (level boxes, turned about
  /// the vertical axis at most).
  bool TopAt(float x, float z, float& top) const;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  ColliderDef Shape() const override;
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;  ///< caps included
  int direction = 1;    ///< 0 x, 1 y, 2 z
  /// Changes the height now (the fighter lies down as a 0.2 high capsule).
  void SetHeight(float height);
  ColliderDef Shape() const override;
};

class MeshCollider : public Collider {
 public:
  bool convex = true;
  std::vector<glm::vec3> points;
  std::vector<int> indices;  ///< triangles (non-convex meshes), 3 per triangle
  /// Replaces the mesh now (a mesh rebuilt at run time); the collider in the
  /// world is made again from it.
  void SetMesh(std::vector<glm::vec3> newPoints, std::vector<int> newIndices);
  ColliderDef Shape() const override;
};

/// Reads a physics material resource (see the header comment); a missing or
/// malformed one logs and gives the default surface. Cached per context.
PhysicsMaterial LoadPhysicsMaterial(const std::string& path);

}  // namespace host
