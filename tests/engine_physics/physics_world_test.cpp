/*
 * Steps a PhysicsWorld and checks the motion, contacts, queries and handles that come out of it.
 * Tests build their worlds with PhysicsTestWorld, by default with a ground slab whose top is at y
 * = 0, or with no ground when passed false. The usual path is to create bodies from definitions,
 * set a listener if events matter, run fixed steps, then compare positions and recorded events
 * with figures worked out by hand. Listeners run while the world steps, so they record into locals
 * that are checked afterwards. Tolerances are wide where bodies settle and narrow where a value is
 * simply set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <vector>

#include "platform/log.h"
#include "platform/physics.h"
#include "tests/engine_physics/physics_test_world.h"

namespace host {
namespace {

using testing::Box;
using testing::kGroundLayer;
using testing::PhysicsTestWorld;
using testing::Sphere;

constexpr int kPuppet = 8;
constexpr int kEnemyPuppet = 9;

TEST(PhysicsWorldTest, FallingBodyComesToRestOnTheGround) {
  for (float h : {0.02f, 0.005f, 0.001f}) {
    SCOPED_TRACE(h);
    PhysicsTestWorld t;
    BodyId ball = t.Dynamic({0.f, 3.f, 0.f}, Sphere(0.5f));
    t.Run(0.3f, h);
    EXPECT_LT(t.world.Velocity(ball).y, -2.5f);  // falling freely first
    t.Run(2.7f, h);
    EXPECT_NEAR(t.world.Position(ball).y, 0.5f, 0.03f);
    EXPECT_NEAR(glm::length(t.world.Velocity(ball)), 0.f, 0.05f);
  }
}

TEST(PhysicsWorldTest, LayerMatrixKeepsForbiddenLayersApart) {
  struct Case {
    int layer;
    bool collidesWithGround;
  };
  for (Case c : {Case{kPuppet, true}, Case{kEnemyPuppet, false}, Case{0, true}}) {
    SCOPED_TRACE(c.layer);
    PhysicsTestWorld t;
    t.world.SetLayerCollision(kGroundLayer, kEnemyPuppet, false);
    // Asked with the layers in the opposite order to the call above: the matrix is symmetric.
    EXPECT_EQ(t.world.LayersCollide(kEnemyPuppet, kGroundLayer), false);
    BodyId box = t.Dynamic({0.f, 1.f, 0.f}, Box(glm::vec3(0.5f)), c.layer);
    int contacts = 0;
    t.Run(1.5f, 0.02f, [&] { contacts += static_cast<int>(t.world.LastContacts().size()); });
    if (c.collidesWithGround) {
      EXPECT_NEAR(t.world.Position(box).y, 0.25f, 0.03f);
      EXPECT_GT(contacts, 0);
    } else {
      // Free fall for 1.5 s covers about 11 units, so a box that passes the slab ends near y =
      // -10, well under the slab's underside at -1.
      EXPECT_LT(t.world.Position(box).y, -5.f);
      EXPECT_EQ(contacts, 0);
    }
  }
}

TEST(PhysicsWorldTest, ChangingLayerReAddsTheBody) {
  PhysicsTestWorld t;
  t.world.SetLayerCollision(kGroundLayer, kEnemyPuppet, false);
  BodyId box = t.Dynamic({0.f, 0.5f, 0.f}, Box(glm::vec3(0.5f)), kPuppet);
  t.Run(1.f, 0.02f);
  // The box must be resting on the slab before its layer changes, so that the change has to end a
  // contact that already exists.
  ASSERT_NEAR(t.world.Position(box).y, 0.25f, 0.03f);
  t.world.SetLayer(box, kEnemyPuppet);
  EXPECT_EQ(t.world.Layer(box), kEnemyPuppet);
  t.Run(1.f, 0.02f);
  EXPECT_LT(t.world.Position(box).y, -1.f);
}

TEST(PhysicsWorldTest, RaysSeeOnlyTheLayersOfTheirMask) {
  PhysicsTestWorld t;
  BodyDef def;
  def.isStatic = true;
  def.position = {0.f, 2.f, 0.f};
  def.layer = kPuppet;
  def.userValue = 42;
  BodyId box = t.world.CreateBody(def, {Box(glm::vec3(1.f))});
  // The definition is reused, so the trigger is static too and shares user value 42; the box is
  // therefore told apart by its handle below.
  def.position = {0.f, 4.f, 0.f};
  def.layer = kEnemyPuppet;
  t.world.CreateBody(def, {Box(glm::vec3(1.f), /*trigger=*/true)});

  struct Case {
    std::uint32_t mask;
    bool hit;
    float distance;
    int layer;
  };
  // From y = 10 straight down, the trigger's top at 4.5 is 5.5 away, the box's top at 2.5 is 7.5
  // away and the ground is 10 away. Bit n of the mask admits layer n, so a mask of 0 hits nothing.
  const glm::vec3 origin(0.f, 10.f, 0.f), down(0.f, -1.f, 0.f);
  for (Case c : {Case{1u << kGroundLayer, true, 10.f, kGroundLayer},
                 Case{1u << kPuppet, true, 7.5f, kPuppet},
                 Case{kAllLayers, true, 7.5f, kPuppet},  // the trigger above is not hit
                 Case{1u << kEnemyPuppet, false, 0.f, 0}, Case{0u, false, 0.f, 0}}) {
    SCOPED_TRACE(c.mask);
    RayHit hit;
    ASSERT_EQ(t.world.Raycast(origin, down, 100.f, c.mask, &hit), c.hit);
    if (!c.hit) continue;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_EQ(hit.layer, c.layer);
    EXPECT_NEAR(hit.normal.y, 1.f, 1e-4f);
  }
  RayHit hit;
  EXPECT_FALSE(t.world.Raycast(origin, down, 5.f, kAllLayers, &hit));  // too short

  // The hits come nearest first: trigger, box, ground.
  std::vector<RayHit> all = t.world.RaycastAll(origin, down, 100.f, kAllLayers, true);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].layer, kEnemyPuppet);  // the trigger, when asked for
  EXPECT_TRUE(all[1].body == box);
  EXPECT_EQ(all[1].userValue, 42u);
  EXPECT_TRUE(all[2].body == t.ground);
}

