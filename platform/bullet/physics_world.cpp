#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletDynamicsCommon.h>

#include "platform/bullet/bullet_math.h"
#include "platform/bullet/configurable_constraint.h"
#include "platform/bullet/direct_joint_solver.h"
#include "platform/format.h"
#include "platform/log.h"
#include "platform/physics.h"

namespace host {

using bullet::ToBt;
using bullet::ToGlm;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.f;

/// Slots with generations: a freed slot bumps its generation, so every
/// handle to what it held turns stale.
template <typename T>
struct Pool {
  struct Slot {
    std::uint32_t generation = 1;
    bool alive = false;
    T value;
  };
  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeList;

  std::uint32_t Allocate() {
    std::uint32_t index;
    if (!freeList.empty()) {
      index = freeList.back();
      freeList.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots.size());
      slots.emplace_back();
    }
    slots[index].alive = true;
    slots[index].value = T{};
    return index;
  }
  /// Marks the slot dead (handles stale from now on); Release frees it.
  void Kill(std::uint32_t index) {
    slots[index].alive = false;
    ++slots[index].generation;
  }
  void Release(std::uint32_t index) {
    slots[index].value = T{};
    freeList.push_back(index);
  }
  T* Get(PhysicsHandle id) {
    if (id.IsNull() || id.index >= slots.size()) return nullptr;
    Slot& slot = slots[id.index];
    return slot.alive && slot.generation == id.generation ? &slot.value : nullptr;
  }
  const T* Get(PhysicsHandle id) const { return const_cast<Pool*>(this)->Get(id); }
  int Count() const {
    int n = 0;
    for (const auto& s : slots) n += s.alive ? 1 : 0;
    return n;
  }
};

float ShapeVolume(const ColliderDef& def) {
  switch (def.shape) {
    case ColliderShape::Capsule: {
      float r = def.radius, len = std::max(0.f, def.height - 2 * r);
      return kPi * r * r * len + 4.f / 3.f * kPi * r * r * r;
    }
    case ColliderShape::Sphere:
      return 4.f / 3.f * kPi * def.radius * def.radius * def.radius;
    case ColliderShape::Box:
      return def.size.x * def.size.y * def.size.z;
    case ColliderShape::ConvexHull: {
      if (def.points.empty()) return 0.f;
      glm::vec3 lo = def.points[0], hi = def.points[0];
      for (auto p : def.points) lo = glm::min(lo, p), hi = glm::max(hi, p);
      glm::vec3 e = hi - lo;
      return e.x * e.y * e.z;
    }
    case ColliderShape::TriangleMesh:
      return 0.f;
  }
  return 0.f;
}

/// Smallest half-extent: the scale at which a body can tunnel.
float ShapeThickness(const ColliderDef& def) {
  switch (def.shape) {
    case ColliderShape::Capsule:
    case ColliderShape::Sphere:
      return def.radius;
    case ColliderShape::Box:
      return 0.5f * std::min(def.size.x, std::min(def.size.y, def.size.z));
    default:
      return 0.1f;
  }
}

float Combine(float a, float b, CombineMode ma, CombineMode mb) {
  switch (std::max(ma, mb)) {
    case CombineMode::Average: return 0.5f * (a + b);
    case CombineMode::Minimum: return std::min(a, b);
    case CombineMode::Multiply: return a * b;
    case CombineMode::Maximum: return std::max(a, b);
  }
  return 0.5f * (a + b);
}

glm::vec3 ClosestOnTriangle(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  glm::vec3 ab = b - a, ac = c - a, ap = p - a;
  float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  glm::vec3 bp = p - b;
  float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  float vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  glm::vec3 cp = p - c;
  float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
    return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  float denom = 1.f / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

}  // namespace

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

struct PairState {
  BodyId a, b;
  ColliderId colliderA, colliderB;
  std::uint64_t userA = 0, userB = 0;
  int layerA = 0, layerB = 0;
  bool trigger = false;
  std::uint64_t seenStep = 0;
};

namespace {

/// The engine's world, except that a body spinning faster than a quarter
/// turn per step still turns by its whole angular velocity: the engine
/// shortens such a turn, while the centre of mass moves its full way, so a
/// bone flung round its joint would come off the joint by the difference.
class ExactRotationWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void integrateTransforms(btScalar h) override {
    fast_.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
      if (body->getAngularVelocity().length() * h > btScalar(0.95) * ANGULAR_MOTION_THRESHOLD)
        fast_.push_back({body, body->getWorldTransform().getRotation()});
    }
    btDiscreteDynamicsWorld::integrateTransforms(h);
    for (const Fast& f : fast_) {
      btTransform t = f.body->getWorldTransform();
      const btVector3 w = f.body->getAngularVelocity();
      const btScalar speed = w.length();
      t.setRotation((btQuaternion(w / speed, speed * h) * f.rotation).normalized());
      f.body->setCenterOfMassTransform(t);
      f.body->setInterpolationWorldTransform(t);
      if (f.body->getMotionState()) f.body->getMotionState()->setWorldTransform(t);
    }
  }

 private:
  struct Fast {
    btRigidBody* body;
    btQuaternion rotation;
  };
  std::vector<Fast> fast_;
};

}  // namespace

struct PhysicsWorld::Impl {
  PhysicsWorldDef def;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  bullet::DirectJointSolver solver;
  ExactRotationWorld world{&dispatcher, &broadphase, &solver, &configuration};
  btRigidBody* fixedBody = nullptr;
  std::unique_ptr<btRigidBody> fixedBodyStorage;

  Pool<BodyData> bodies;
  Pool<ColliderData> colliders;
  Pool<JointData> joints;
  std::uint32_t layerRows[kPhysicsLayerCount];

  bool autoSimulation = false;
  float autoAccumulator = 0.f;
  std::uint64_t stepCount = 0;
  bool delivering = false;
  std::vector<std::function<void()>> deferred;
  std::map<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t>, PairState> pairs;
  std::vector<ContactEvent> contacts;
  std::vector<JointBreakEvent> breaks;
  ContactListener contactListener;
  JointBreakListener breakListener;

  explicit Impl(const PhysicsWorldDef& d) : def(d) {
    for (auto& row : layerRows) row = kAllLayers;
    world.setGravity(ToBt(def.gravity));
    world.getSolverInfo().m_numIterations = std::max(1, def.solverIterations);
    // Overlaps are always undone by moving the bodies apart, never by giving
    // them speed: the engine's speed for a shallow overlap grows as 1/step
    // and at the slow-motion step (0.001 s) a fighter standing 5 cm in the
    // ground would be thrown metres high.
    world.getSolverInfo().m_splitImpulse = true;
    world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
    fixedBodyStorage = std::make_unique<btRigidBody>(0, nullptr, nullptr);
    fixedBodyStorage->setMassProps(0, btVector3(0, 0, 0));
    fixedBody = fixedBodyStorage.get();
  }

  // --- helpers ------------------------------------------------------------
  BodyId BodyHandle(std::uint32_t index) const {
    BodyId id;
    id.index = index;
    id.generation = bodies.slots[index].generation;
    return id;
  }

