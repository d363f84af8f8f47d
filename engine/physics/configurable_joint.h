#pragma once
// "ConfigurableJoint": joins its object's rigid body to `connectedBody` (none:
// the world) with per-axis linear and angular motions, limits, projection,
// break force and the spherical-interpolation ("slerp") rotation drive.
//
//   {"type": "ConfigurableJoint", "connectedBody": "Hips/Spine",
//    "anchor": [0, 0, 0], "axis": [1, 0, 0], "secondaryAxis": [0, 1, 0],
//    "xMotion": 0, "yMotion": 0, "zMotion": 0,              // 0 locked, 1 limited, 2 free
//    "angularXMotion": 1, "angularYMotion": 1, "angularZMotion": 1,
//    "lowAngularXLimit": -20, "highAngularXLimit": 70, "angularYLimit": 30,
//    "angularZLimit": 30, "projectionMode": 1, "projectionDistance": 0.1,
//    "breakForce": 3.4e38, "breakTorque": 3.4e38, "rotationDriveMode": 1,
//    "slerpDrive": {"positionSpring": 0, "positionDamper": 0, "maximumForce": 3.4e38},
//    "targetRotation": [0, 0, 0, 1], "enableCollision": false}
//
// Anchor and axes are in the object's own frame; limits in degrees; the
// connected anchor is placed where the anchor is when the joint is made.
// The joint is made once both bodies exist (at the first step after the
// component became active) and removed when it is disabled or destroyed.
// Its motions are measured from the pose the two bodies are in then; a body
// remade with a new shape (a collider added or resized below it) remakes its
// joints from the pose of that moment.
// A joint that broke is not made again.
#include <cfloat>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component_registry.h"
#include "platform/physics.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"

namespace host {

class Rigidbody;

/// The joint's rotation drive record, as templates spell it.
struct SlerpDrive {
  float positionSpring = 0.0f;   ///< N·m per radian
  float positionDamper = 0.0f;   ///< N·m per rad/s
  float maximumForce = FLT_MAX;  ///< N·m; FLT_MAX: no limit
  static void Describe(FieldList<SlerpDrive>& fields);
};

enum class JointProjectionMode : std::uint8_t { None = 0, PositionAndRotation = 1 };
enum class RotationDriveMode : std::uint8_t { XYAndZ = 0, Slerp = 1 };

class ConfigurableJoint : public Component {
 public:
  // ---- template fields ----
  Ref<Rigidbody> connectedBody;
  glm::vec3 anchor{0.f};
  glm::vec3 axis{1.f, 0.f, 0.f};
  glm::vec3 secondaryAxis{0.f, 1.f, 0.f};
  JointMotion xMotion = JointMotion::Locked, yMotion = JointMotion::Locked,
              zMotion = JointMotion::Locked;
  JointMotion angularXMotion = JointMotion::Free, angularYMotion = JointMotion::Free,
              angularZMotion = JointMotion::Free;
  float linearLimit = 0.f;
  float lowAngularXLimit = -45.f, highAngularXLimit = 45.f;
  float angularYLimit = 45.f, angularZLimit = 45.f;
  JointProjectionMode projectionMode = JointProjectionMode::None;
  float projectionDistance = 0.1f;
  float breakForce = FLT_MAX, breakTorque = FLT_MAX;
  /// Only the slerp mode drives; XYAndZ leaves the joint undriven.
  RotationDriveMode rotationDriveMode = RotationDriveMode::XYAndZ;
  SlerpDrive slerpDrive;
  glm::quat targetRotation{1.f, 0.f, 0.f, 0.f};  ///< joint space (see JointDef)
  glm::vec3 targetAngularVelocity{0.f};          ///< rad/s, joint space
  bool enableCollision = false;

  // ---- run time: each setter updates the field and the joint in the world ----
  void SetSlerpDrive(const SlerpDrive& drive);
  void SetTargetRotation(const glm::quat& target);
  void SetTargetAngularVelocity(const glm::vec3& target);
  void SetAngularMotions(JointMotion x, JointMotion y, JointMotion z);
  void SetProjectionMode(JointProjectionMode mode);
  void SetRotationDriveMode(RotationDriveMode mode);
  void SetBreakForce(float force, float torque);
  /// The joint in the world, or null before it is made and after it broke.
  JointId Id() const { return id_; }
  /// True once the joint broke (it is not made again).
  bool Broken() const { return broken_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Register(ComponentRegistry& registry);

 private:
  friend class PhysicsScene;
  JointDef Definition(BodyId body, BodyId connected) const;
  JointDrive Drive() const;
  PhysicsWorld* World() const;
  JointId id_;
  bool broken_ = false;
};

}  // namespace host