TEST(PhysicsWorldTest, ContactEntersOnceStaysAndExits) {
  PhysicsTestWorld t;
  BodyId box = t.Dynamic({0.f, 0.6f, 0.f}, Box(glm::vec3(0.5f)), kPuppet, 77);
  int enters = 0, stays = 0, exits = 0;
  ContactEvent last;
  t.world.SetContactListener([&](const ContactEvent& e) {
    // Copied, because the event is examined after the run has ended.
    last = e;
    if (e.kind == ContactKind::CollisionEnter) ++enters;
    if (e.kind == ContactKind::CollisionStay) ++stays;
    if (e.kind == ContactKind::CollisionExit) ++exits;
    EXPECT_NE(e.kind, ContactKind::TriggerEnter);
  });
  t.Run(1.5f, 0.02f);
  EXPECT_EQ(enters, 1);
  // The box falls 0.35 units in about 0.27 s, some 13 of the 75 steps. More than 40 stays means
  // that they go on being reported once it lies still.
  EXPECT_GT(stays, 40);
  EXPECT_EQ(exits, 0);
  // Which body comes as A is not fixed, so each check picks its side through this flag. For the
  // same reason the sign of the normal is ignored below.
  bool boxIsA = last.bodyA == box;
  EXPECT_EQ(boxIsA ? last.userA : last.userB, 77u);
  EXPECT_EQ(boxIsA ? last.userB : last.userA, 600u);
  EXPECT_EQ(boxIsA ? last.layerA : last.layerB, kPuppet);
  EXPECT_EQ(boxIsA ? last.layerB : last.layerA, kGroundLayer);
  ASSERT_FALSE(last.points.empty());
  EXPECT_NEAR(last.points[0].point.y, 0.f, 0.02f);
  EXPECT_NEAR(std::fabs(last.points[0].normal.y), 1.f, 1e-3f);
  EXPECT_TRUE(t.world.Colliders(box)[0] == (boxIsA ? last.colliderA : last.colliderB));

  // Lifting the box clear ends the contact at the next step. In the 0.2 s after that it falls only
  // about 0.2 units from y = 5, so no second enter can occur.
  t.world.SetPose(box, {0.f, 5.f, 0.f}, glm::quat(1, 0, 0, 0));
  t.world.Step(0.02f);
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(last.kind, ContactKind::CollisionExit);
  t.Run(0.2f, 0.02f);
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(enters, 1);
}

