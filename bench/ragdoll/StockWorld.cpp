/*
 * Rebuilds a live physics world's rigid bodies and configurable joints in a plain Bullet world, so
 * the same scene can be stepped by the stock solver. The constructor copies the bodies first and
 * keeps a map from each source body to its copy, then rebuilds the joints between mapped copies.
 * Bodies and joints are owned here, while collision shapes stay the source's. Step advances only
 * the copy.
 */
#include "StockWorld.h"

#include <cfloat>
#include <map>

#include "platform/bullet/physics_world_impl.h"

namespace host::bullet {

namespace {

std::unique_ptr<btRigidBody> CopyBody(const btRigidBody& source) {
  const btScalar invMass = source.getInvMass();
  const btVector3 invInertia = source.getInvInertiaDiagLocal();
  // Bullet stores inverses but its constructor wants mass and inertia. Zero means immovable and
  // must not be divided: 0.5 becomes 2, while 0 stays 0.
  auto inverse = [](btScalar v) { return v > 0 ? 1 / v : btScalar(0); };
  const btVector3 inertia(inverse(invInertia.x()), inverse(invInertia.y()), inverse(invInertia.z()));
  btRigidBody::btRigidBodyConstructionInfo info(inverse(invMass), nullptr,
                                                const_cast<btCollisionShape*>(source.getCollisionShape()),
                                                inertia);
  info.m_startWorldTransform = source.getWorldTransform();
  info.m_linearDamping = source.getLinearDamping();
  info.m_angularDamping = source.getAngularDamping();
  info.m_friction = source.getFriction();
  info.m_rollingFriction = source.getRollingFriction();
  info.m_restitution = source.getRestitution();
  auto copy = std::make_unique<btRigidBody>(info);
  copy->setCollisionFlags(source.getCollisionFlags());
  copy->setLinearFactor(source.getLinearFactor());
  copy->setAngularFactor(source.getAngularFactor());
  copy->setLinearVelocity(source.getLinearVelocity());
  copy->setAngularVelocity(source.getAngularVelocity());
  copy->setFlags(source.getFlags());
  copy->setCcdMotionThreshold(source.getCcdMotionThreshold());
  copy->setCcdSweptSphereRadius(source.getCcdSweptSphereRadius());
  copy->forceActivationState(source.getActivationState());
  return copy;
}

/// Linear or angular lower/upper limits of one axis as the spring joint
/// takes them: equal for locked, lower above upper for free.
void Limits(JointMotion motion, btScalar low, btScalar high, btScalar* lower, btScalar* upper) {
  switch (motion) {
    case JointMotion::Locked: *lower = *upper = 0; break;
    case JointMotion::Limited: *lower = low, *upper = high; break;
    case JointMotion::Free: *lower = 1, *upper = -1; break;
  }
}

std::unique_ptr<btGeneric6DofSpring2Constraint> CopyJoint(const ConfigurableConstraint& source,
                                                          btRigidBody& a, btRigidBody& b) {
  auto joint = std::make_unique<btGeneric6DofSpring2Constraint>(a, b, source.FrameA(), source.FrameB(),
                                                                RO_XYZ);
  const ConfigurableConstraint::Settings& s = source.settings;
  btVector3 lower, upper;
  // Linear travel is symmetric: a limit of 0.1 allows -0.1 to 0.1. Of the angular axes below, only
  // twist has separate low and high ends.
  for (int i = 0; i < 3; ++i) Limits(s.linear[i], -s.linearLimit, s.linearLimit, &lower[i], &upper[i]);
  joint->setLinearLowerLimit(lower);
  joint->setLinearUpperLimit(upper);
  Limits(s.angular[0], s.lowTwist, s.highTwist, &lower[0], &upper[0]);
  Limits(s.angular[1], -s.swingY, s.swingY, &lower[1], &upper[1]);
  Limits(s.angular[2], -s.swingZ, s.swingZ, &lower[2], &upper[2]);
  joint->setAngularLowerLimit(lower);
  joint->setAngularUpperLimit(upper);
  // The drive's goal as the spring's rest angles.
  btScalar x = 0, y = 0, z = 0;
  // getEulerZYX hands back z first, hence the reversed arguments; rest puts the angles in x, y, z
  // order to match the axis index.
  btMatrix3x3(s.targetRotation.inverse()).getEulerZYX(z, y, x);
  const btScalar rest[3] = {x, y, z};
  for (int i = 0; i < 3; ++i) {
    // The test does not depend on i, so all three axes get a spring or none does. The joint
    // numbers its linear axes 0 to 2, so 3 + i is an angular one.
    if (s.drive.positionSpring <= 0 && s.drive.positionDamper <= 0) continue;
    joint->enableSpring(3 + i, true);
    joint->setStiffness(3 + i, s.drive.positionSpring);
    joint->setDamping(3 + i, s.drive.positionDamper);
    joint->setEquilibriumPoint(3 + i, rest[i]);
  }
  joint->setOverrideNumSolverIterations(source.getOverrideNumSolverIterations());
  return joint;
}

}  // namespace

StockWorld::StockWorld(const PhysicsWorld& source) {
  PhysicsWorld::Impl& w = *source.impl_;
  world_.setGravity(w.world.getGravity());
  world_.getSolverInfo() = w.world.getSolverInfo();
  std::map<const btRigidBody*, btRigidBody*> copies;
  const btCollisionObjectArray& objects = w.world.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    const btRigidBody* body = btRigidBody::upcast(objects[i]);
    if (!body) continue;
    bodies_.push_back(CopyBody(*body));
    btRigidBody* copy = bodies_.back().get();
    const btBroadphaseProxy* proxy = body->getBroadphaseHandle();
    world_.addRigidBody(copy, proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask);
    // addRigidBody can overwrite a dynamic body's gravity with the world's, so the body's own
    // value is set after it.
    copy->setGravity(body->getGravity());
    copies[body] = copy;
  }
  for (int i = 0; i < w.world.getNumConstraints(); ++i) {
    const btTypedConstraint* c = w.world.getConstraint(i);
    // The static_cast below is valid only for this user type; other constraints are not copied.
    if (c->getUserConstraintType() != ConfigurableConstraint::kUserType) continue;
    auto* joint = static_cast<const ConfigurableConstraint*>(c);
    auto a = copies.find(&joint->getRigidBodyA());
    auto b = copies.find(&joint->getRigidBodyB());
    if (a == copies.end() || b == copies.end()) continue;  // joined to the world: not in the puppets
    joints_.push_back(CopyJoint(*joint, *a->second, *b->second));
    // Joined bodies collide or not as in the source.
    const bool apart = !joint->getRigidBodyA().checkCollideWith(&joint->getRigidBodyB());
    world_.addConstraint(joints_.back().get(), apart);
  }
}

StockWorld::~StockWorld() {
  // The vectors are declared after world_ and so destroyed before it; without removal the world
  // would be torn down holding dangling pointers. Joints go first because they refer to the
  // bodies.
  for (auto& j : joints_) world_.removeConstraint(j.get());
  for (auto& b : bodies_) world_.removeRigidBody(b.get());
}

// Zero substeps selects Bullet's variable step: 0.02 runs one step of exactly 0.02, with no time
// carried over.
void StockWorld::Step(float seconds) { world_.stepSimulation(seconds, 0, seconds); }

}  // namespace host::bullet
