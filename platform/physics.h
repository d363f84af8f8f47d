#pragma once
// The rigid-body world the fighters' puppets, their animated bodies and the
// stage live in. Bodies, colliders and joints are made from definition
// structs and named by value handles (slot index + generation): a handle of
// something destroyed is detected and refused, never followed.
//
// Units: world units (metres), kilograms, seconds, radians for rates
// (rad/s), degrees for joint limits (the way models are authored). +y is up.
// Everything runs on the game thread; contact and joint-break events are
// delivered at the end of each Step, on the thread that called it.
#include <cfloat>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace host {

namespace bullet {
class StockWorld;
}

/// Number of collision layers; a layer is 0..kPhysicsLayerCount-1.
constexpr int kPhysicsLayerCount = 32;
/// Layer mask with every layer set.
constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

/// A value handle. generation 0 is the null handle.
struct PhysicsHandle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  bool IsNull() const { return generation == 0; }
  friend bool operator==(PhysicsHandle a, PhysicsHandle b) {
    return a.index == b.index && a.generation == b.generation;
  }
};
struct BodyId : PhysicsHandle {};
struct ColliderId : PhysicsHandle {};
struct JointId : PhysicsHandle {};

/// How two colliders' friction or bounciness are combined. When the two
/// colliders ask for different modes, the later one in this list wins
/// (Average < Minimum < Multiply < Maximum).
enum class CombineMode : std::uint8_t { Average, Minimum, Multiply, Maximum };

/// Surface of a collider.
struct PhysicsMaterial {
  float friction = 0.6f;    ///< Coulomb friction coefficient, >= 0
  float bounciness = 0.0f;  ///< restitution, 0 (no bounce) .. 1
  CombineMode frictionCombine = CombineMode::Average;
  CombineMode bounceCombine = CombineMode::Average;
};

enum class ColliderShape : std::uint8_t { Capsule, Box, Sphere, ConvexHull, TriangleMesh };
enum class Axis : std::uint8_t { X, Y, Z };

/// One collider, placed on its body with a local offset.
struct ColliderDef {
  ColliderShape shape = ColliderShape::Box;
  glm::vec3 center{0.f};                      ///< offset in the body's frame
  glm::quat rotation{1.f, 0.f, 0.f, 0.f};     ///< local rotation in the body's frame
  Axis axis = Axis::Y;                        ///< capsule axis
  float radius = 0.5f;                        ///< capsule and sphere radius
  float height = 2.0f;                        ///< capsule length, caps included (>= 2 radius)
  glm::vec3 size{1.f};                        ///< box full size
  std::vector<glm::vec3> points;              ///< convex hull points / mesh vertices
  std::vector<std::uint32_t> indices;         ///< mesh triangles, 3 per triangle
  /// Reports trigger events and never pushes. A body's colliders are either
  /// all triggers or all solid: the first collider decides; a later one of
  /// the other kind logs a warning and takes the body's kind.
  bool isTrigger = false;
  PhysicsMaterial material;
};

/// Per-axis freezes of a dynamic body (world axes).
enum FreezeFlags : std::uint8_t {
  FreezeNone = 0,
  FreezePositionX = 1 << 0,
  FreezePositionY = 1 << 1,
  FreezePositionZ = 1 << 2,
  FreezeRotationX = 1 << 3,
  FreezeRotationY = 1 << 4,
  FreezeRotationZ = 1 << 5,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
};