TEST(PhysicsWorldTest, TriggerReportsAndDoesNotPush) {
  PhysicsTestWorld t;
  BodyDef def;
  def.isStatic = true;
  def.position = {0.f, 3.f, 0.f};
  def.userValue = 5;
  t.world.CreateBody(def, {Box({2.f, 1.f, 2.f}, /*trigger=*/true)});
  BodyId ball = t.Dynamic({0.f, 5.f, 0.f}, Sphere(0.2f), kPuppet, 9);
  std::vector<ContactKind> kinds;
  t.world.SetContactListener([&](const ContactEvent& e) {
    // The ball also lands on the ground later; the filter keeps those collision events out of the
    // list.
    if (e.userA == 5 || e.userB == 5) kinds.push_back(e.kind);
  });
  t.Run(1.5f, 0.01f);
  EXPECT_LT(t.world.Position(ball).y, 0.5f);  // fell through the trigger
  ASSERT_GE(kinds.size(), 3u);
  EXPECT_EQ(kinds.front(), ContactKind::TriggerEnter);
  EXPECT_EQ(kinds.back(), ContactKind::TriggerExit);
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), ContactKind::TriggerEnter), 1);
  // The bounds leave out the first and last entries, which are the enter and the exit checked
  // above.
  for (std::size_t i = 1; i + 1 < kinds.size(); ++i) EXPECT_EQ(kinds[i], ContactKind::TriggerStay);
}

TEST(PhysicsWorldTest, ListenerMayDestroyAndDisableBodies) {
  PhysicsTestWorld t;
  BodyId a = t.Dynamic({0.f, 0.3f, 0.f}, Box(glm::vec3(0.5f)), 0, 1);
  BodyId b = t.Dynamic({2.f, 0.3f, 0.f}, Box(glm::vec3(0.5f)), 0, 2);
  int events = 0;
  t.world.SetContactListener([&](const ContactEvent& e) {
    ++events;
    // Destroy both on the first contact: ids turn stale at once, the work is
    // done after the last event of the step.
    t.world.DestroyBody(a);
    // These calls are repeated for every event, so they must also bear a handle that is already
    // stale and a body that is already disabled.
    t.world.SetEnabled(b, false);
    EXPECT_FALSE(t.world.IsValid(a));
    (void)e;
  });
  t.Run(0.5f, 0.02f);
  EXPECT_GT(events, 0);
  EXPECT_FALSE(t.world.IsValid(a));
  EXPECT_TRUE(t.world.IsValid(b));
  EXPECT_FALSE(t.world.Enabled(b));
  EXPECT_EQ(t.world.BodyCount(), 2);  // ground and the disabled box
  const float y = t.world.Position(b).y;
  t.Run(0.2f, 0.02f);
  // Compared exactly: a disabled body keeps its handle and its pose, and gravity does not move it
  // at all.
  EXPECT_EQ(t.world.Position(b).y, y);  // out of the simulation
}