  static btTransform PoseTransform(glm::vec3 p, glm::quat q) {
    return btTransform(ToBt(glm::normalize(q)), ToBt(p));
  }
  btTransform CenterTransform(const BodyData& b, glm::vec3 p, glm::quat q) const {
    return PoseTransform(p, q) * btTransform(btQuaternion::getIdentity(), b.com);
  }
  btTransform CurrentCenter(const BodyData& b) const {
    if (b.body->isKinematicObject()) {
      btTransform t;
      b.motion->getWorldTransform(t);
      return t;
    }
    return b.body->getWorldTransform();
  }
  btTransform CurrentPose(const BodyData& b) const {
    return CurrentCenter(b) * btTransform(btQuaternion::getIdentity(), -b.com);
  }

  void AddToWorld(BodyData& b) {
    if (b.inWorld || !b.def.enabled) return;
    int group = 1 << b.def.layer;
    int mask = static_cast<int>(layerRows[b.def.layer]);
    world.addRigidBody(b.body.get(), group, mask);
    if (!b.def.useGravity) b.body->setGravity(btVector3(0, 0, 0));
    b.inWorld = true;
  }
  void RemoveFromWorld(BodyData& b) {
    if (!b.inWorld) return;
    world.removeRigidBody(b.body.get());
    b.inWorld = false;
  }

  void ApplyMotionFlags(BodyData& b) {
    btRigidBody& rb = *b.body;
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (b.def.isStatic) flags |= btCollisionObject::CF_STATIC_OBJECT;
    else if (b.def.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rb.setCollisionFlags(flags);
    if (!b.def.isStatic) rb.forceActivationState(DISABLE_DEACTIVATION);
    rb.setDamping(1.f - std::exp(-std::max(0.f, b.def.drag)),
                  1.f - std::exp(-std::max(0.f, b.def.angularDrag)));
    std::uint8_t f = b.def.freeze;
    rb.setLinearFactor(btVector3(f & FreezePositionX ? 0 : 1, f & FreezePositionY ? 0 : 1,
                                 f & FreezePositionZ ? 0 : 1));
    rb.setAngularFactor(btVector3(f & FreezeRotationX ? 0 : 1, f & FreezeRotationY ? 0 : 1,
                                  f & FreezeRotationZ ? 0 : 1));
    if (b.def.useGravity) rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(b.def.useGravity ? world.getGravity() : btVector3(0, 0, 0));
    ApplyContinuous(b);
  }

  void ApplyContinuous(BodyData& b) {
    float thickness = 0.f;
    for (ColliderId c : b.colliders)
      if (const ColliderData* cd = colliders.Get(c)) {
        float t = ShapeThickness(cd->def);
        thickness = thickness == 0.f ? t : std::min(thickness, t);
      }
    if (b.def.continuousCollision && thickness > 0.f) {
      b.body->setCcdMotionThreshold(thickness * 0.5f);
      b.body->setCcdSweptSphereRadius(thickness * 0.8f);
    } else {
      b.body->setCcdMotionThreshold(0);
    }
  }

  /// Rebuilds the compound, the centre of mass and the inertia from the
  /// colliders and the mass. Keeps the body's pose.
  void RebuildShape(BodyData& b) {
    btTransform pose = b.body ? CurrentPose(b) : PoseTransform(b.def.position, b.def.rotation);
    std::vector<ColliderData*> list;
    for (ColliderId c : b.colliders)
      if (ColliderData* cd = colliders.Get(c)) list.push_back(cd);
    float totalVolume = 0.f;
    glm::vec3 com(0.f);
    for (ColliderData* cd : list) {
      float v = ShapeVolume(cd->def);
      totalVolume += v;
      com += v * cd->def.center;
    }
    com = totalVolume > 0.f ? com / totalVolume : glm::vec3(0.f);
    if (b.def.isStatic) com = glm::vec3(0.f);
    b.com = ToBt(com);

    b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(list.size()));
    btMatrix3x3 inertia(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (ColliderData* cd : list) {
      btTransform local(ToBt(glm::normalize(cd->def.rotation)), ToBt(cd->def.center - com));
      b.compound->addChildShape(local, cd->shape.get());
      float share = totalVolume > 0.f ? ShapeVolume(cd->def) / totalVolume
                                      : 1.f / static_cast<float>(list.size());
      float m = b.def.mass * share;
      btVector3 diag(0, 0, 0);
      if (cd->def.shape != ColliderShape::TriangleMesh) cd->shape->calculateLocalInertia(m, diag);
      btMatrix3x3 r = local.getBasis();
      btMatrix3x3 child = r.scaled(diag) * r.transpose();
      btVector3 d = local.getOrigin();
      btMatrix3x3 shift(d.dot(d) - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(),
                        d.dot(d) - d.y() * d.y(), -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(),
                        d.dot(d) - d.z() * d.z());
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) inertia[i][j] += child[i][j] + m * shift[i][j];
    }
    btVector3 localInertia(inertia[0][0], inertia[1][1], inertia[2][2]);
    if (list.empty()) {
      btScalar s = btScalar(0.4) * b.def.mass * btScalar(0.25);  // a 0.5-radius ball
      localInertia = btVector3(s, s, s);
    }
    btCollisionShape* shape = b.compound.get();
    if (list.empty()) {
      if (!b.empty) b.empty = std::make_unique<btEmptyShape>();
      shape = b.empty.get();
    }
    bool movable = !b.def.isStatic && !b.def.isKinematic;
    btScalar mass = movable ? btScalar(std::max(b.def.mass, 1e-6f)) : btScalar(0);
    btTransform center = pose * btTransform(btQuaternion::getIdentity(), b.com);
    if (!b.body) {
      b.motion = std::make_unique<btDefaultMotionState>(center);
      btRigidBody::btRigidBodyConstructionInfo info(mass, b.motion.get(), shape,
                                                    movable ? localInertia : btVector3(0, 0, 0));
      b.body = std::make_unique<btRigidBody>(info);
    } else {
      bool wasIn = b.inWorld;
      RemoveFromWorld(b);
      b.body->setCollisionShape(shape);
      b.body->setMassProps(mass, movable ? localInertia : btVector3(0, 0, 0));
      b.body->setWorldTransform(center);
      b.body->setInterpolationWorldTransform(center);
      b.motion->setWorldTransform(center);
      if (wasIn) AddToWorld(b);
    }
    b.body->updateInertiaTensor();
    ApplyMotionFlags(b);
  }