/// A rigid body. Its pose is the pose of its own origin (the bone or the
/// object it stands for); its centre of mass sits at the volume-weighted
/// centre of its solid colliders, so a bone with its capsule offset along
/// the bone swings like the limb it is.
struct BodyDef {
  glm::vec3 position{0.f};
  glm::quat rotation{1.f, 0.f, 0.f, 0.f};
  /// Never moves by the simulation (ground, walls); only SetPose teleports it.
  bool isStatic = false;
  /// Moved only by SetPose, through its motion state, so that the speed it
  /// gets from one step to the next is seen by the bodies it touches.
  bool isKinematic = false;
  float mass = 1.0f;          ///< kg, > 0 for dynamic bodies
  float drag = 0.0f;          ///< linear damping rate, 1/s: v decays as exp(-drag t)
  float angularDrag = 0.05f;  ///< angular damping rate, 1/s
  bool useGravity = true;
  glm::vec3 velocity{0.f};         ///< of the centre of mass, units/s
  glm::vec3 angularVelocity{0.f};  ///< rad/s, world axes
  float maxAngularVelocity = 7.0f; ///< rad/s; FLT_MAX means no limit
  std::uint8_t freeze = FreezeNone;
  /// Solver iterations of the joints attached to this body (the larger of
  /// the two bodies' counts wins); 0 uses the world's count.
  int solverIterations = 0;
  /// Sweeps the body's motion against other bodies so fast limbs do not
  /// pass through thin things. Costs a sweep per step.
  bool continuousCollision = false;
  int layer = 0;                   ///< 0..31
  std::uint64_t userValue = 0;     ///< the game's own key (its scene object)
  bool enabled = true;
};

enum class JointMotion : std::uint8_t { Locked, Limited, Free };

/// The rotation drive of a joint: a spring-damper that pulls the body's
/// rotation towards the target rotation, integrated implicitly, so any
/// spring and step are stable.
struct JointDrive {
  float positionSpring = 0.0f;   ///< N·m per radian
  float positionDamper = 0.0f;   ///< N·m per rad/s
  float maximumForce = FLT_MAX;  ///< N·m per axis; FLT_MAX means no limit
};

/// A configurable joint between `body` and `connectedBody` (null: the world).
/// The joint frame is `axis` (joint x), `secondaryAxis` (joint y) and their
/// cross product (joint z), given in `body`'s frame. Motions are measured
/// from the pose in which the joint is created.
struct JointDef {
  BodyId body;
  BodyId connectedBody;                   ///< null: fixed to the world
  glm::vec3 anchor{0.f};                  ///< in `body`'s frame
  /// In `connectedBody`'s frame (world frame without one). When
  /// autoConfigureConnectedAnchor is set it is computed from `anchor` so
  /// that the two coincide at creation.
  glm::vec3 connectedAnchor{0.f};
  bool autoConfigureConnectedAnchor = true;
  glm::vec3 axis{1.f, 0.f, 0.f};
  glm::vec3 secondaryAxis{0.f, 1.f, 0.f};
  JointMotion xMotion = JointMotion::Locked, yMotion = JointMotion::Locked,
              zMotion = JointMotion::Locked;
  JointMotion angularXMotion = JointMotion::Free, angularYMotion = JointMotion::Free,
              angularZMotion = JointMotion::Free;
  float linearLimit = 0.0f;         ///< units; |offset| per limited axis
  float lowAngularXLimit = -45.0f;  ///< degrees, twist about joint x
  float highAngularXLimit = 45.0f;  ///< degrees
  float angularYLimit = 45.0f;      ///< degrees, swing about joint y (symmetric)
  float angularZLimit = 45.0f;      ///< degrees, swing about joint z (symmetric)
  /// Snaps the body back onto the anchor when the joint has drifted further
  /// than projectionDistance (after very hard impacts).
  bool projection = false;
  float projectionDistance = 0.1f;  ///< units
  float breakForce = FLT_MAX;       ///< N; the joint breaks above it
  float breakTorque = FLT_MAX;      ///< N·m about the anchor
  JointDrive slerpDrive;
  /// The drive's goal in joint space, as the rotation from the goal pose
  /// back to the creation pose: the drive turns the body until its rotation
  /// relative to the connected body, measured in joint space from the
  /// creation pose, equals inverse(targetRotation). Identity holds the
  /// creation pose.
  glm::quat targetRotation{1.f, 0.f, 0.f, 0.f};
  /// Feed-forward for the damper, rad/s in joint space (default none).
  glm::vec3 targetAngularVelocity{0.f};
  std::uint64_t userValue = 0;
  bool enableCollision = false;  ///< whether the two joined bodies collide
};

/// One contact point of a solid contact.
struct ContactPoint {
  glm::vec3 point{0.f};    ///< world, midway between the two surfaces
  glm::vec3 normal{0.f};   ///< world, from body B towards body A
  float separation = 0.f;  ///< units, negative when penetrating
  float impulse = 0.f;     ///< N·s applied in the last step
};