TEST(PhysicsWorldTest, StaleHandlesAreRefused) {
  PhysicsTestWorld t;
  BodyId a = t.Dynamic({0.f, 1.f, 0.f}, Sphere(0.5f), 0, 1);
  BodyId b = t.Dynamic({0.f, 3.f, 0.f}, Sphere(0.5f), 0, 2);
  JointDef jd;
  jd.body = b;
  jd.connectedBody = a;
  JointId joint = t.world.CreateJoint(jd);
  ColliderId collider = t.world.Colliders(a)[0];
  ASSERT_TRUE(t.world.IsValid(joint));
  t.world.DestroyBody(a);
  EXPECT_FALSE(t.world.IsValid(a));
  EXPECT_FALSE(t.world.IsValid(collider));
  // The joint goes although b, the body at its other end, is still alive.
  EXPECT_FALSE(t.world.IsValid(joint));  // went with its body
  BodyId c = t.Dynamic({0.f, 5.f, 0.f}, Sphere(0.5f), 0, 3);
  EXPECT_EQ(c.index, a.index);  // the slot is reused ...
  EXPECT_FALSE(t.world.IsValid(a));  // ... under a new generation
  EXPECT_EQ(t.world.UserValue(a), 0u);
  t.world.SetPose(a, {9.f, 9.f, 9.f}, glm::quat(1, 0, 0, 0));  // ignored
  // No step runs in this test, so the position must still be exactly the one given at creation.
  EXPECT_EQ(t.world.Position(c).y, 5.f);
  t.world.DestroyBody(a);  // a second destroy does nothing
  EXPECT_TRUE(t.world.IsValid(c));
  EXPECT_FALSE(t.world.IsValid(BodyId{}));
  {
    // Two creations are refused, a joint to a destroyed body and a body of zero mass. Each returns
    // a null id and logs one error.
    ScopedExpectErrors expect;
    jd.connectedBody = a;
    EXPECT_TRUE(t.world.CreateJoint(jd).IsNull());
    BodyDef bad;
    bad.mass = 0.f;
    EXPECT_TRUE(t.world.CreateBody(bad).IsNull());
    EXPECT_EQ(expect.Count(), 2);
  }
}

TEST(PhysicsWorldTest, JointBreaksAboveItsBreakForce) {
  struct Case {
    float breakForce;
    bool breaks;
  };
  // A mass of 1 hangs with a force of 9.81, so a limit of 5 breaks while 20 and FLT_MAX hold.
  for (Case c : {Case{5.f, true}, Case{20.f, false}, Case{FLT_MAX, false}}) {
    SCOPED_TRACE(c.breakForce);
    PhysicsTestWorld t(false);
    BodyId weight = t.Dynamic({0.f, 1.f, 0.f}, Sphere(0.1f), 0, 0, 1.f);
    JointDef jd;
    // With no connected body the joint holds the weight to the world itself.
    jd.body = weight;
    jd.anchor = {0.f, 0.5f, 0.f};
    jd.breakForce = c.breakForce;
    jd.userValue = 31;
    JointId joint = t.world.CreateJoint(jd);
    std::vector<JointBreakEvent> broke;
    t.world.SetJointBreakListener([&](const JointBreakEvent& e) { broke.push_back(e); });
    t.Run(0.5f, 0.02f);
    EXPECT_EQ(t.world.IsValid(joint), !c.breaks);
    // An ASSERT, since broke[0] below must not be read from an empty list.
    ASSERT_EQ(broke.size(), c.breaks ? 1u : 0u);
    if (c.breaks) {
      EXPECT_EQ(broke[0].userValue, 31u);
      EXPECT_NEAR(broke[0].force, 9.81f, 0.5f);  // the weight it held
      // There is no ground here: in 0.5 s the released weight falls about 1.2 units from y = 1, to
      // below zero.
      EXPECT_LT(t.world.Position(weight).y, 0.f);
    } else {
      EXPECT_NEAR(t.world.Position(weight).y, 1.f, 0.01f);
    }
  }
}

