#pragma once
// The scene's side of the physics world: the rigid bodies, colliders and
// joints of the scene's objects (host/rigidbody.h, host/collider.h,
// host/configurable_joint.h) kept in step with their objects, and the
// world's contact and joint-break events delivered to the objects'
// RigidbodyEvent and JointEvent components (host/rigidbody_event.h).
//
// The game steps explicitly with Step(seconds) ("Manual"); with automatic
// simulation switched on (PhysicsWorld::SetAutoSimulation, "Auto") the frame
// loop's after-fixed-step hook steps once per fixed pass instead.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/context.h"
#include "platform/physics.h"
#include "engine/core/ref.h"

namespace host {

class Collider;
class ConfigurableJoint;
class Rigidbody;

class PhysicsScene {
 public:
  PhysicsScene();
  ~PhysicsScene();
  /// The context's physics scene; its world is context.physics (made here
  /// when the context has none).
  static PhysicsScene& Of(HostContext& context);
  static PhysicsScene& Current() { return Of(HostContext::Current()); }

  PhysicsWorld& World();
  /// One explicit step: bodies, joints, moved objects and layers brought up
  /// to date, the world stepped by `seconds`, the poses written back onto the
  /// objects, then the step's events delivered.
  void Step(float seconds);
  /// Brings the world up to date with the scene without stepping.
  void Sync();

  /// The component behind a body or collider of the world, or null.
  Rigidbody* RigidbodyOf(BodyId body) const;
  Collider* ColliderOf(ColliderId collider) const;

  // Registration, used by the components.
  void Add(Rigidbody& body);
  void Add(Collider& collider);
  void Add(ConfigurableJoint& joint);
  void RemoveBody(Rigidbody& body);
  void RemoveCollider(Collider& collider);
  void RemoveJoint(ConfigurableJoint& joint);
  /// Makes (or remakes) the body of `body` now.
  void BuildBody(Rigidbody& body);

 private:
  void EnsureWorld();
  void BuildStatic(Collider& collider);
  void BuildJoint(ConfigurableJoint& joint);
  void PushMovedObjects();
  void WriteBackPoses();
  void Deliver(const ContactEvent& event);
  void DeliverBreak(const JointBreakEvent& event);
  std::vector<ColliderDef> CollectShapes(Rigidbody& body, std::vector<Collider*>& owners);

  HostContext* context_ = nullptr;
  std::vector<Ref<Rigidbody>> bodies_;
  std::vector<Ref<Collider>> colliders_;
  std::vector<Ref<ConfigurableJoint>> joints_;
  std::unordered_map<std::uint64_t, Ref<Rigidbody>> bodyByKey_;
  std::unordered_map<std::uint64_t, Ref<Collider>> staticByKey_;
  std::unordered_map<std::uint64_t, Ref<Collider>> colliderById_;  ///< ColliderId.index<<32|generation
  std::unordered_map<std::uint64_t, Ref<ConfigurableJoint>> jointByKey_;
  std::uint64_t nextKey_ = 1;
  bool bodiesDirty_ = true;
};

/// Registers "Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider",
/// "MeshCollider", "ConfigurableJoint", "RigidbodyEvent" and "JointEvent".
void RegisterPhysicsComponents(ComponentRegistry& registry);

/// Makes the context's physics world (if it has none), registers the physics
/// components and hooks automatic stepping into the frame loop's fixed passes.
void InstallPhysics(HostContext& context, const PhysicsWorldDef& def = {});

}  // namespace host