  bool MakeShape(ColliderData& c) {
    const ColliderDef& d = c.def;
    switch (d.shape) {
      case ColliderShape::Capsule: {
        float len = std::max(0.f, d.height - 2 * d.radius);
        if (d.axis == Axis::X) c.shape = std::make_unique<btCapsuleShapeX>(d.radius, len);
        else if (d.axis == Axis::Z) c.shape = std::make_unique<btCapsuleShapeZ>(d.radius, len);
        else c.shape = std::make_unique<btCapsuleShape>(d.radius, len);
        break;
      }
      case ColliderShape::Sphere:
        c.shape = std::make_unique<btSphereShape>(d.radius);
        break;
      case ColliderShape::Box:
        c.shape = std::make_unique<btBoxShape>(ToBt(d.size * 0.5f));
        break;
      case ColliderShape::ConvexHull: {
        if (d.points.size() < 4) return false;
        auto hull = std::make_unique<btConvexHullShape>();
        for (auto p : d.points) hull->addPoint(ToBt(p), false);
        hull->recalcLocalAabb();
        c.shape = std::move(hull);
        break;
      }
      case ColliderShape::TriangleMesh: {
        if (d.points.empty() || d.indices.size() < 3 || d.indices.size() % 3 != 0) return false;
        for (auto i : d.indices)
          if (i >= d.points.size()) return false;
        for (auto p : d.points) c.meshVertices.insert(c.meshVertices.end(), {p.x, p.y, p.z});
        for (auto i : d.indices) c.meshIndices.push_back(static_cast<int>(i));
        c.meshArray = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(c.meshIndices.size() / 3), c.meshIndices.data(), 3 * sizeof(int),
            static_cast<int>(d.points.size()), c.meshVertices.data(), 3 * sizeof(btScalar));
        c.shape = std::make_unique<btBvhTriangleMeshShape>(c.meshArray.get(), true);
        break;
      }
    }
    if (d.shape == ColliderShape::Capsule || d.shape == ColliderShape::Sphere)
      if (!(d.radius > 0.f)) return false;
    c.material = std::make_unique<PhysicsMaterial>(d.material);
    c.shape->setUserPointer(c.material.get());
    return true;
  }

  ColliderId AttachCollider(std::uint32_t bodyIndex, const ColliderDef& def) {
    BodyData& b = bodies.slots[bodyIndex].value;
    if (def.shape == ColliderShape::TriangleMesh && !b.def.isStatic && !b.def.isKinematic) {
      Log::Error("[PhysicsWorld.AddCollider] a triangle mesh needs a static or kinematic body");
      return {};
    }
    std::uint32_t index = colliders.Allocate();
    ColliderData& c = colliders.slots[index].value;
    c.body = bodyIndex;
    c.def = def;
    if (!MakeShape(c)) {
      Log::Error(Format("[PhysicsWorld.AddCollider] bad collider (shape {0})",
                        static_cast<int>(def.shape)));
      colliders.Kill(index);
      colliders.Release(index);
      return {};
    }
    if (!b.triggerDecided) {
      b.trigger = def.isTrigger;
      b.triggerDecided = true;
    } else if (b.trigger != def.isTrigger) {
      Log::Warning("[PhysicsWorld.AddCollider] a body's colliders are all triggers or all solid; "
                   "this one follows the body");
    }
    ColliderId id;
    id.index = index;
    id.generation = colliders.slots[index].generation;
    b.colliders.push_back(id);
    return id;
  }

  // --- joints -------------------------------------------------------------
  int JointIterations(const JointData& j) const {
    int n = 0;
    if (const BodyData* a = bodies.Get(j.def.body)) n = std::max(n, a->def.solverIterations);
    if (const BodyData* b = bodies.Get(j.def.connectedBody)) n = std::max(n, b->def.solverIterations);
    return n > 0 ? n : -1;
  }
  void RefreshJoint(JointData& j) {
    j.constraint->setOverrideNumSolverIterations(JointIterations(j));
    const BodyData* a = bodies.Get(j.def.body);
    const BodyData* b = j.def.connectedBody.IsNull() ? nullptr : bodies.Get(j.def.connectedBody);
    bool active = a && a->def.enabled && (j.def.connectedBody.IsNull() || (b && b->def.enabled));
    if (active && !j.inWorld) {
      world.addConstraint(j.constraint.get(), !j.def.enableCollision);
      j.inWorld = true;
    } else if (!active && j.inWorld) {
      world.removeConstraint(j.constraint.get());
      j.inWorld = false;
    }
  }
  void ApplyJointSettings(JointData& j) {
    auto& s = j.constraint->settings;
    const JointDef& d = j.def;
    s.linear[0] = d.xMotion;
    s.linear[1] = d.yMotion;
    s.linear[2] = d.zMotion;
    s.angular[0] = d.angularXMotion;
    s.angular[1] = d.angularYMotion;
    s.angular[2] = d.angularZMotion;
    s.linearLimit = std::max(0.f, d.linearLimit);
    s.lowTwist = d.lowAngularXLimit * kDegToRad;
    s.highTwist = d.highAngularXLimit * kDegToRad;
    s.swingY = std::fabs(d.angularYLimit) * kDegToRad;
    s.swingZ = std::fabs(d.angularZLimit) * kDegToRad;
    s.drive = d.slerpDrive;
    glm::quat t = glm::length(d.targetRotation) > 0.f ? glm::normalize(d.targetRotation)
                                                       : glm::quat(1, 0, 0, 0);
    s.targetRotation = ToBt(t);
    s.targetAngularVelocity = ToBt(d.targetAngularVelocity);
  }
  void DestroyJointNow(JointId id) {
    JointData* j = joints.Get(id);
    if (!j) return;
    if (j->inWorld) world.removeConstraint(j->constraint.get());
    for (BodyId bid : {j->def.body, j->def.connectedBody})
      if (BodyData* b = bodies.Get(bid))
        b->joints.erase(std::remove(b->joints.begin(), b->joints.end(), id), b->joints.end());
    joints.Kill(id.index);
    joints.Release(id.index);
  }

  void DestroyBodyNow(std::uint32_t index) {
    BodyData& b = bodies.slots[index].value;
    std::vector<JointId> attached = b.joints;
    for (JointId j : attached) DestroyJointNow(j);
    RemoveFromWorld(b);
    for (ColliderId c : b.colliders) {
      colliders.Kill(c.index);
      colliders.Release(c.index);
    }
    bodies.Release(index);
  }

  // --- stepping -----------------------------------------------------------
  void AfterStep(float h) {
    for (auto& slot : bodies.slots) {
      if (!slot.alive || !slot.value.inWorld) continue;
      btRigidBody& rb = *slot.value.body;
      float limit = slot.value.def.maxAngularVelocity;
      btVector3 w = rb.getAngularVelocity();
      if (limit < FLT_MAX && w.length2() > limit * limit) rb.setAngularVelocity(w * (limit / w.length()));
    }
    CheckJoints(h);
    ScanContacts();
  }

  void CheckJoints(float h) {
    (void)h;
    for (std::uint32_t i = 0; i < joints.slots.size(); ++i) {
      auto& slot = joints.slots[i];
      if (!slot.alive || !slot.value.inWorld) continue;
      JointData& j = slot.value;
      auto& c = *j.constraint;
      btVector3 force = j.feedback->m_appliedForceBodyA;
      btVector3 rA = c.AnchorA() - c.getRigidBodyA().getCenterOfMassPosition();
      btVector3 torque = j.feedback->m_appliedTorqueBodyA - rA.cross(force);
      float f = force.length(), t = torque.length();
      if ((j.def.breakForce < FLT_MAX && f > j.def.breakForce) ||
          (j.def.breakTorque < FLT_MAX && t > j.def.breakTorque)) {
        JointBreakEvent e;
        e.joint.index = i;
        e.joint.generation = slot.generation;
        e.body = j.def.body;
        e.connectedBody = j.def.connectedBody;
        e.userValue = j.def.userValue;
        e.force = f;
        e.torque = t;
        breaks.push_back(e);
        world.removeConstraint(&c);
        j.inWorld = false;
        continue;
      }
      if (j.def.projection) {
        btVector3 error = c.AnchorB() - c.AnchorA();
        btRigidBody& a = c.getRigidBodyA();
        if (error.length() > j.def.projectionDistance && !a.isStaticOrKinematicObject()) {
          btTransform t = a.getWorldTransform();
          t.setOrigin(t.getOrigin() + error);
          a.setWorldTransform(t);
          a.setInterpolationWorldTransform(t);
          a.getMotionState()->setWorldTransform(t);
        }
      }
    }
  }

  ColliderId ColliderOf(const BodyData& b, int childIndex) const {
    if (b.colliders.size() == 1) return b.colliders[0];
    if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < b.colliders.size())
      return b.colliders[childIndex];
    return b.colliders.empty() ? ColliderId{} : b.colliders[0];
  }

  void ScanContacts() {
    ++stepCount;
    int n = dispatcher.getNumManifolds();
    for (int m = 0; m < n; ++m) {
      btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
      int points = manifold->getNumContacts();
      const btCollisionObject* o0 = manifold->getBody0();
      const btCollisionObject* o1 = manifold->getBody1();
      if (o0->getUserPointer() != this || o1->getUserPointer() != this) continue;
      std::uint32_t i0 = static_cast<std::uint32_t>(o0->getUserIndex());
      std::uint32_t i1 = static_cast<std::uint32_t>(o1->getUserIndex());
      bool swap = i0 > i1;
      if (swap) std::swap(i0, i1), std::swap(o0, o1);
      auto key = std::make_tuple(i0, bodies.slots[i0].generation, i1, bodies.slots[i1].generation);
      if (points == 0) continue;
      float nearest = FLT_MAX;
      int nearestPoint = 0;
      for (int p = 0; p < points; ++p) {
        float d = manifold->getContactPoint(p).getDistance();
        if (d < nearest) nearest = d, nearestPoint = p;
      }
      auto it = pairs.find(key);
      bool known = it != pairs.end();
      if (!(known ? nearest <= def.exitDistance : nearest <= def.enterDistance)) continue;
      const BodyData& a = bodies.slots[i0].value;
      const BodyData& b = bodies.slots[i1].value;
      if (!known) {
        PairState s;
        s.a = BodyHandle(i0);
        s.b = BodyHandle(i1);
        const btManifoldPoint& cp = manifold->getContactPoint(nearestPoint);
        s.colliderA = ColliderOf(a, swap ? cp.m_index1 : cp.m_index0);
        s.colliderB = ColliderOf(b, swap ? cp.m_index0 : cp.m_index1);
        s.userA = a.def.userValue;
        s.userB = b.def.userValue;
        s.layerA = a.def.layer;
        s.layerB = b.def.layer;
        s.trigger = a.trigger || b.trigger;
        it = pairs.emplace(key, s).first;
      }
      PairState& s = it->second;
      if (s.seenStep == stepCount) continue;  // a second manifold of the same pair
      s.seenStep = stepCount;
      ContactEvent e = MakeEvent(s, known ? (s.trigger ? ContactKind::TriggerStay : ContactKind::CollisionStay)
                                          : (s.trigger ? ContactKind::TriggerEnter : ContactKind::CollisionEnter));
      e.relativeVelocity = ToGlm(a.body->getLinearVelocity() - b.body->getLinearVelocity());
      if (!s.trigger) {
        for (int p = 0; p < points; ++p) {
          const btManifoldPoint& cp = manifold->getContactPoint(p);
          if (cp.getDistance() > def.exitDistance) continue;
          ContactPoint out;
          out.point = ToGlm((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * btScalar(0.5));
          out.normal = ToGlm(swap ? -cp.m_normalWorldOnB : cp.m_normalWorldOnB);
          out.separation = cp.getDistance();
          out.impulse = cp.getAppliedImpulse();
          e.points.push_back(out);
        }
      }
      contacts.push_back(std::move(e));
    }
    for (auto it = pairs.begin(); it != pairs.end();) {
      // The engine drops the points of a resting contact now and then, for
      // a step: a pair whose bounds still touch ends only when it was
      // missing for two steps running.
      const PairState& p = it->second;
      const bool pointDropped = p.seenStep + 1 == stepCount && BoundsTouch(p.a, p.b);
      if (p.seenStep == stepCount || pointDropped) {
        ++it;
        continue;
      }
      contacts.push_back(MakeEvent(it->second, it->second.trigger ? ContactKind::TriggerExit
                                                                  : ContactKind::CollisionExit));
      it = pairs.erase(it);
    }
  }

  /// Whether the two bodies' bounds, grown by the exit distance, overlap.
  bool BoundsTouch(BodyId a, BodyId b) const {
    const BodyData* ba = bodies.Get(a);
    const BodyData* bb = bodies.Get(b);
    if (!ba || !bb || !ba->inWorld || !bb->inWorld) return false;
    btVector3 minA, maxA, minB, maxB;
    ba->body->getAabb(minA, maxA);
    bb->body->getAabb(minB, maxB);
    const btVector3 grow(def.exitDistance, def.exitDistance, def.exitDistance);
    return TestAabbAgainstAabb2(minA - grow, maxA + grow, minB, maxB);
  }

  static ContactEvent MakeEvent(const PairState& s, ContactKind kind) {
    ContactEvent e;
    e.kind = kind;
    e.bodyA = s.a;
    e.bodyB = s.b;
    e.colliderA = s.colliderA;
    e.colliderB = s.colliderB;
    e.userA = s.userA;
    e.userB = s.userB;
    e.layerA = s.layerA;
    e.layerB = s.layerB;
    return e;
  }

  void Deliver() {
    delivering = true;
    if (contactListener)
      for (const ContactEvent& e : contacts) contactListener(e);
    if (breakListener)
      for (const JointBreakEvent& e : breaks) breakListener(e);
    delivering = false;
    for (const JointBreakEvent& e : breaks) DestroyJointNow(e.joint);
    std::vector<std::function<void()>> work;
    work.swap(deferred);
    for (auto& w : work) w();
  }

  void ReAddAll() {
    for (auto& slot : bodies.slots)
      if (slot.alive && slot.value.inWorld) {
        RemoveFromWorld(slot.value);
        AddToWorld(slot.value);
      }
  }
};