TEST(PhysicsWorldTest, ClosestPointOnColliders) {
  PhysicsTestWorld t(false);
  BodyDef def;
  def.isStatic = true;
  def.position = {1.f, 0.f, 0.f};
  BodyId box = t.world.CreateBody(def, {Box(glm::vec3(2.f))});
  ColliderDef mesh;
  mesh.shape = ColliderShape::TriangleMesh;
  // Mesh points are relative to the body, so this square of two triangles lies at y = -3 in the
  // world.
  mesh.points = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
  mesh.indices = {0, 1, 2, 0, 2, 3};
  def.position = {0.f, -3.f, 0.f};
  BodyId floor = t.world.CreateBody(def, {mesh});
  ColliderId b = t.world.Colliders(box)[0], m = t.world.Colliders(floor)[0];

  struct Case {
    ColliderId collider;
    glm::vec3 point, expected;
  };
  // The box covers x from 0 to 2 and y from -1 to 1. A point outside is brought to the nearest
  // face or edge, as (4, 4, 0) to (2, 1, 0), while a point inside comes back unchanged. On the
  // mesh, a point past the rim ends on the rim.
  for (Case c : {Case{b, {5, 0, 0}, {2, 0, 0}}, Case{b, {1.2f, 0.1f, 0}, {1.2f, 0.1f, 0}},
                 Case{b, {4, 4, 0}, {2, 1, 0}}, Case{m, {0.5f, 0, 0.2f}, {0.5f, -3, 0.2f}},
                 Case{m, {3, -3, 0}, {1, -3, 0}}}) {
    glm::vec3 p = t.world.ClosestPoint(c.collider, c.point);
    EXPECT_NEAR(glm::length(p - c.expected), 0.f, 0.01f) << p.x << " " << p.y << " " << p.z;
  }
}

TEST(PhysicsWorldTest, AutoModeStepsAtTheFixedRate) {
  PhysicsTestWorld t(false);
  BodyId ball = t.Dynamic({0.f, 0.f, 0.f}, Sphere(0.5f));
  // Time handed over while the mode is off is not saved up: with this 0.1 added, the 0.05 below
  // would give 7 steps instead of 2.
  EXPECT_EQ(t.world.AutoStep(0.1f, 0.02f), 0);  // off by default
  EXPECT_EQ(t.world.Position(ball).y, 0.f);
  t.world.SetAutoSimulation(true);
  EXPECT_EQ(t.world.AutoStep(0.05f, 0.02f), 2);
  EXPECT_EQ(t.world.AutoStep(0.011f, 0.02f), 1);  // 0.01 carried over
  // Five seconds would be 250 steps of 0.02; the cap of 8 bounds the work of one call.
  EXPECT_EQ(t.world.AutoStep(5.f, 0.02f), 8);    // a long frame is capped
  EXPECT_LT(t.world.Position(ball).y, 0.f);
}

