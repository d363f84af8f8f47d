/*
 * Joins two rigid bodies with a joint whose three linear and three angular axes can each be
 * locked, limited or free, plus a spring-damper drive on the rotation. For each solve Bullet calls
 * getInfo1, which measures the joint and builds rows_, and then getInfo2, which copies those rows
 * into the solver's arrays. getInfo2 relies on rows_ and rowCount_ from the getInfo1 just before
 * it. Throughout, errors and velocities describe A relative to B, so a positive error asks A to
 * move along the positive axis.
 */
#include "host/bullet/configurable_constraint.h"

#include <cfloat>

#include "host/bullet/bullet_math.h"

namespace host::bullet {

// Both frames are given relative to their body's centre of mass, not to its object's origin.
ConfigurableConstraint::ConfigurableConstraint(btRigidBody& a, btRigidBody& b,
                                               const btTransform& frameA,
                                               const btTransform& frameB)
    : btTypedConstraint(MAX_CONSTRAINT_TYPE, a, b), frameA_(frameA), frameB_(frameB) {}

btVector3 ConfigurableConstraint::AnchorA() const {
  return m_rbA.getCenterOfMassTransform() * frameA_.getOrigin();
}

btVector3 ConfigurableConstraint::AnchorB() const {
  return m_rbB.getCenterOfMassTransform() * frameB_.getOrigin();
}

// The row measures the speed of A's anchor relative to B's along axis. The angular parts follow
// from axis · (w × r) = w · (r × axis). lower and upper bound the impulse, so their signs decide
// which way the row may push.
void ConfigurableConstraint::AddLinearRow(const btVector3& axis, const btVector3& rA,
                                          const btVector3& rB, btScalar positionError,
                                          btScalar lower, btScalar upper) {
  Row& row = rows_[rowCount_++];
  row = Row{};
  row.linA = axis;
  row.angA = rA.cross(axis);
  row.linB = -axis;
  row.angB = -rB.cross(axis);
  row.error = positionError;
  row.lower = lower;
  row.upper = upper;
  row.limit = true;
}

void ConfigurableConstraint::AddAngularRow(const btVector3& axis, btScalar positionError,
                                           btScalar lower, btScalar upper) {
  Row& row = rows_[rowCount_++];
  row = Row{};
  row.linA = row.linB = btVector3(0, 0, 0);
  row.angA = axis;
  row.angB = -axis;
  row.error = positionError;
  row.lower = lower;
  row.upper = upper;
  row.limit = true;
}

namespace {

/// Twist about joint x, then the swing's rotation vector (in y-z).
void SplitTwistSwing(btQuaternion q, btScalar* twist, btVector3* swing) {
  // q and -q are the same rotation; w >= 0 keeps the twist within ±180 degrees. A 270 degree turn
  // about x has x = 0.707 and w = -0.707, and after the flip reads as -90.
  if (q.w() < 0) q = -q;
  *twist = 2 * btAtan2(q.x(), q.w());
  *swing = RotationVector(q * btQuaternion(btVector3(1, 0, 0), *twist).inverse());
}

btQuaternion FromRotationVector(const btVector3& v) {
  btScalar angle = v.length();
  // A vanishing vector has no axis to divide out, so it means no rotation.
  if (angle < btScalar(1e-9)) return btQuaternion::getIdentity();
  return btQuaternion(v / angle, angle);
}

// Locked gives 0 whatever the bounds are; Limited with bounds ±0.5 turns 1.2 into 0.5.
btScalar ClampMotion(btScalar value, JointMotion motion, btScalar low, btScalar high) {
  if (motion == JointMotion::Locked) return 0;
  if (motion == JointMotion::Limited) return btMax(low, btMin(high, value));
  return value;
}

}  // namespace

btQuaternion ConfigurableConstraint::ClampToLimits(const btQuaternion& q) const {
  const JointMotion* m = settings.angular;
  if (m[0] == JointMotion::Free && m[1] == JointMotion::Free && m[2] == JointMotion::Free) return q;
  btScalar twist;
  btVector3 swing;
  SplitTwistSwing(q, &twist, &swing);
  twist = ClampMotion(twist, m[0], settings.lowTwist, settings.highTwist);
  swing.setY(ClampMotion(swing.y(), m[1], -settings.swingY, settings.swingY));
  swing.setZ(ClampMotion(swing.z(), m[2], -settings.swingZ, settings.swingZ));
  swing.setX(0);
  // Swing times twist is the order in which SplitTwistSwing took the rotation apart; swapping the
  // factors would give another rotation.
  return FromRotationVector(swing) * btQuaternion(btVector3(1, 0, 0), twist);
}

void ConfigurableConstraint::AddDriveRows(const btTransform& jointB,
                                          const btQuaternion& relative) {
  const JointDrive& drive = settings.drive;
  if (!(drive.positionSpring > 0 || drive.positionDamper > 0) || !(drive.maximumForce > 0)) return;
  // Goal: relative rotation == inverse(target). The rotation that takes the
  // current relative rotation there, seen in B's joint frame, then in world.
  // A goal beyond the limits is pulled onto them, so that the drive and the
  // limit rows never fight each other.
  btQuaternion goal = ClampToLimits(settings.targetRotation.inverse().normalized());
  // theta is the turn still to make: with the joint at 10 degrees about x and the goal at 30, it
  // is 20 degrees about that axis.
  btVector3 theta = jointB.getBasis() * RotationVector(goal * relative.inverse());
  btVector3 omega = jointB.getBasis() * settings.targetAngularVelocity;
  const btMatrix3x3& invA = m_rbA.getInvInertiaTensorWorld();
  const btMatrix3x3& invB = m_rbB.getInvInertiaTensorWorld();
  // The rows use the world axes because theta and omega have been turned into world space.
  for (int i = 0; i < 3; ++i) {
    btVector3 axis(0, 0, 0);
    axis[i] = 1;
    // This is how readily the pair turns about the axis, both bodies' shares added. Shares of 2
    // and 3 give an effective mass of 1 / 5 = 0.2.
    btScalar denominator = axis.dot(invA * (axis * m_rbA.getAngularFactor())) +
                           axis.dot(invB * (axis * m_rbB.getAngularFactor()));
    if (!(denominator > SIMD_EPSILON)) continue;  // both sides immovable
    Row& row = rows_[rowCount_++];
    row = Row{};
    row.linA = row.linB = btVector3(0, 0, 0);
    row.angA = axis;
    row.angB = -axis;
    row.drive = true;
    row.driveTheta = theta[i];
    row.driveOmega = omega[i];
    row.effectiveMass = 1 / denominator;
  }
}

void ConfigurableConstraint::getInfo1(btConstraintInfo1* info) {
  // Rows are rebuilt from the current poses at each solve. There can be up to nine, three each for
  // drive, angular and linear, and rows_ must have room for them.
  rowCount_ = 0;
  const btTransform jointA = m_rbA.getCenterOfMassTransform() * frameA_;
  const btTransform jointB = m_rbB.getCenterOfMassTransform() * frameB_;
  const btVector3 pA = jointA.getOrigin(), pB = jointB.getOrigin();
  // The lever arms start at the centres of mass, the points whose velocities the solver works
  // with.
  const btVector3 rA = pA - m_rbA.getCenterOfMassPosition();
  const btVector3 rB = pB - m_rbB.getCenterOfMassPosition();

  // Angular rows: relative rotation of A's joint frame in B's, split into a
  // twist about joint x and a swing whose rotation vector lies in y-z.
  btQuaternion relative = jointB.getRotation().inverse() * jointA.getRotation();
  if (relative.w() < 0) relative = -relative;
  btScalar twist;
  btVector3 swing;
  SplitTwistSwing(relative, &twist, &swing);
  const btScalar value[3] = {twist, swing.y(), swing.z()};
  const btScalar low[3] = {settings.lowTwist, -settings.swingY, -settings.swingZ};
  const btScalar high[3] = {settings.highTwist, settings.swingY, settings.swingZ};
  // Gauss-Seidel gives the last rows of a constraint the last word in each
  // iteration: the drive goes first, the hard limits and the anchor after it.
  AddDriveRows(jointB, relative);
  // The twist is applied before the swing, so its axis is A's own x after swinging; the swing
  // components are measured along B's y and z. The order matches value, low and high.
  const btVector3 axes[3] = {jointA.getBasis().getColumn(0), jointB.getBasis().getColumn(1),
                             jointB.getBasis().getColumn(2)};
  for (int i = 0; i < 3; ++i) {
    switch (settings.angular[i]) {
      case JointMotion::Locked:
        AddAngularRow(axes[i], -value[i], -SIMD_INFINITY, SIMD_INFINITY);
        break;
      case JointMotion::Limited:
        // Inside the range no row is made and the axis turns freely. Past it, the one-sided
        // impulse bound lets the row push back but not hold: a twist of 0.6 against a high limit
        // of 0.5 gives error -0.1 and impulses of at most 0.
        if (value[i] > high[i])
          AddAngularRow(axes[i], high[i] - value[i], -SIMD_INFINITY, 0);
        else if (value[i] < low[i])
          AddAngularRow(axes[i], low[i] - value[i], 0, SIMD_INFINITY);
        break;
      case JointMotion::Free:
        break;
    }
  }

  // Linear rows along B's joint axes.
  for (int i = 0; i < 3; ++i) {
    btVector3 axis = jointB.getBasis().getColumn(i);
    // How far A's anchor has moved from B's along this axis.
    btScalar offset = (pA - pB).dot(axis);
    switch (settings.linear[i]) {
      case JointMotion::Locked:
        AddLinearRow(axis, rA, rB, -offset, -SIMD_INFINITY, SIMD_INFINITY);
        break;
      case JointMotion::Limited:
        // Each axis is checked by itself, so with all three limited the anchor may move in a box
        // rather than a sphere. An offset of 0.25 with limit 0.2 gives error -0.05.
        if (offset > settings.linearLimit)
          AddLinearRow(axis, rA, rB, settings.linearLimit - offset, -SIMD_INFINITY, 0);
        else if (offset < -settings.linearLimit)
          AddLinearRow(axis, rA, rB, -settings.linearLimit - offset, 0, SIMD_INFINITY);
        break;
      case JointMotion::Free:
        break;
    }
  }

  info->m_numConstraintRows = rowCount_;
  info->nub = 0;
}

void ConfigurableConstraint::getInfo2(btConstraintInfo2* info) {
  const btScalar h = 1 / info->fps;
  const JointDrive& drive = settings.drive;
  for (int j = 0; j < rowCount_; ++j) {
    const Row& row = rows_[j];
    // Rows lie rowskip scalars apart in the solver's arrays.
    const int s = j * info->rowskip;
    for (int k = 0; k < 3; ++k) {
      info->m_J1linearAxis[s + k] = row.linA[k];
      info->m_J1angularAxis[s + k] = row.angA[k];
      info->m_J2linearAxis[s + k] = row.linB[k];
      info->m_J2angularAxis[s + k] = row.angB[k];
    }
    if (row.drive) {
      const btScalar k = drive.positionSpring, d = drive.positionDamper;
      // The drive is an implicit spring-damper, evaluated at the end of the step so that stiff
      // springs stay stable: impulse = h * (k * (theta - h * v) + d * (omega - v)). Solved for v,
      // this gives the target speed below and a softness of 1 / (h * stiffness), which
      // effectiveMass scales to the solver's units. With h = 0.02, k = 100, d = 2, theta = 0.1 and
      // omega = 0, stiffness is 4 and the target speed 2.5, half of what would close the gap in
      // one step.
      const btScalar stiffness = h * k + d;  // > 0: checked when the rows were made
      info->m_constraintError[s] = (k * row.driveTheta + d * row.driveOmega) / stiffness;
      info->cfm[s] = row.effectiveMass / (h * stiffness);
      // The solver bounds impulses, so the maximum is multiplied by the step: 500 at h = 0.02
      // allows 10. FLT_MAX stands for no bound.
      const btScalar limit =
          drive.maximumForce >= FLT_MAX ? SIMD_INFINITY : btScalar(drive.maximumForce) * h;
      info->m_lowerLimit[s] = -limit;
      info->m_upperLimit[s] = limit;
    } else {
      // erp is the share of the error corrected per step: an error of 0.1 at 60 steps per second
      // and erp 0.2 asks for a speed of 1.2. cfm keeps the value the solver put there.
      info->m_constraintError[s] = info->fps * info->erp * row.error;
      info->m_lowerLimit[s] = row.lower;
      info->m_upperLimit[s] = row.upper;
    }
  }
}

}  // namespace host::bullet