namespace {

/// Per-pair friction and bounciness from both colliders' materials.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
  auto material = [](const btCollisionObjectWrapper* w) -> const PhysicsMaterial* {
    if (auto* m = static_cast<const PhysicsMaterial*>(w->getCollisionShape()->getUserPointer()))
      return m;
    // A triangle of a mesh: its parent's collider holds the material.
    const btCollisionShape* s = w->getCollisionObject()->getCollisionShape();
    if (s->isCompound()) {
      auto* compound = static_cast<const btCompoundShape*>(s);
      if (compound->getNumChildShapes() > 0)
        return static_cast<const PhysicsMaterial*>(compound->getChildShape(0)->getUserPointer());
    }
    return nullptr;
  };
  static const PhysicsMaterial kDefault;
  const PhysicsMaterial* a = material(w0);
  const PhysicsMaterial* b = material(w1);
  if (!a) a = &kDefault;
  if (!b) b = &kDefault;
  cp.m_combinedFriction = Combine(a->friction, b->friction, a->frictionCombine, b->frictionCombine);
  cp.m_combinedRestitution =
      Combine(a->bounciness, b->bounciness, a->bounceCombine, b->bounceCombine);
  return true;
}

}  // namespace

// --- PhysicsWorld -----------------------------------------------------------