enum class ContactKind : std::uint8_t {
  TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionStay, CollisionExit
};

/// One pair's contact change or persistence in one step. Delivered once per
/// pair: a consumer that listens on either body checks both sides.
struct ContactEvent {
  ContactKind kind = ContactKind::CollisionEnter;
  BodyId bodyA, bodyB;
  ColliderId colliderA, colliderB;
  std::uint64_t userA = 0, userB = 0;
  int layerA = 0, layerB = 0;
  /// Velocity of A's centre of mass minus B's, after the step, units/s.
  glm::vec3 relativeVelocity{0.f};
  std::vector<ContactPoint> points;  ///< solid contacts only; empty on exit
};

/// A joint that broke in the last step. The joint is destroyed right after
/// the event was delivered.
struct JointBreakEvent {
  JointId joint;
  BodyId body, connectedBody;
  std::uint64_t userValue = 0;
  float force = 0.f;   ///< N, the joint force when it broke
  float torque = 0.f;  ///< N·m about the anchor when it broke
};

/// A ray or closest-point result.
struct RayHit {
  BodyId body;
  ColliderId collider;
  std::uint64_t userValue = 0;
  int layer = 0;
  glm::vec3 point{0.f};
  glm::vec3 normal{0.f};
  float distance = 0.f;  ///< units along the ray
};

struct PhysicsWorldDef {
  glm::vec3 gravity{0.f, -9.81f, 0.f};  ///< units/s²
  int solverIterations = 6;             ///< default per step, joints and contacts
  /// Contact event thresholds: a pair enters contact when its surfaces are
  /// closer than enterDistance and stays in contact until they are further
  /// apart than exitDistance, so resting contacts do not flicker.
  float enterDistance = 0.005f;
  float exitDistance = 0.02f;
  /// Auto mode never runs more steps than this per frame (a frame that took
  /// too long slows the game down rather than freezing it).
  int maxAutoStepsPerFrame = 8;
};

/// The physics world. Not copyable; owns every body, collider and joint.
class PhysicsWorld {
 public:
  using ContactListener = std::function<void(const ContactEvent&)>;
  using JointBreakListener = std::function<void(const JointBreakEvent&)>;

  explicit PhysicsWorld(const PhysicsWorldDef& def = {});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // --- stepping -----------------------------------------------------------
  /// Advances the simulation by exactly `seconds` (one step, no substeps),
  /// then delivers that step's contact and joint-break events. A step of 0
  /// or less does nothing. Calling it from inside a listener is refused.
  void Step(float seconds);
  /// Whether the world steps itself in AutoStep ("Auto" mode). Default off.
  void SetAutoSimulation(bool enabled);
  bool AutoSimulation() const;
  /// In auto mode, accumulates `frameSeconds` and runs Step(fixedStep) as
  /// often as it fits; returns the number of steps run (0 when off).
  int AutoStep(float frameSeconds, float fixedStep);
  void SetGravity(glm::vec3 gravity);
  glm::vec3 Gravity() const;
  void SetSolverIterations(int iterations);

