#include "platform/bullet/configurable_constraint.h"

#include <cfloat>

#include "platform/bullet/bullet_math.h"

namespace host::bullet {

ConfigurableConstraint::ConfigurableConstraint(btRigidBody& a, btRigidBody& b,
                                               const btTransform& frameA,
                                               const btTransform& frameB)
    : btTypedConstraint(MAX_CONSTRAINT_TYPE, a, b), frameA_(frameA), frameB_(frameB) {
  setUserConstraintType(kUserType);
}

btVector3 ConfigurableConstraint::AnchorA() const {
  return m_rbA.getCenterOfMassTransform() * frameA_.getOrigin();
}

btVector3 ConfigurableConstraint::AnchorB() const {
  return m_rbB.getCenterOfMassTransform() * frameB_.getOrigin();
}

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
  if (q.w() < 0) q = -q;
  *twist = 2 * btAtan2(q.x(), q.w());
  *swing = RotationVector(q * btQuaternion(btVector3(1, 0, 0), *twist).inverse());
}

btQuaternion FromRotationVector(const btVector3& v) {
  btScalar angle = v.length();
  if (angle < btScalar(1e-9)) return btQuaternion::getIdentity();
  return btQuaternion(v / angle, angle);
}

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
  return FromRotationVector(swing) * btQuaternion(btVector3(1, 0, 0), twist);
}

namespace {

/// The cross-product matrix [r]x, so that [r]x v = r x v.
btMatrix3x3 Skew(const btVector3& r) {
  return btMatrix3x3(0, -r.z(), r.y(), r.z(), 0, -r.x(), -r.y(), r.x(), 0);
}

}  // namespace

void ConfigurableConstraint::AddDriveRows(const btTransform& jointB, const btQuaternion& relative,
                                          const btVector3& rA, const btVector3& rB) {
  const JointDrive& drive = settings.drive;
  if (!(drive.positionSpring > 0 || drive.positionDamper > 0) || !(drive.maximumForce > 0)) return;
  // Goal: relative rotation == inverse(target). The rotation that takes the
  // current relative rotation there, seen in B's joint frame, then in world.
  // A goal beyond the limits is pulled onto them, so that the drive and the
  // limit rows never fight each other.
  btQuaternion goal = ClampToLimits(settings.targetRotation.inverse().normalized());
  btVector3 theta = jointB.getBasis() * RotationVector(goal * relative.inverse());
  btVector3 omega = jointB.getBasis() * settings.targetAngularVelocity;

  // A pure torque turns a bone about its centre of mass and so drags the
  // anchor along, which the anchor rows then undo: with a few solver
  // iterations the two never agree and a chain sags off its targets. The
  // drive rows therefore carry, besides the torque, the linear impulse at
  // the anchor that keeps it still (they are made orthogonal to the anchor
  // rows in the bodies' mass metric), and they act along the principal axes
  // of the joint's inertia about the anchor, so that they do not disturb one
  // another either. With the anchor held, the velocity a row measures is
  // still the relative angular velocity about its axis, and the impulse it
  // applies is still a pure joint torque about the anchor.
  const btScalar invMassA = m_rbA.getInvMass(), invMassB = m_rbB.getInvMass();
  const btMatrix3x3 WA = m_rbA.getInvInertiaTensorWorld().scaled(m_rbA.getAngularFactor());
  const btMatrix3x3 WB = m_rbB.getInvInertiaTensorWorld().scaled(m_rbB.getAngularFactor());
  const bool anchorLocked = settings.linear[0] == JointMotion::Locked &&
                            settings.linear[1] == JointMotion::Locked &&
                            settings.linear[2] == JointMotion::Locked;
  btMatrix3x3 coupling(0, 0, 0, 0, 0, 0, 0, 0, 0);  // anchor rows' reply to a torque
  btMatrix3x3 anchorInverse(0, 0, 0, 0, 0, 0, 0, 0, 0);
  btMatrix3x3 inertia = WA + WB;  // inverse joint inertia about the anchor
  if (anchorLocked) {
    const btMatrix3x3 skewA = Skew(rA), skewB = Skew(rB);
    btMatrix3x3 anchorMass = btMatrix3x3::getIdentity() * (invMassA + invMassB) +
                             skewA.transpose() * WA * skewA + skewB.transpose() * WB * skewB;
    if (anchorMass.determinant() > SIMD_EPSILON) {
      coupling = skewA.transpose() * WA + skewB.transpose() * WB;
      anchorInverse = anchorMass.inverse();
      inertia = inertia - coupling.transpose() * anchorInverse * coupling;
    }
  }
  btMatrix3x3 axes;
  btMatrix3x3 diagonal = inertia;
  diagonal.diagonalize(axes, btScalar(1e-6), 16);
  for (int i = 0; i < 3; ++i) {
    const btVector3 axis = axes.getColumn(i).normalized();
    const btVector3 beta = -(anchorInverse * (coupling * axis));
    Row& row = rows_[rowCount_];
    row = Row{};
    row.linA = beta;
    row.angA = axis + rA.cross(beta);
    row.linB = -beta;
    row.angB = -axis - rB.cross(beta);
    // Exactly the effective mass the solver will compute for this row.
    const btScalar denominator = row.linA.length2() * invMassA + row.angA.dot(WA * row.angA) +
                                 row.linB.length2() * invMassB + row.angB.dot(WB * row.angB);
    if (!(denominator > SIMD_EPSILON)) continue;  // both sides immovable
    row.drive = true;
    row.driveTheta = theta.dot(axis);
    row.driveOmega = omega.dot(axis);
    row.effectiveMass = 1 / denominator;
    ++rowCount_;
  }
}