PhysicsWorld::PhysicsWorld(const PhysicsWorldDef& def) : impl_(std::make_unique<Impl>(def)) {
  gContactAddedCallback = CombineMaterials;
}

PhysicsWorld::~PhysicsWorld() {
  for (std::uint32_t i = 0; i < impl_->joints.slots.size(); ++i)
    if (impl_->joints.slots[i].alive) {
      JointId id;
      id.index = i;
      id.generation = impl_->joints.slots[i].generation;
      impl_->DestroyJointNow(id);
    }
  for (auto& slot : impl_->bodies.slots)
    if (slot.value.body) impl_->RemoveFromWorld(slot.value);
}

void PhysicsWorld::Step(float seconds) {
  Impl& w = *impl_;
  if (w.delivering) {
    Log::Error("[PhysicsWorld.Step] called from a contact listener; step after the handler returns");
    return;
  }
  if (!(seconds > 0.f) || !std::isfinite(seconds)) return;
  w.contacts.clear();
  w.breaks.clear();
  w.world.stepSimulation(seconds, 0, seconds);
  w.AfterStep(seconds);
  w.Deliver();
}

void PhysicsWorld::SetAutoSimulation(bool enabled) {
  impl_->autoSimulation = enabled;
  impl_->autoAccumulator = 0.f;
}
bool PhysicsWorld::AutoSimulation() const { return impl_->autoSimulation; }

int PhysicsWorld::AutoStep(float frameSeconds, float fixedStep) {
  Impl& w = *impl_;
  if (!w.autoSimulation || !(fixedStep > 0.f) || !(frameSeconds > 0.f)) return 0;
  w.autoAccumulator += frameSeconds;
  int steps = 0;
  while (w.autoAccumulator >= fixedStep && steps < w.def.maxAutoStepsPerFrame) {
    Step(fixedStep);
    w.autoAccumulator -= fixedStep;
    ++steps;
  }
  if (steps == w.def.maxAutoStepsPerFrame) w.autoAccumulator = std::min(w.autoAccumulator, fixedStep);
  return steps;
}

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
  impl_->world.setGravity(ToBt(gravity));
  for (auto& slot : impl_->bodies.slots)
    if (slot.alive && slot.value.def.useGravity) slot.value.body->setGravity(ToBt(gravity));
}
glm::vec3 PhysicsWorld::Gravity() const { return ToGlm(impl_->world.getGravity()); }
void PhysicsWorld::SetSolverIterations(int iterations) {
  impl_->world.getSolverInfo().m_numIterations = std::max(1, iterations);
}

// --- layers -----------------------------------------------------------------

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || b < 0 || a >= kPhysicsLayerCount || b >= kPhysicsLayerCount) {
    Log::Error(Format("[PhysicsWorld.SetLayerCollision] no layer {0} or {1}", a, b));
    return;
  }
  auto& rows = impl_->layerRows;
  if (collide) {
    rows[a] |= 1u << b;
    rows[b] |= 1u << a;
  } else {
    rows[a] &= ~(1u << b);
    rows[b] &= ~(1u << a);
  }
  impl_->ReAddAll();
}
bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (a < 0 || b < 0 || a >= kPhysicsLayerCount || b >= kPhysicsLayerCount) return false;
  return (impl_->layerRows[a] >> b) & 1u;
}
std::uint32_t PhysicsWorld::LayerCollisionMask(int layer) const {
  return layer >= 0 && layer < kPhysicsLayerCount ? impl_->layerRows[layer] : 0u;
}

// --- bodies -----------------------------------------------------------------

BodyId PhysicsWorld::CreateBody(const BodyDef& def, const std::vector<ColliderDef>& colliders) {
  Impl& w = *impl_;
  if (def.layer < 0 || def.layer >= kPhysicsLayerCount) {
    Log::Error(Format("[PhysicsWorld.CreateBody] no layer {0}", def.layer));
    return {};
  }
  if (!def.isStatic && !def.isKinematic && !(def.mass > 0.f)) {
    Log::Error(Format("[PhysicsWorld.CreateBody] a dynamic body needs a mass above 0 (got {0})", def.mass));
    return {};
  }
  std::uint32_t index = w.bodies.Allocate();
  BodyData& b = w.bodies.slots[index].value;
  b.def = def;
  for (const ColliderDef& c : colliders) w.AttachCollider(index, c);
  w.RebuildShape(b);
  b.body->setUserPointer(&w);
  b.body->setUserIndex(static_cast<int>(index));
  // A frozen axis has no speed either: the body starts still along it.
  b.body->setLinearVelocity(ToBt(def.velocity) * b.body->getLinearFactor());
  b.body->setAngularVelocity(ToBt(def.angularVelocity) * b.body->getAngularFactor());
  w.AddToWorld(b);
  return w.BodyHandle(index);
}

void PhysicsWorld::DestroyBody(BodyId id) {
  Impl& w = *impl_;
  if (!w.bodies.Get(id)) return;
  w.bodies.Kill(id.index);
  if (w.delivering) w.deferred.push_back([&w, index = id.index] { w.DestroyBodyNow(index); });
  else w.DestroyBodyNow(id.index);
}

bool PhysicsWorld::IsValid(BodyId id) const { return impl_->bodies.Get(id) != nullptr; }
bool PhysicsWorld::IsValid(ColliderId id) const { return impl_->colliders.Get(id) != nullptr; }
bool PhysicsWorld::IsValid(JointId id) const { return impl_->joints.Get(id) != nullptr; }

ColliderId PhysicsWorld::AddCollider(BodyId id, const ColliderDef& def) {
  Impl& w = *impl_;
  BodyData* b = w.bodies.Get(id);
  if (!b) return {};
  ColliderId c = w.AttachCollider(id.index, def);
  if (!c.IsNull()) w.RebuildShape(*b);
  return c;
}

std::vector<ColliderId> PhysicsWorld::Colliders(BodyId id) const {
  const BodyData* b = impl_->bodies.Get(id);
  return b ? b->colliders : std::vector<ColliderId>{};
}

