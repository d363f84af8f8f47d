#pragma once
// The slerp drive of the puppet joints in two scenes, as figures: a driven
// joint between a kinematic parent and a capsule reaching its target, and a
// hanging ten-link chain carried round and kicked. Shared by the joint drive
// tests, which check the figures, and bench/engine_physics/joint_drive_figures,
// which prints them.
#include <cfloat>
#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "platform/physics.h"
#include "tests/engine_physics/physics_test_world.h"

namespace host::testing {

inline float AngleBetween(glm::quat a, glm::quat b) {
  float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  return glm::degrees(2.f * std::acos(std::min(1.f, d)));
}

/// The joint frame as a rotation: x = axis, z = axis × secondary, y = z × x.
inline glm::quat JointFrame(glm::vec3 axis, glm::vec3 secondary) {
  glm::vec3 x = glm::normalize(axis);
  glm::vec3 z = glm::normalize(glm::cross(x, secondary));
  glm::vec3 y = glm::cross(z, x);
  return glm::quat_cast(glm::mat3(x, y, z));
}

/// The target rotation that makes a bone created at local rotation
/// `startLocal` follow the local rotation `targetLocal`.
inline glm::quat DriveTarget(glm::quat frame, glm::quat startLocal, glm::quat targetLocal) {
  glm::quat q = glm::inverse(targetLocal) * startLocal;
  return glm::inverse(frame) * q * frame;
}

struct DriveCase {
  float h;
  float maximumForce;
};

inline const DriveCase kDriveCases[] = {
    {0.02f, FLT_MAX}, {0.001f, FLT_MAX}, {0.02f, 200.f}, {0.001f, 200.f}};

/// The two-body drive: the child's angle error to its target at 0.1, 0.3
/// and 1 s, and how far its origin moved off the anchor.
struct TwoBodyFigures {
  bool jointMade = false;
  float errorAt[3] = {};  ///< degrees
  float anchorDrift = 0.f;  ///< world units
};

inline TwoBodyFigures RunTwoBodyDrive(DriveCase c) {
  TwoBodyFigures figures;
  PhysicsTestWorld t(false);
  BodyDef parentDef;
  parentDef.isKinematic = true;
  parentDef.position = {0.f, 2.f, 0.f};
  BodyId parent = t.world.CreateBody(parentDef, {testing::Box(glm::vec3(0.2f))});

  const glm::quat startLocal = glm::angleAxis(glm::radians(20.f), glm::vec3(0, 0, 1));
  const glm::quat targetLocal =
      glm::angleAxis(glm::radians(70.f), glm::normalize(glm::vec3(0.3f, 1.f, 0.5f)));
  BodyDef childDef;
  childDef.position = {0.1f, 2.f, 0.f};
  childDef.rotation = startLocal;
  childDef.mass = 2.f;
  childDef.maxAngularVelocity = FLT_MAX;
  childDef.solverIterations = 8;
  BodyId child =
      t.world.CreateBody(childDef, {Capsule(Axis::X, 0.05f, 0.5f, {0.25f, 0.f, 0.f})});

  JointDef jd;
  jd.body = child;
  jd.connectedBody = parent;
  jd.axis = {0.f, 0.f, 1.f};
  jd.secondaryAxis = {1.f, 0.f, 0.f};
  jd.slerpDrive = {50000.f, 500.f, c.maximumForce};
  jd.targetRotation = DriveTarget(JointFrame(jd.axis, jd.secondaryAxis), startLocal, targetLocal);
  JointId joint = t.world.CreateJoint(jd);
  if (!t.world.IsValid(joint)) return figures;
  figures.jointMade = true;

  const float marks[3] = {0.1f, 0.3f, 1.0f};
  float elapsed = 0.f;
  for (int m = 0; m < 3; ++m) {
    t.Run(marks[m] - elapsed, c.h);
    elapsed = marks[m];
    glm::quat local = glm::inverse(t.world.Rotation(parent)) * t.world.Rotation(child);
    figures.errorAt[m] = AngleBetween(local, targetLocal);
  }
  figures.anchorDrift = glm::length(t.world.Position(child) - glm::vec3(0.1f, 2.f, 0.f));
  return figures;
}

/// A hanging chain of capsule links, each driven to its own bend, with its
/// top link carried along a circle by a kinematic anchor for the first
/// second, then a kick to the tip.
struct ChainResult {
  bool finite = true;
  float maxDistance = 0.f;        ///< furthest link from the anchor
  float maxAngularSpeed = 0.f;    ///< rad/s
  float maxGap = 0.f;             ///< largest joint separation, units
  float finalError = 0.f;         ///< mean joint angle error at the end, degrees
};

inline ChainResult RunChain(int links, float h, float maximumForce, float seconds, bool projection) {
  PhysicsTestWorld t(false);
  const float length = 0.3f;
  BodyDef anchorDef;
  anchorDef.isKinematic = true;
  anchorDef.position = {0.f, 5.f, 0.f};
  BodyId anchor = t.world.CreateBody(anchorDef, {testing::Sphere(0.05f)});
  std::vector<BodyId> bodies{anchor};
  std::vector<glm::quat> targets;
  for (int i = 0; i < links; ++i) {
    BodyDef def;
    def.position = {0.f, 5.f - length * i, 0.f};
    def.mass = 1.f + 0.2f * (i % 3);
    def.maxAngularVelocity = FLT_MAX;
    def.solverIterations = 8;
    def.continuousCollision = true;
    BodyId link = t.world.CreateBody(def, {Capsule(Axis::Y, 0.04f, length, {0.f, -length / 2, 0.f})});
    JointDef jd;
    jd.body = link;
    jd.connectedBody = bodies.back();
    jd.axis = {1.f, 0.f, 0.f};
    jd.secondaryAxis = {0.f, 1.f, 0.f};
    jd.slerpDrive = {50000.f, 500.f, maximumForce};
    jd.projection = projection;
    glm::vec3 bendAxis = i % 2 ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
    glm::quat local = glm::angleAxis(glm::radians(25.f), bendAxis);
    targets.push_back(local);
    jd.targetRotation = DriveTarget(JointFrame(jd.axis, jd.secondaryAxis), glm::quat(1, 0, 0, 0), local);
    t.world.CreateJoint(jd);
    bodies.push_back(link);
  }
  // Bodies joined by a joint do not collide; neighbours of neighbours may.
  ChainResult r;
  const int steps = static_cast<int>(std::lround(seconds / h));
  for (int s = 0; s < steps; ++s) {
    float time = s * h;
    if (time < 1.f) {
      glm::vec3 p(0.5f * std::sin(6.f * time), 5.f, 0.5f * std::cos(6.f * time) - 0.5f);
      t.world.SetPose(anchor, p, glm::angleAxis(time, glm::vec3(0, 1, 0)));
    }
    if (s == static_cast<int>(1.2f / h)) t.world.AddImpulse(bodies.back(), {20.f, 0.f, 0.f});
    t.world.Step(h);
    glm::vec3 top = t.world.Position(anchor);
    for (int i = 1; i <= links; ++i) {
      glm::vec3 p = t.world.Position(bodies[i]);
      glm::vec3 w = t.world.AngularVelocity(bodies[i]);
      if (!std::isfinite(p.x + p.y + p.z + w.x + w.y + w.z)) r.finite = false;
      r.maxDistance = std::max(r.maxDistance, glm::length(p - top));
      r.maxAngularSpeed = std::max(r.maxAngularSpeed, glm::length(w));
      glm::vec3 parentEnd = i == 1 ? top
                                   : t.world.Position(bodies[i - 1]) +
                                         t.world.Rotation(bodies[i - 1]) * glm::vec3(0, -length, 0);
      if (s > steps / 2) r.maxGap = std::max(r.maxGap, glm::length(p - parentEnd));
    }
    if (!r.finite) return r;
  }
  float sum = 0.f;
  for (int i = 1; i <= links; ++i) {
    glm::quat local = glm::inverse(t.world.Rotation(bodies[i - 1])) * t.world.Rotation(bodies[i]);
    sum += AngleBetween(local, targets[i - 1]);
  }
  r.finalError = sum / links;
  return r;
}

}  // namespace host::testing
