#pragma once
// "Rigidbody": puts its object into the physics world as a body made of the
// colliders on the object and on its descendants that have no rigid body of
// their own (host/collider.h).
//
//   {"type": "Rigidbody", "mass": 3.5, "drag": 0, "angularDrag": 0.05,
//    "useGravity": true, "isKinematic": false, "maxAngularVelocity": 7,
//    "constraints": 0, "solverIterations": 0, "collisionDetectionMode": 0}
//
// The body's pose and the object's world pose are kept equal: after every
// physics step a moving body writes its pose onto its object; before every
// step an object that something else has moved (code, an animation, a
// parent without a body) takes its body along with it — a kinematic body
// moves there with the speed that takes (a jump of more than 0.5 units or
// a turn of more than 0.5 radians is a placement, without speed, and carries
// the bodies below it along), a dynamic one is placed there. A dynamic body
// whose ancestor body is kinematic and moved with speed is not carried
// along: its joints pull it (a puppet's limbs follow its placed hips
// physically). The object's layer is the body's layer; a changed layer
// takes effect at the next step.
//
// The body is made at the first physics step after the component became
// active (or at the first call that needs it) and removed when the component
// is disabled or its object deactivated or destroyed.
#include <cfloat>
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component_registry.h"
#include "platform/physics.h"
#include "engine/core/scene.h"

namespace host {

/// How a body's motion is tested against others (the engine's modes; every
/// mode other than Discrete sweeps the body's motion each step).
enum class CollisionDetectionMode : std::uint8_t {
  Discrete = 0,
  Continuous = 1,
  ContinuousDynamic = 2,
  ContinuousSpeculative = 3,
};

class Rigidbody : public Component {
 public:
  // ---- template fields (their values when the body is made) ----
  float mass = 1.0f;                ///< kg
  float drag = 0.0f;                ///< linear damping rate, 1/s
  float angularDrag = 0.05f;        ///< angular damping rate, 1/s
  bool useGravity = true;
  bool isKinematic = false;
  float maxAngularVelocity = 7.0f;  ///< rad/s; FLT_MAX: no limit
  /// FreezeFlags of host/physics.h (position x/y/z = 1/2/4, rotation 8/16/32).
  int constraints = FreezeNone;
  /// Solver iterations of the joints on this body; 0: the world's count.
  int solverIterations = 0;
  CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

  // ---- run time (each setter also updates the field above) ----
  /// The body in the world; made now if it does not exist yet. Null while
  /// the component is not active and enabled, or without a physics world.
  BodyId Body();
  /// The body if it exists, without making it.
  BodyId ExistingBody() const { return body_; }

  glm::vec3 Velocity() const;          ///< units/s
  void SetVelocity(const glm::vec3& velocity);
  glm::vec3 AngularVelocity() const;   ///< rad/s, world axes
  void SetAngularVelocity(const glm::vec3& angularVelocity);
  /// Kinematic move: places the object at `world` now and the body there at
  /// the next physics step (bodies it touches are pushed).
  void MovePosition(const glm::vec3& world) { Object().SetPosition(world); }
  /// Force (N) through the centre of mass during the next step.
  void AddForce(const glm::vec3& force);
  /// Impulse (N·s) through the centre of mass, now.
  void AddImpulse(const glm::vec3& impulse);
  /// Centre of mass, world units.
  glm::vec3 WorldCenterOfMass() const;

  void SetMass(float kg);
  void SetKinematic(bool kinematic);
  void SetUseGravity(bool on);
  void SetDrag(float rate);
  void SetAngularDrag(float rate);
  void SetMaxAngularVelocity(float radiansPerSecond);
  void SetConstraints(int freezeFlags);
  void SetSolverIterations(int iterations);
  void SetCollisionDetectionMode(CollisionDetectionMode mode);

  /// Rebuilds the body's shape at the next step (a collider was added,
  /// removed or resized below it).
  void MarkShapeDirty() { shapeDirty_ = true; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Register(ComponentRegistry& registry);

 private:
  friend class PhysicsScene;
  BodyDef Definition() const;
  PhysicsWorld* World() const;

  BodyId body_;
  bool shapeDirty_ = false;
  /// The world pose last exchanged with the body: an object found elsewhere
  /// before a step was moved by something other than physics.
  glm::vec3 syncedPosition_{0.f};
  glm::quat syncedRotation_{1.f, 0.f, 0.f, 0.f};
  /// The local pose at that moment: unchanged while only an ancestor moved.
  glm::vec3 syncedLocalPosition_{0.f};
  glm::quat syncedLocalRotation_{1.f, 0.f, 0.f, 0.f};
  bool teleported_ = false;  ///< placed without speed in the current sync
  int depth_ = 0;  ///< hierarchy depth, so parents are written before children
};

}  // namespace host