BodyId PhysicsWorld::ColliderBody(ColliderId id) const {
  const ColliderData* c = impl_->colliders.Get(id);
  return c ? impl_->BodyHandle(c->body) : BodyId{};
}

void PhysicsWorld::SetEnabled(BodyId id, bool enabled) {
  Impl& w = *impl_;
  BodyData* b = w.bodies.Get(id);
  if (!b || b->def.enabled == enabled) return;
  auto apply = [&w, id, enabled] {
    BodyData* body = w.bodies.Get(id);
    if (!body) return;
    body->def.enabled = enabled;
    if (enabled) w.AddToWorld(*body);
    else w.RemoveFromWorld(*body);
    for (JointId j : body->joints)
      if (JointData* jd = w.joints.Get(j)) w.RefreshJoint(*jd);
  };
  if (w.delivering) w.deferred.push_back(apply);
  else apply();
}

bool PhysicsWorld::Enabled(BodyId id) const {
  const BodyData* b = impl_->bodies.Get(id);
  return b && b->def.enabled;
}

void PhysicsWorld::SetPose(BodyId id, glm::vec3 position, glm::quat rotation) {
  Impl& w = *impl_;
  BodyData* b = w.bodies.Get(id);
  if (!b) return;
  btTransform t = w.CenterTransform(*b, position, rotation);
  b->motion->setWorldTransform(t);
  if (b->def.isKinematic && !b->def.isStatic) return;  // the next step reads the motion state
  b->body->setWorldTransform(t);
  b->body->setInterpolationWorldTransform(t);
  if (b->inWorld) w.world.updateSingleAabb(b->body.get());
}

void PhysicsWorld::Teleport(BodyId id, glm::vec3 position, glm::quat rotation) {
  Impl& w = *impl_;
  BodyData* b = w.bodies.Get(id);
  if (!b) return;
  btTransform t = w.CenterTransform(*b, position, rotation);
  b->motion->setWorldTransform(t);
  b->body->setWorldTransform(t);
  // A kinematic body's speed comes from the move since its last pose: there is none.
  b->body->setInterpolationWorldTransform(t);
  if (b->inWorld) w.world.updateSingleAabb(b->body.get());
}

glm::vec3 PhysicsWorld::Position(BodyId id) const {
  const BodyData* b = impl_->bodies.Get(id);
  return b ? ToGlm(impl_->CurrentPose(*b).getOrigin()) : glm::vec3(0.f);
}
glm::quat PhysicsWorld::Rotation(BodyId id) const {
  const BodyData* b = impl_->bodies.Get(id);
  return b ? ToGlm(impl_->CurrentPose(*b).getRotation()) : glm::quat(1, 0, 0, 0);
}
glm::vec3 PhysicsWorld::CenterOfMass(BodyId id) const {
  const BodyData* b = impl_->bodies.Get(id);
  return b ? ToGlm(impl_->CurrentCenter(*b).getOrigin()) : glm::vec3(0.f);
}

void PhysicsWorld::SetVelocity(BodyId id, glm::vec3 v) {
  if (BodyData* b = impl_->bodies.Get(id))
    b->body->setLinearVelocity(ToBt(v) * b->body->getLinearFactor());
}
glm::vec3 PhysicsWorld::Velocity(BodyId id) const {
  const BodyData* b = impl_->bodies.Get(id);
  return b ? ToGlm(b->body->getLinearVelocity()) : glm::vec3(0.f);
}
void PhysicsWorld::SetAngularVelocity(BodyId id, glm::vec3 v) {
  if (BodyData* b = impl_->bodies.Get(id))
    b->body->setAngularVelocity(ToBt(v) * b->body->getAngularFactor());
}
glm::vec3 PhysicsWorld::AngularVelocity(BodyId id) const {
  const BodyData* b = impl_->bodies.Get(id);
  return b ? ToGlm(b->body->getAngularVelocity()) : glm::vec3(0.f);
}
void PhysicsWorld::AddForce(BodyId id, glm::vec3 f) {
  if (BodyData* b = impl_->bodies.Get(id)) b->body->applyCentralForce(ToBt(f));
}
void PhysicsWorld::AddImpulse(BodyId id, glm::vec3 impulse) {
  if (BodyData* b = impl_->bodies.Get(id)) b->body->applyCentralImpulse(ToBt(impulse));
}
void PhysicsWorld::AddTorque(BodyId id, glm::vec3 torque) {
  if (BodyData* b = impl_->bodies.Get(id)) b->body->applyTorque(ToBt(torque));
}

void PhysicsWorld::SetKinematic(BodyId id, bool kinematic) {
  Impl& w = *impl_;
  BodyData* b = w.bodies.Get(id);
  if (!b || b->def.isStatic || b->def.isKinematic == kinematic) return;
  btTransform pose = w.CurrentPose(*b);
  b->def.isKinematic = kinematic;
  // Re-make mass and flags around the current pose.
  btTransform center = pose * btTransform(btQuaternion::getIdentity(), b->com);
  b->body->setWorldTransform(center);
  b->motion->setWorldTransform(center);
  w.RebuildShape(*b);
  if (!kinematic) b->body->setInterpolationWorldTransform(center);
}
bool PhysicsWorld::Kinematic(BodyId id) const {
  const BodyData* b = impl_->bodies.Get(id);
  return b && b->def.isKinematic;
}
void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
  if (BodyData* b = impl_->bodies.Get(id)) {
    b->def.useGravity = useGravity;
    impl_->ApplyMotionFlags(*b);
  }
}
void PhysicsWorld::SetMass(BodyId id, float mass) {
  BodyData* b = impl_->bodies.Get(id);
  if (!b || !(mass > 0.f)) return;
  b->def.mass = mass;
  impl_->RebuildShape(*b);
}
float PhysicsWorld::Mass(BodyId id) const {
  const BodyData* b = impl_->bodies.Get(id);
  return b ? b->def.mass : 0.f;
}
void PhysicsWorld::SetDrag(BodyId id, float drag) {
  if (BodyData* b = impl_->bodies.Get(id)) {
    b->def.drag = drag;
    impl_->ApplyMotionFlags(*b);
  }
}
void PhysicsWorld::SetAngularDrag(BodyId id, float drag) {
  if (BodyData* b = impl_->bodies.Get(id)) {
    b->def.angularDrag = drag;
    impl_->ApplyMotionFlags(*b);
  }
}
void PhysicsWorld::SetMaxAngularVelocity(BodyId id, float radiansPerSecond) {
  if (BodyData* b = impl_->bodies.Get(id)) b->def.maxAngularVelocity = std::max(0.f, radiansPerSecond);
}
float PhysicsWorld::MaxAngularVelocity(BodyId id) const {
  const BodyData* b = impl_->bodies.Get(id);
  return b ? b->def.maxAngularVelocity : 0.f;
}
void PhysicsWorld::SetFreeze(BodyId id, std::uint8_t flags) {
  if (BodyData* b = impl_->bodies.Get(id)) {
    b->def.freeze = flags;
    impl_->ApplyMotionFlags(*b);
    btRigidBody& rb = *b->body;
    rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
    rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
  }
}
void PhysicsWorld::SetSolverIterations(BodyId id, int iterations) {
  BodyData* b = impl_->bodies.Get(id);
  if (!b) return;
  b->def.solverIterations = std::max(0, iterations);
  for (JointId j : b->joints)
    if (JointData* jd = impl_->joints.Get(j)) impl_->RefreshJoint(*jd);
}
int PhysicsWorld::SolverIterations(BodyId id) const {
  const BodyData* b = impl_->bodies.Get(id);
  return b ? b->def.solverIterations : 0;
}
void PhysicsWorld::SetContinuousCollision(BodyId id, bool enabled) {
  if (BodyData* b = impl_->bodies.Get(id)) {
    b->def.continuousCollision = enabled;
    impl_->ApplyContinuous(*b);
  }
}
void PhysicsWorld::SetLayer(BodyId id, int layer) {
  BodyData* b = impl_->bodies.Get(id);
  if (!b || b->def.layer == layer) return;
  if (layer < 0 || layer >= kPhysicsLayerCount) {
    Log::Error(Format("[PhysicsWorld.SetLayer] no layer {0}", layer));
    return;
  }
  bool wasIn = b->inWorld;
  impl_->RemoveFromWorld(*b);
  b->def.layer = layer;
  if (wasIn) impl_->AddToWorld(*b);
}
int PhysicsWorld::Layer(BodyId id) const {
  const BodyData* b = impl_->bodies.Get(id);
  return b ? b->def.layer : 0;
}
void PhysicsWorld::SetUserValue(BodyId id, std::uint64_t value) {
  if (BodyData* b = impl_->bodies.Get(id)) b->def.userValue = value;
}
std::uint64_t PhysicsWorld::UserValue(BodyId id) const {
  const BodyData* b = impl_->bodies.Get(id);
  return b ? b->def.userValue : 0;
}

