#pragma once
// Contact events delivered to the objects they concern.
//
// "RigidbodyEvent" forwards the contacts of the object it sits on: of the
// colliders on it and of the rigid body on it (whose colliders may sit on
// children). Each handler is empty or one callable; empty ones are skipped.
// On an enter, the specific handler runs first, then
// onTriggerOrCollisionEnter with the other collider. The component records
// nothing itself.
//
// "JointEvent" raises onJointBreak with the break force (N) when the joint on
// its object breaks.
//
// Events come at the end of each physics step, on the game thread. A handler
// may destroy or disable objects; the other side of an event whose object
// is gone by then is skipped.
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"

namespace host {

class Collider;
class Rigidbody;

/// One solid contact as seen from one side.
struct Collision {
  Ref<Collider> collider;        ///< the other collider
  Ref<Rigidbody> rigidbody;      ///< the other collider's rigid body (null when static)
  Ref<SceneObject> gameObject;   ///< the other collider's object
  Ref<Collider> thisCollider;    ///< this side's collider
  int layer = 0;                 ///< the other body's layer
  glm::vec3 relativeVelocity{0.f};     ///< this side's minus the other's, units/s
  std::vector<ContactPoint> contacts;  ///< normals point towards this side; empty on exit
};

class RigidbodyEvent : public Component {
 public:
  std::function<void(Collider& other)> onTriggerEnter;
  std::function<void(Collider& other)> onTriggerStay;
  std::function<void(Collider& other)> onTriggerExit;
  std::function<void(const Collision& collision)> onCollisionEnter;
  std::function<void(const Collision& collision)> onCollisionStay;
  std::function<void(const Collision& collision)> onCollisionExit;
  std::function<void(Collider& other)> onTriggerOrCollisionEnter;

  /// Raises the handlers of one event (PhysicsScene calls it).
  void Raise(ContactKind kind, const Collision& collision);
};

class JointEvent : public Component {
 public:
  std::function<void(float breakForce)> onJointBreak;
};

}  // namespace host