TEST(PhysicsWorldTest, BodySettingsTakeEffect) {
  PhysicsTestWorld t(false);
  // Every body below keeps well clear of the others: each case is about
  // one body alone.
  // A kinematic body moved by SetPose gets the velocity of that motion.
  BodyDef def;
  def.isKinematic = true;
  BodyId mover = t.world.CreateBody(def, {Sphere(0.2f)});
  for (int i = 1; i <= 5; ++i) {
    t.world.SetPose(mover, {0.1f * i, 0.f, 0.f}, glm::quat(1, 0, 0, 0));
    t.world.Step(0.02f);
  }
  // Each step moves the body 0.1 in 0.02 s, which is a speed of 5.
  EXPECT_NEAR(t.world.Velocity(mover).x, 5.f, 1e-3f);
  EXPECT_NEAR(t.world.Position(mover).x, 0.5f, 1e-5f);

  // Maximum angular velocity clamps the spin; FLT_MAX does not.
  BodyDef spin;
  spin.position = {0.f, 0.f, 3.f};
  spin.angularVelocity = {0.f, 100.f, 0.f};
  spin.useGravity = false;
  // Without drag the free spin stays at 100, so the limit alone explains the difference between
  // the two bodies.
  spin.angularDrag = 0.f;
  BodyId limited = t.world.CreateBody(spin, {Sphere(0.2f)});
  spin.maxAngularVelocity = FLT_MAX;
  spin.position = {0.f, 0.f, 6.f};
  BodyId unlimited = t.world.CreateBody(spin, {Sphere(0.2f)});
  t.world.Step(0.02f);
  // No limit was set for this body, so 7 is the default maximum of BodyDef.
  EXPECT_NEAR(glm::length(t.world.AngularVelocity(limited)), 7.f, 1e-3f);
  EXPECT_NEAR(glm::length(t.world.AngularVelocity(unlimited)), 100.f, 1e-2f);

  // Freezes and gravity.
  BodyDef frozen;
  frozen.position = {0.f, 0.f, 9.f};
  // Only y is frozen: the upward velocity and gravity have no effect, while x travels 1 unit in
  // the second.
  frozen.freeze = FreezePositionY;
  frozen.velocity = {1.f, 1.f, 0.f};
  BodyId f = t.world.CreateBody(frozen, {Sphere(0.2f)});
  BodyDef floating;
  floating.position = {0.f, 12.f, 0.f};
  floating.useGravity = false;
  BodyId g = t.world.CreateBody(floating, {Sphere(0.2f)});
  t.Run(1.f, 0.02f);
  EXPECT_NEAR(t.world.Position(f).y, 0.f, 1e-5f);
  EXPECT_NEAR(t.world.Position(f).x, 1.f, 1e-3f);
  EXPECT_EQ(t.world.Velocity(f).y, 0.f);
  EXPECT_NEAR(t.world.Position(g).y, 12.f, 1e-5f);

  // Drag: exponential decay at the given rate.
  BodyDef dragged;
  dragged.position = {0.f, -12.f, 0.f};
  dragged.useGravity = false;
  dragged.drag = 2.f;
  dragged.velocity = {10.f, 0.f, 0.f};
  BodyId d = t.world.CreateBody(dragged, {Sphere(0.2f)});
  t.Run(1.f, 0.01f);
  // 10 × e^-2 is about 1.35. The tolerance leaves room for decay applied step by step, which over
  // 100 steps of 0.01 gives about 1.33.
  EXPECT_NEAR(t.world.Velocity(d).x, 10.f * std::exp(-2.f), 0.05f);
}

// Position means the body's origin, not its centre of mass, which here lies 0.15 along the
// capsule. Turned by 90° about z, that offset points up, so the centre moves to y = 2 + 0.15 while
// the origin stays where SetPose put it.
TEST(PhysicsWorldTest, CentreOfMassFollowsTheCollider) {
  PhysicsTestWorld t(false);
  BodyDef def;
  def.position = {0.f, 2.f, 0.f};
  def.useGravity = false;
  BodyId limb = t.world.CreateBody(
      def, {testing::Capsule(Axis::X, 0.05f, 0.3f, {0.15f, 0.f, 0.f})});
  EXPECT_NEAR(t.world.CenterOfMass(limb).x, 0.15f, 1e-5f);
  EXPECT_NEAR(t.world.Position(limb).x, 0.f, 1e-5f);
  glm::quat turned = glm::angleAxis(glm::radians(90.f), glm::vec3(0, 0, 1));
  t.world.SetPose(limb, {1.f, 2.f, 0.f}, turned);
  EXPECT_NEAR(t.world.CenterOfMass(limb).y, 2.15f, 1e-5f);
  EXPECT_NEAR(glm::length(t.world.Position(limb) - glm::vec3(1.f, 2.f, 0.f)), 0.f, 1e-5f);
  // The absolute value is taken because a quaternion and its negative are the same rotation.
  EXPECT_NEAR(std::fabs(glm::dot(t.world.Rotation(limb), turned)), 1.f, 1e-5f);
}

}  // namespace
}  // namespace host