// --- joints -----------------------------------------------------------------

JointId PhysicsWorld::CreateJoint(const JointDef& def) {
  Impl& w = *impl_;
  BodyData* a = w.bodies.Get(def.body);
  BodyData* b = def.connectedBody.IsNull() ? nullptr : w.bodies.Get(def.connectedBody);
  if (!a || (!def.connectedBody.IsNull() && !b) || (b == a)) {
    Log::Error("[PhysicsWorld.CreateJoint] the joint needs a live body and a live other body (or none)");
    return {};
  }
  glm::vec3 x = def.axis, y = def.secondaryAxis;
  glm::vec3 z = glm::cross(x, y);
  if (glm::length(x) < 1e-6f || glm::length(z) < 1e-6f) {
    Log::Error("[PhysicsWorld.CreateJoint] axis and secondary axis must be non-zero and not parallel");
    return {};
  }
  x = glm::normalize(x);
  z = glm::normalize(z);
  y = glm::cross(z, x);
  btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);  // columns x, y, z
  btTransform poseA = w.CurrentPose(*a);
  btTransform jointInPoseA(basis, ToBt(def.anchor));
  btTransform jointWorld = poseA * jointInPoseA;
  btTransform frameA = btTransform(btQuaternion::getIdentity(), -a->com) * jointInPoseA;

  btRigidBody* rbB = b ? b->body.get() : w.fixedBody;
  btTransform poseB = b ? w.CurrentPose(*b) : btTransform::getIdentity();
  btTransform comB = b ? btTransform(btQuaternion::getIdentity(), b->com) : btTransform::getIdentity();
  btTransform frameBInPose = poseB.inverse() * jointWorld;  // same orientation as A's frame now
  JointDef stored = def;
  if (!def.autoConfigureConnectedAnchor) frameBInPose.setOrigin(ToBt(def.connectedAnchor));
  else stored.connectedAnchor = ToGlm(frameBInPose.getOrigin());
  btTransform frameB = comB.inverse() * frameBInPose;

  std::uint32_t index = w.joints.Allocate();
  JointData& j = w.joints.slots[index].value;
  j.def = stored;
  j.constraint = std::make_unique<bullet::ConfigurableConstraint>(*a->body, *rbB, frameA, frameB);
  j.feedback = std::make_unique<btJointFeedback>();
  j.constraint->setJointFeedback(j.feedback.get());
  w.ApplyJointSettings(j);
  JointId id;
  id.index = index;
  id.generation = w.joints.slots[index].generation;
  a->joints.push_back(id);
  if (b) b->joints.push_back(id);
  w.RefreshJoint(j);
  return id;
}

void PhysicsWorld::DestroyJoint(JointId id) {
  Impl& w = *impl_;
  if (!w.joints.Get(id)) return;
  if (w.delivering) {
    w.deferred.push_back([&w, id] { w.DestroyJointNow(id); });
    return;
  }
  w.DestroyJointNow(id);
}

JointDef PhysicsWorld::Joint(JointId id) const {
  const JointData* j = impl_->joints.Get(id);
  return j ? j->def : JointDef{};
}

void PhysicsWorld::SetDrive(JointId id, const JointDrive& drive) {
  if (JointData* j = impl_->joints.Get(id)) {
    j->def.slerpDrive = drive;
    j->constraint->settings.drive = drive;
  }
}
JointDrive PhysicsWorld::Drive(JointId id) const {
  const JointData* j = impl_->joints.Get(id);
  return j ? j->def.slerpDrive : JointDrive{};
}
void PhysicsWorld::SetTargetRotation(JointId id, glm::quat target) {
  if (JointData* j = impl_->joints.Get(id)) {
    j->def.targetRotation = target;
    impl_->ApplyJointSettings(*j);
  }
}
void PhysicsWorld::SetTargetAngularVelocity(JointId id, glm::vec3 target) {
  if (JointData* j = impl_->joints.Get(id)) {
    j->def.targetAngularVelocity = target;
    j->constraint->settings.targetAngularVelocity = ToBt(target);
  }
}
void PhysicsWorld::SetAngularMotion(JointId id, JointMotion x, JointMotion y, JointMotion z) {
  if (JointData* j = impl_->joints.Get(id)) {
    j->def.angularXMotion = x;
    j->def.angularYMotion = y;
    j->def.angularZMotion = z;
    impl_->ApplyJointSettings(*j);
  }
}
void PhysicsWorld::SetProjection(JointId id, bool enabled) {
  if (JointData* j = impl_->joints.Get(id)) j->def.projection = enabled;
}
void PhysicsWorld::SetBreakForce(JointId id, float force, float torque) {
  if (JointData* j = impl_->joints.Get(id)) {
    j->def.breakForce = force;
    j->def.breakTorque = torque;
  }
}

// --- queries ----------------------------------------------------------------

namespace {

struct RayFilter {
  bool hitTriggers;
  bool Accept(const btCollisionObject* o) const {
    return hitTriggers || !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
  }
};

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
  ClosestRay(const btVector3& from, const btVector3& to, RayFilter f)
      : ClosestRayResultCallback(from, to), filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ClosestRayResultCallback::needsCollision(proxy) &&
           filter.Accept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
  }
  RayFilter filter;
  int childIndex = -1;
};

