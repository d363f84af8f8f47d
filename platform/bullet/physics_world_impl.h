#pragma once
// The physics world's state on the engine, shared by the files that each
// implement one part of `PhysicsWorld`: physics_world.cpp (stepping, layers),
// physics_bodies.cpp, physics_shapes.cpp, physics_joints.cpp,
// physics_contacts.cpp, physics_queries.cpp. Nothing outside this folder
// includes it.
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/bullet/configurable_constraint.h"
#include "platform/bullet/direct_joint_solver.h"
#include "platform/bullet/exact_rotation_world.h"
#include "platform/physics.h"
#include "platform/slot_pool.h"

namespace host {

struct ColliderData {
  std::uint32_t body = 0;  ///< body slot index
  ColliderDef def;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
  std::unique_ptr<PhysicsMaterial> material;  ///< stable address for the shape's user pointer
};

struct BodyData {
  BodyDef def;
  std::unique_ptr<btDefaultMotionState> motion;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btEmptyShape> empty;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderId> colliders;
  std::vector<JointId> joints;
  btVector3 com{0, 0, 0};  ///< centre of mass in the body's own frame
  bool inWorld = false;
  bool trigger = false;
  bool triggerDecided = false;
};

struct JointData {
  JointDef def;
  std::unique_ptr<bullet::ConfigurableConstraint> constraint;
  std::unique_ptr<btJointFeedback> feedback;  ///< the constraint keeps its address
  bool inWorld = false;
};

/// Two bodies in contact, from the step they met until the step they parted.
struct PairState {
  BodyId a, b;
  ColliderId colliderA, colliderB;
  std::uint64_t userA = 0, userB = 0;
  int layerA = 0, layerB = 0;
  bool trigger = false;
  std::uint64_t seenStep = 0;
};

struct PhysicsWorld::Impl {
  PhysicsWorldDef def;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  bullet::DirectJointSolver solver;
  bullet::ExactRotationWorld world{&dispatcher, &broadphase, &solver, &configuration};
  btRigidBody* fixedBody = nullptr;
  std::unique_ptr<btRigidBody> fixedBodyStorage;

  SlotPool<BodyData> bodies;
  SlotPool<ColliderData> colliders;
  SlotPool<JointData> joints;
  std::uint32_t layerRows[kPhysicsLayerCount];

  bool autoSimulation = false;
  float autoAccumulator = 0.f;
  std::uint64_t stepCount = 0;
  bool delivering = false;
  std::vector<std::function<void()>> deferred;
  std::map<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t>, PairState> pairs;
  std::vector<ContactEvent> contacts;
  /// The last step's point lists, emptied, for the next step's events: a
  /// step of standing contacts allocates nothing.
  std::vector<std::vector<ContactPoint>> sparePoints;
  std::vector<JointBreakEvent> breaks;
  ContactListener contactListener;
  JointBreakListener breakListener;

  explicit Impl(const PhysicsWorldDef& d);

  // --- physics_world.cpp: stepping and layers
  BodyId BodyHandle(std::uint32_t index) const { return bodies.HandleOf<BodyId>(index); }
  void AfterStep(float h);
  void Deliver();
  void ReAddAll();

  // --- physics_bodies.cpp
  static btTransform PoseTransform(glm::vec3 p, glm::quat q);
  btTransform CenterTransform(const BodyData& b, glm::vec3 p, glm::quat q) const;
  btTransform CurrentCenter(const BodyData& b) const;
  btTransform CurrentPose(const BodyData& b) const;
  void AddToWorld(BodyData& b);
  void RemoveFromWorld(BodyData& b);
  void ApplyMotionFlags(BodyData& b);
  void DestroyBodyNow(std::uint32_t index);

  // --- physics_shapes.cpp
  void ApplyContinuous(BodyData& b);
  /// Rebuilds the compound, the centre of mass and the inertia from the
  /// colliders and the mass. Keeps the body's pose.
  void RebuildShape(BodyData& b);
  bool MakeShape(ColliderData& c);
  ColliderId AttachCollider(std::uint32_t bodyIndex, const ColliderDef& def);
  /// The collider of a body a contact or ray reports by its child index.
  ColliderId ColliderOf(const BodyData& b, int childIndex) const;

  // --- physics_joints.cpp
  int JointIterations(const JointData& j) const;
  void RefreshJoint(JointData& j);
  void ApplyJointSettings(JointData& j);
  void DestroyJointNow(JointId id);
  void CheckJoints(float h);

  // --- physics_contacts.cpp
  void ScanContacts();
  /// Empties the last step's events, keeping their point lists' storage.
  void ClearContacts();
  /// Whether the two bodies' bounds, grown by the exit distance, overlap.
  bool BoundsTouch(BodyId a, BodyId b) const;
  static ContactEvent MakeEvent(const PairState& s, ContactKind kind);
};

namespace bullet {
/// Makes every contact's friction and bounciness come from both colliders'
/// materials (physics_contacts.cpp).
void UseColliderMaterials();
}  // namespace bullet

}  // namespace host