void ConfigurableConstraint::getInfo1(btConstraintInfo1* info) {
  BT_PROFILE("joint rows");
  rowCount_ = 0;
  // Between two bodies that nothing moves (a kinematic puppet hips held on
  // the world) there is nothing to solve, and a row would divide by zero.
  if (m_rbA.getInvMass() == 0 && m_rbB.getInvMass() == 0) {
    info->m_numConstraintRows = 0;
    info->nub = 0;
    return;
  }
  const btTransform jointA = m_rbA.getCenterOfMassTransform() * frameA_;
  const btTransform jointB = m_rbB.getCenterOfMassTransform() * frameB_;
  const btVector3 pA = jointA.getOrigin(), pB = jointB.getOrigin();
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
  AddDriveRows(jointB, relative, rA, rB);
  const btVector3 axes[3] = {jointA.getBasis().getColumn(0), jointB.getBasis().getColumn(1),
                             jointB.getBasis().getColumn(2)};
  for (int i = 0; i < 3; ++i) {
    switch (settings.angular[i]) {
      case JointMotion::Locked:
        AddAngularRow(axes[i], -value[i], -SIMD_INFINITY, SIMD_INFINITY);
        break;
      case JointMotion::Limited:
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
    btScalar offset = (pA - pB).dot(axis);
    switch (settings.linear[i]) {
      case JointMotion::Locked:
        AddLinearRow(axis, rA, rB, -offset, -SIMD_INFINITY, SIMD_INFINITY);
        break;
      case JointMotion::Limited:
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
    const int s = j * info->rowskip;
    for (int k = 0; k < 3; ++k) {
      info->m_J1linearAxis[s + k] = row.linA[k];
      info->m_J1angularAxis[s + k] = row.angA[k];
      info->m_J2linearAxis[s + k] = row.linB[k];
      info->m_J2angularAxis[s + k] = row.angB[k];
    }
    if (row.drive) {
      const btScalar k = drive.positionSpring, d = drive.positionDamper;
      const btScalar stiffness = h * k + d;  // > 0: checked when the rows were made
      info->m_constraintError[s] = (k * row.driveTheta + d * row.driveOmega) / stiffness;
      info->cfm[s] = row.effectiveMass / (h * stiffness);
      const btScalar limit =
          drive.maximumForce >= FLT_MAX ? SIMD_INFINITY : btScalar(drive.maximumForce) * h;
      info->m_lowerLimit[s] = -limit;
      info->m_upperLimit[s] = limit;
    } else {
      info->m_constraintError[s] = info->fps * info->erp * row.error;
      info->m_lowerLimit[s] = row.lower;
      info->m_upperLimit[s] = row.upper;
    }
  }
}

}  // namespace host::bullet