struct AllRays : btCollisionWorld::AllHitsRayResultCallback {
  AllRays(const btVector3& from, const btVector3& to, RayFilter f)
      : AllHitsRayResultCallback(from, to), filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return AllHitsRayResultCallback::needsCollision(proxy) &&
           filter.Accept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    childIndices.push_back(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
    return AllHitsRayResultCallback::addSingleResult(r, normalInWorld);
  }
  RayFilter filter;
  std::vector<int> childIndices;
};

}  // namespace

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                           std::uint32_t layerMask, RayHit* hit, bool hitTriggers) const {
  if (glm::length(direction) < 1e-9f || !(maxDistance > 0.f)) return false;
  float length = std::min(maxDistance, 1e5f);
  btVector3 from = ToBt(origin), to = ToBt(origin + glm::normalize(direction) * length);
  ClosestRay cb(from, to, RayFilter{hitTriggers});
  cb.m_collisionFilterGroup = -1;
  cb.m_collisionFilterMask = static_cast<int>(layerMask);
  impl_->world.rayTest(from, to, cb);
  if (!cb.hasHit() || cb.m_collisionObject->getUserPointer() != impl_.get()) return false;
  if (hit) {
    std::uint32_t index = static_cast<std::uint32_t>(cb.m_collisionObject->getUserIndex());
    const BodyData& b = impl_->bodies.slots[index].value;
    hit->body = impl_->BodyHandle(index);
    hit->collider = impl_->ColliderOf(b, cb.childIndex);
    hit->userValue = b.def.userValue;
    hit->layer = b.def.layer;
    hit->point = ToGlm(cb.m_hitPointWorld);
    hit->normal = ToGlm(cb.m_hitNormalWorld.normalized());
    hit->distance = cb.m_closestHitFraction * length;
  }
  return true;
}

std::vector<RayHit> PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 direction,
                                             float maxDistance, std::uint32_t layerMask,
                                             bool hitTriggers) const {
  std::vector<RayHit> hits;
  if (glm::length(direction) < 1e-9f || !(maxDistance > 0.f)) return hits;
  float length = std::min(maxDistance, 1e5f);
  btVector3 from = ToBt(origin), to = ToBt(origin + glm::normalize(direction) * length);
  AllRays cb(from, to, RayFilter{hitTriggers});
  cb.m_collisionFilterGroup = -1;
  cb.m_collisionFilterMask = static_cast<int>(layerMask);
  impl_->world.rayTest(from, to, cb);
  for (int i = 0; i < cb.m_collisionObjects.size(); ++i) {
    const btCollisionObject* o = cb.m_collisionObjects[i];
    if (o->getUserPointer() != impl_.get()) continue;
    std::uint32_t index = static_cast<std::uint32_t>(o->getUserIndex());
    const BodyData& b = impl_->bodies.slots[index].value;
    RayHit h;
    h.body = impl_->BodyHandle(index);
    h.collider = impl_->ColliderOf(b, cb.childIndices[i]);
    h.userValue = b.def.userValue;
    h.layer = b.def.layer;
    h.point = ToGlm(cb.m_hitPointWorld[i]);
    h.normal = ToGlm(cb.m_hitNormalWorld[i].normalized());
    h.distance = cb.m_hitFractions[i] * length;
    hits.push_back(h);
  }
  std::sort(hits.begin(), hits.end(), [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
  return hits;
}

namespace {

/// Closest point of a capsule, sphere or box in its own frame; `p` itself
/// when it is inside.
glm::vec3 ClosestOnPrimitive(const ColliderDef& c, glm::vec3 p) {
  switch (c.shape) {
    case ColliderShape::Box:
      return glm::clamp(p, -0.5f * c.size, 0.5f * c.size);
    case ColliderShape::Sphere: {
      float d = glm::length(p);
      return d <= c.radius ? p : p * (c.radius / d);
    }
    case ColliderShape::Capsule: {
      int k = static_cast<int>(c.axis);
      float half = std::max(0.f, 0.5f * c.height - c.radius);
      glm::vec3 core(0.f);
      core[k] = std::clamp(p[k], -half, half);
      glm::vec3 d = p - core;
      float length = glm::length(d);
      return length <= c.radius ? p : core + d * (c.radius / length);
    }
    default:
      return p;
  }
}

}  // namespace

glm::vec3 PhysicsWorld::ClosestPoint(ColliderId id, glm::vec3 point) const {
  const ColliderData* c = impl_->colliders.Get(id);
  if (!c) return point;
  const BodyData& b = impl_->bodies.slots[c->body].value;
  btTransform world = impl_->CurrentPose(b) *
                      btTransform(ToBt(glm::normalize(c->def.rotation)), ToBt(c->def.center));
  switch (c->def.shape) {
    case ColliderShape::Box:
    case ColliderShape::Sphere:
    case ColliderShape::Capsule:
      // Exact: the engine's shapes carry a rounding margin that would cut
      // the corners of a box.
      return ToGlm(world * ToBt(ClosestOnPrimitive(c->def, ToGlm(world.invXform(ToBt(point))))));
    case ColliderShape::TriangleMesh: {
      glm::vec3 best = point;
      float bestDistance = FLT_MAX;
      for (std::size_t t = 0; t + 2 < c->def.indices.size(); t += 3) {
        glm::vec3 v[3];
        for (int k = 0; k < 3; ++k) v[k] = ToGlm(world * ToBt(c->def.points[c->def.indices[t + k]]));
        glm::vec3 q = ClosestOnTriangle(point, v[0], v[1], v[2]);
        float d = glm::length(q - point);
        if (d < bestDistance) bestDistance = d, best = q;
      }
      return best;
    }
    case ColliderShape::ConvexHull:
      break;
  }
  btGjkEpaSolver2::sResults results;
  auto* convex = static_cast<const btConvexShape*>(c->shape.get());
  btGjkEpaSolver2::SignedDistance(ToBt(point), 0, convex, world, results);
  if (results.status != btGjkEpaSolver2::sResults::Separated) return point;
  // The witness lies on the hull grown by its margin; the hull's own
  // surface is one margin further in.
  return ToGlm(results.witnesses[0] - results.normal * convex->getMargin());
}

// --- events -----------------------------------------------------------------

void PhysicsWorld::SetContactListener(ContactListener listener) {
  impl_->contactListener = std::move(listener);
}
void PhysicsWorld::SetJointBreakListener(JointBreakListener listener) {
  impl_->breakListener = std::move(listener);
}
const std::vector<ContactEvent>& PhysicsWorld::LastContacts() const { return impl_->contacts; }
const std::vector<JointBreakEvent>& PhysicsWorld::LastJointBreaks() const { return impl_->breaks; }
int PhysicsWorld::BodyCount() const { return impl_->bodies.Count(); }
int PhysicsWorld::JointCount() const { return impl_->joints.Count(); }

}  // namespace host
