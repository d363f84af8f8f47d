#pragma once
// A configurable joint as one Bullet constraint: per-axis linear rows
// (locked or limited), twist/swing angular rows (locked or limited) and the
// slerp rotation drive as three implicit spring-damper rows.
//
// The drive rows are soft constraints whose softness is derived from the
// spring k, damper d and step h every step, so the spring is integrated
// implicitly: for a row along e with effective mass m = 1/(e·(IA⁻¹+IB⁻¹)·e)
//   ERP = hk/(hk+d), target velocity = (kθ + dω_target)/(hk+d),
//   cfm = m/(h(hk+d)), impulse within ±maxForce·h.
// That is the exact backward-Euler step of the damped spring for each row,
// stable for any k, d and h. The drive rows also carry the anchor impulse
// that keeps the anchor still and act on the joint's principal axes (see
// AddDriveRows); the whole puppet's rows are then solved together by
// DirectJointSolver.
#include <btBulletDynamicsCommon.h>

#include "platform/physics.h"

namespace host::bullet {

class ConfigurableConstraint : public btTypedConstraint {
 public:
  struct Settings {
    JointMotion linear[3] = {JointMotion::Locked, JointMotion::Locked, JointMotion::Locked};
    JointMotion angular[3] = {JointMotion::Free, JointMotion::Free, JointMotion::Free};
    btScalar linearLimit = 0;
    btScalar lowTwist = 0, highTwist = 0;  ///< radians
    btScalar swingY = 0, swingZ = 0;       ///< radians
    JointDrive drive;
    btQuaternion targetRotation = btQuaternion::getIdentity();  ///< joint space
    btVector3 targetAngularVelocity{0, 0, 0};                    ///< joint space, rad/s
  };

  /// Marks our constraints among the solver's rows (see DirectJointSolver).
  static constexpr int kUserType = 0x6a6f696e;

  /// frameA / frameB: the joint frame in each body's centre-of-mass frame.
  ConfigurableConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                         const btTransform& frameB);

  void getInfo1(btConstraintInfo1* info) override;
  void getInfo2(btConstraintInfo2* info) override;
  void setParam(int, btScalar, int) override {}
  btScalar getParam(int, int) const override { return 0; }

  Settings settings;
  /// World anchor points on A and B (as of the bodies' current poses).
  btVector3 AnchorA() const;
  btVector3 AnchorB() const;
  /// The joint frame in A's and B's centre-of-mass frames.
  const btTransform& FrameA() const { return frameA_; }
  const btTransform& FrameB() const { return frameB_; }

 private:
  struct Row {
    btVector3 linA, angA, linB, angB;
    btScalar error = 0;  ///< velocity-level target (already divided by h for springs)
    btScalar lower = -SIMD_INFINITY, upper = SIMD_INFINITY;
    bool drive = false;  ///< softness depends on h: finished in getInfo2
    btScalar driveTheta = 0, driveOmega = 0, effectiveMass = 0;
    bool limit = false;  ///< error is a position error to be scaled by erp/h
  };
  void AddAngularRow(const btVector3& axis, btScalar positionError, btScalar lower,
                     btScalar upper);
  void AddLinearRow(const btVector3& axis, const btVector3& rA, const btVector3& rB,
                    btScalar positionError, btScalar lower, btScalar upper);
  void AddDriveRows(const btTransform& jointB, const btQuaternion& relative, const btVector3& rA,
                    const btVector3& rB);
  btQuaternion ClampToLimits(const btQuaternion& q) const;

  btTransform frameA_, frameB_;
  Row rows_[12];
  int rowCount_ = 0;
};

}  // namespace host::bullet
