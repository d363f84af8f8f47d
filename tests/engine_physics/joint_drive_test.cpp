// The slerp drive of the puppet joints: it must reach its target at both
// the normal step (0.02 s) and the slow-motion step (0.001 s), with the
// stiff settings the fighters use (spring 50000, damper 500), with and
// without a force limit, and stay stable in long chains (JointDrive.h; the
// figures are printed by bench/engine_physics/joint_drive_figures).
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "platform/physics.h"
#include "tests/engine_physics/JointDrive.h"

namespace host {
namespace {

using testing::Capsule;
using testing::ChainResult;
using testing::DriveCase;
using testing::kDriveCases;
using testing::PhysicsTestWorld;
using testing::RunChain;
using testing::RunTwoBodyDrive;
using testing::TwoBodyFigures;

TEST(JointDriveTest, TwoBodyJointReachesItsTarget) {
  for (DriveCase c : kDriveCases) {
    SCOPED_TRACE(::testing::Message() << "h " << c.h << " max force " << c.maximumForce);
    const TwoBodyFigures r = RunTwoBodyDrive(c);
    ASSERT_TRUE(r.jointMade);
    EXPECT_LT(r.errorAt[1], 1.f);
    EXPECT_LT(r.errorAt[2], 0.2f);
    // The anchor holds: the child's origin stays on the parent's side.
    EXPECT_LT(r.anchorDrift, 0.01f);
  }
}

TEST(JointDriveTest, DriveSettersKeepTheOtherValues) {
  PhysicsTestWorld t(false);
  BodyId a = t.Dynamic({0.f, 0.f, 0.f}, testing::Sphere(0.1f));
  JointDef jd;
  jd.body = a;
  jd.slerpDrive = {1000.f, 0.f, 200.f};
  JointId joint = t.world.CreateJoint(jd);
  JointDrive drive = t.world.Drive(joint);
  drive.maximumForce = FLT_MAX;
  t.world.SetDrive(joint, drive);
  JointDrive after = t.world.Drive(joint);
  EXPECT_EQ(after.positionSpring, 1000.f);
  EXPECT_EQ(after.positionDamper, 0.f);
  EXPECT_EQ(after.maximumForce, FLT_MAX);
  EXPECT_EQ(t.world.Joint(joint).slerpDrive.maximumForce, FLT_MAX);
}

TEST(JointDriveTest, TenLinkChainStaysStable) {
  // With the drive uncapped (a skill being performed) the chain must track
  // its bends and hold together through the swing and the kick. With the
  // cap of 200 (between skills) the drive saturates: beyond 0.2° of error it
  // is a constant torque with no damping, so after the kick the chain swings
  // on and is not asked to settle; it must stay whole, with the projection
  // the puppets run with, and within its own reach.
  for (DriveCase c : kDriveCases) {
    SCOPED_TRACE(::testing::Message() << "h " << c.h << " max force " << c.maximumForce);
    const bool capped = c.maximumForce < FLT_MAX;
    const float projectionDistance = JointDef{}.projectionDistance;
    ChainResult r = RunChain(10, c.h, c.maximumForce, 3.f, /*projection=*/capped);
    ASSERT_TRUE(r.finite);
    EXPECT_LT(r.maxDistance, 10 * 0.3f + 0.1f);
    if (capped) {
      EXPECT_LT(r.maxGap, projectionDistance + 0.01f);
      continue;
    }
    EXPECT_LT(r.maxAngularSpeed, 200.f);
    EXPECT_LT(r.maxGap, 0.05f);
    EXPECT_LT(r.finalError, 3.f);
  }
}

TEST(JointDriveTest, AngularLimitsHoldAgainstTheDrive) {
  // The drive asks for 80° of twist; the limit allows 30°.
  for (float h : {0.02f, 0.001f}) {
    SCOPED_TRACE(h);
    PhysicsTestWorld t(false);
    BodyDef def;
    def.useGravity = false;
    def.maxAngularVelocity = FLT_MAX;
    BodyId a = t.world.CreateBody(def, {Capsule(Axis::X, 0.05f, 0.4f, {0.2f, 0.f, 0.f})});
    JointDef jd;
    jd.body = a;
    jd.angularXMotion = JointMotion::Limited;
    jd.lowAngularXLimit = -30.f;
    jd.highAngularXLimit = 30.f;
    jd.angularYMotion = JointMotion::Locked;
    jd.angularZMotion = JointMotion::Locked;
    jd.slerpDrive = {50000.f, 500.f, 200.f};
    jd.targetRotation = glm::inverse(glm::angleAxis(glm::radians(80.f), glm::vec3(1, 0, 0)));
    t.world.CreateJoint(jd);
    t.Run(1.f, h);
    glm::quat r = t.world.Rotation(a);
    float twist = glm::degrees(2.f * std::atan2(r.x, r.w));
    EXPECT_NEAR(twist, 30.f, 2.f);
    EXPECT_NEAR(std::fabs(r.y) + std::fabs(r.z), 0.f, 0.01f);
  }
}

}  // namespace
}  // namespace host
