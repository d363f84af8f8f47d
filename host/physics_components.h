#pragma once
// Rigid bodies and box colliders as scene components, on the context's
// physics world (host/physics.h).
//
//   {"type": "Rigidbody", "mass": 1200, "isKinematic": true, "useGravity": false}
//   {"type": "BoxCollider", "center": [0, 0.85, 0], "size": [1.9, 1.3, 4.2], "isTrigger": false}
//
// A "Rigidbody" makes one body from the box colliders on its object and on
// its active descendants (those without a rigid body of their own) when it is
// enabled, and removes it when disabled. A "BoxCollider" with no rigid body
// above it is a static body of its own. Boxes are placed in the body's frame
// and scaled by their object's scale. The body's layer is its object's.
// Without a physics world (tests, tools) the components only hold their data.
// Dynamic bodies write their pose back to their object after every Update;
// kinematic ones follow MovePosition.
#include <glm/vec3.hpp>

#include "host/component_registry.h"
#include "host/physics.h"
#include "host/scene.h"

namespace host {

class BoxCollider : public Component {
 public:
  glm::vec3 center{0.0f};  ///< in the object's frame, world units before scale
  glm::vec3 size{1.0f};    ///< full size before the object's scale
  bool isTrigger = false;

  void OnEnable() override;
  void OnDisable() override;

  /// The world-space box as centre, half extents along the object's axes and
  /// its rotation (scale applied).
  glm::vec3 WorldCenter() const;
  glm::vec3 WorldHalfExtents() const;
  /// Whether a world point lies inside the box.
  bool Contains(const glm::vec3& world) const;
  /// The highest y of the box's top face straight above or below (x, z), or
  /// nothing when the vertical line misses the box.
  bool TopAt(float x, float z, float& top) const;

 private:
  BodyId static_;
};

class Rigidbody : public Component {
 public:
  float mass = 1.0f;  ///< kg
  bool isKinematic = false;
  bool useGravity = true;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  /// Kinematic move: places the object at `world` now and the body at the
  /// next physics step (bodies it touches are pushed).
  void MovePosition(const glm::vec3& world);
  BodyId Body() const { return body_; }

 private:
  BodyId body_;
};

/// Registers "Rigidbody" and "BoxCollider".
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace host