  // --- layers -------------------------------------------------------------
  /// Whether layers a and b collide (symmetric). All pairs do by default.
  void SetLayerCollision(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;
  /// The mask of layers that `layer` collides with.
  std::uint32_t LayerCollisionMask(int layer) const;

  // --- bodies -------------------------------------------------------------
  /// Creates a body with its colliders. Returns null (and logs) on bad input.
  BodyId CreateBody(const BodyDef& def, const std::vector<ColliderDef>& colliders = {});
  /// Destroys the body, its colliders and every joint attached to it.
  /// During event delivery the work is queued; the id is stale at once.
  void DestroyBody(BodyId body);
  bool IsValid(BodyId body) const;
  ColliderId AddCollider(BodyId body, const ColliderDef& def);
  std::vector<ColliderId> Colliders(BodyId body) const;
  BodyId ColliderBody(ColliderId collider) const;
  bool IsValid(ColliderId collider) const;

  /// A disabled body is out of the simulation; its joints are suspended.
  void SetEnabled(BodyId body, bool enabled);
  bool Enabled(BodyId body) const;
  void SetPose(BodyId body, glm::vec3 position, glm::quat rotation);
  /// Places the body at once without giving it any speed, kinematic bodies
  /// included (a fighter put at its spawn point must not sweep there).
  void Teleport(BodyId body, glm::vec3 position, glm::quat rotation);
  glm::vec3 Position(BodyId body) const;
  glm::quat Rotation(BodyId body) const;
  /// World position of the centre of mass.
  glm::vec3 CenterOfMass(BodyId body) const;
  void SetVelocity(BodyId body, glm::vec3 velocity);
  glm::vec3 Velocity(BodyId body) const;
  void SetAngularVelocity(BodyId body, glm::vec3 angularVelocity);
  glm::vec3 AngularVelocity(BodyId body) const;
  /// Force in N applied through the centre of mass during the next step.
  void AddForce(BodyId body, glm::vec3 force);
  /// Impulse in N·s through the centre of mass, changes the velocity now.
  void AddImpulse(BodyId body, glm::vec3 impulse);
  /// Torque in N·m during the next step.
  void AddTorque(BodyId body, glm::vec3 torque);
  void SetKinematic(BodyId body, bool kinematic);
  bool Kinematic(BodyId body) const;
  void SetUseGravity(BodyId body, bool useGravity);
  void SetMass(BodyId body, float mass);
  float Mass(BodyId body) const;
  void SetDrag(BodyId body, float drag);
  void SetAngularDrag(BodyId body, float angularDrag);
  void SetMaxAngularVelocity(BodyId body, float radiansPerSecond);
  float MaxAngularVelocity(BodyId body) const;
  void SetFreeze(BodyId body, std::uint8_t freezeFlags);
  void SetSolverIterations(BodyId body, int iterations);
  int SolverIterations(BodyId body) const;
  void SetContinuousCollision(BodyId body, bool enabled);
  /// Moves the body to another layer (re-adds it to the world).
  void SetLayer(BodyId body, int layer);
  int Layer(BodyId body) const;
  void SetUserValue(BodyId body, std::uint64_t value);
  std::uint64_t UserValue(BodyId body) const;

  // --- joints -------------------------------------------------------------
  JointId CreateJoint(const JointDef& def);
  void DestroyJoint(JointId joint);
  bool IsValid(JointId joint) const;
  /// The joint's definition as it is now (drive and target included).
  JointDef Joint(JointId joint) const;
  void SetDrive(JointId joint, const JointDrive& drive);
  JointDrive Drive(JointId joint) const;
  void SetTargetRotation(JointId joint, glm::quat target);
  void SetTargetAngularVelocity(JointId joint, glm::vec3 target);
  void SetAngularMotion(JointId joint, JointMotion x, JointMotion y, JointMotion z);
  void SetProjection(JointId joint, bool enabled);
  void SetBreakForce(JointId joint, float force, float torque);

  // --- queries ------------------------------------------------------------
  /// The nearest hit of the ray from `origin` along `direction` (any length)
  /// within maxDistance, against bodies on layers in layerMask.
  bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
               std::uint32_t layerMask, RayHit* hit, bool hitTriggers = false) const;
  /// Every hit, nearest first.
  std::vector<RayHit> RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                 std::uint32_t layerMask, bool hitTriggers = false) const;
  /// The point of the collider nearest to `point` (the point itself when it
  /// is inside). Returns `point` for a stale id.
  glm::vec3 ClosestPoint(ColliderId collider, glm::vec3 point) const;

  // --- events -------------------------------------------------------------
  /// Called for each contact event at the end of every Step. Bodies may be
  /// destroyed, disabled or moved from inside; that work runs after the
  /// last event of the step.
  void SetContactListener(ContactListener listener);
  void SetJointBreakListener(JointBreakListener listener);
  /// The events of the last step, in delivery order.
  const std::vector<ContactEvent>& LastContacts() const;
  const std::vector<JointBreakEvent>& LastJointBreaks() const;

  /// Counts, for tests and the debug overlay.
  int BodyCount() const;
  int JointCount() const;

  struct Impl;

 private:
  /// The benchmarks' copy of a world on the engine's own joints reads the
  /// bodies and joints from here.
  friend class bullet::StockWorld;
  std::unique_ptr<Impl> impl_;
};

}  // namespace host
