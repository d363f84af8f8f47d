/*
 * Bodies turning close to Bullet's per-step angle limit have their rotation saved before the base
 * class integrates; afterwards the full turn is rebuilt from that saved rotation, keeping the base
 * class's position.
 */
#include "platform/bullet/exact_rotation_world.h"

namespace host::bullet {

void ExactRotationWorld::integrateTransforms(btScalar h) {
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
    // Only bodies above the speed threshold are listed, so the division never meets zero.
    t.setRotation((btQuaternion(w / speed, speed * h) * f.rotation).normalized());
    f.body->setCenterOfMassTransform(t);
    f.body->setInterpolationWorldTransform(t);
    if (f.body->getMotionState()) f.body->getMotionState()->setWorldTransform(t);
  }
}

}  // namespace host::bullet
