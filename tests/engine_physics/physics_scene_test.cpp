// The scene's side of physics: bodies made from components follow their
// objects and write their poses back, layers and shapes follow the objects,
// events reach the objects' event components, and destroying objects from a
// handler is safe.
#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/configurable_joint.h"
#include "engine/core/context.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/rigidbody_event.h"

namespace host {
namespace {

struct SceneFixture {
  ScopedHostContext context;
  SceneFixture() {
    InstallPhysics(*context);
    context->physics->SetGravity({0.f, 0.f, 0.f});
  }
  PhysicsScene& Physics() { return PhysicsScene::Of(*context); }
  SceneObject& Ball(const char* name, glm::vec3 position, int layer, bool kinematic = false) {
    SceneObject& o = context->scene.CreateObject(name);
    o.SetPosition(position);
    o.SetLayer(layer);
    auto& body = o.AddComponent<Rigidbody>();
    body.isKinematic = kinematic;
    o.AddComponent<SphereCollider>().radius = 0.1f;
    return o;
  }
  void Run(int steps, float h = 0.02f) {
    for (int i = 0; i < steps; ++i) Physics().Step(h);
  }
};

TEST(PhysicsSceneTest, BodiesAndObjectsStayTogether) {
  SceneFixture f;
  SceneObject& ball = f.Ball("Ball", {0.f, 1.f, 0.f}, 0);
  Rigidbody& body = *ball.GetComponent<Rigidbody>();
  body.SetVelocity({1.f, 0.f, 0.f});
  f.Run(50);  // one second
  EXPECT_NEAR(ball.Position().x, 1.f, 1e-3f) << "the step writes the pose onto the object";

  // Moved by code: the body is placed where the object now is.
  ball.SetPosition({-3.f, 2.f, 0.f});
  body.SetVelocity({0.f, 0.f, 0.f});
  f.Run(1);
  EXPECT_NEAR(f.context->physics->Position(body.ExistingBody()).x, -3.f, 1e-4f);
  EXPECT_NEAR(ball.Position().y, 2.f, 1e-4f);

  // A child body under a moving parent body is written after its parent.
  SceneObject& child = ball.CreateChild("Child");
  child.SetLocalPosition({0.5f, 0.f, 0.f});
  child.AddComponent<Rigidbody>();
  child.AddComponent<SphereCollider>().radius = 0.05f;
  body.SetVelocity({0.f, 1.f, 0.f});
  f.Run(10);
  EXPECT_NEAR(child.Position().x, -2.5f, 1e-3f);
  EXPECT_NEAR(child.Position().y, 2.f, 1e-3f) << "the child body keeps its own pose, not its parent's motion";
}

TEST(PhysicsSceneTest, KinematicParentPullsItsChildrenAndCarriesThemWhenPlaced) {
  SceneFixture f;
  SceneObject& root = f.Ball("Root", {0.f, 1.f, 0.f}, 0, /*kinematic=*/true);
  SceneObject& arm = root.CreateChild("Arm");
  arm.SetLocalPosition({0.5f, 0.f, 0.f});
  arm.AddComponent<Rigidbody>();
  arm.AddComponent<SphereCollider>().radius = 0.05f;
  auto& joint = arm.AddComponent<ConfigurableJoint>();
  joint.connectedBody = root.GetComponent<Rigidbody>();
  joint.anchor = {-0.5f, 0.f, 0.f};
  f.Run(1);
  // A small move: the arm stays where it was and its joint pulls it along.
  root.SetPosition({0.1f, 1.f, 0.f});
  f.context->physics->SetGravity({0.f, 0.f, 0.f});
  f.Physics().Sync();
  EXPECT_NEAR(arm.Position().x, 0.5f, 1e-4f) << "not carried before the step";
  f.Run(20);
  EXPECT_NEAR(arm.Position().x, 0.6f, 0.01f) << "pulled after it";
  // Turned round at once: a placement, the arm comes along, nothing spins.
  root.SetRotation(glm::angleAxis(glm::radians(180.f), glm::vec3(0, 1, 0)));
  f.Run(1);
  EXPECT_NEAR(arm.Position().x, -0.4f, 1e-3f);
  EXPECT_LT(glm::length(arm.GetComponent<Rigidbody>()->AngularVelocity()), 1e-3f);
}

TEST(PhysicsSceneTest, LayerAndShapeChangesTakeEffectAtTheNextStep) {
  SceneFixture f;
  f.context->physics->SetLayerCollision(3, 4, false);
  SceneObject& a = f.Ball("A", {0.f, 0.f, 0.f}, 3);
  SceneObject& b = f.Ball("B", {0.5f, 0.f, 0.f}, 4);
  a.GetComponent<Rigidbody>()->SetVelocity({1.f, 0.f, 0.f});
  f.Run(30);
  EXPECT_GT(a.Position().x, b.Position().x) << "layers 3 and 4 pass through each other";

  SceneObject& c = f.Ball("C", {0.f, 0.f, 2.f}, 3);
  SceneObject& d = f.Ball("D", {0.5f, 0.f, 2.f}, 3);
  d.SetLayer(4);
  c.SetLayer(0);
  c.GetComponent<Rigidbody>()->SetVelocity({1.f, 0.f, 0.f});
  f.Run(30);
  EXPECT_LT(c.Position().x, d.Position().x) << "layers 0 and 4 collide";

  // A capsule lowered to a ball's height no longer reaches the bar above it.
  SceneObject& bar = f.context->scene.CreateObject("Bar");
  bar.SetPosition({5.f, 1.f, 0.f});
  bar.AddComponent<BoxCollider>().size = {0.2f, 0.2f, 2.f};
  SceneObject& runner = f.context->scene.CreateObject("Runner");
  runner.SetPosition({4.f, 0.f, 0.f});
  runner.AddComponent<Rigidbody>().constraints = FreezeRotation;
  auto& capsule = runner.AddComponent<CapsuleCollider>();
  capsule.radius = 0.2f;
  capsule.height = 2.2f;
  f.Run(1);
  capsule.SetHeight(0.4f);
  runner.GetComponent<Rigidbody>()->SetVelocity({1.f, 0.f, 0.f});
  f.Run(100);
  EXPECT_GT(runner.Position().x, 5.5f);
}

TEST(PhysicsSceneTest, ContactsReachBothSidesAndHandlersMayDestroy) {
  SceneFixture f;
  SceneObject& fist = f.Ball("Fist", {0.f, 0.f, 0.f}, 12, /*kinematic=*/true);
  SceneObject& chest = f.Ball("Chest", {0.5f, 0.f, 0.f}, 9);
  int fistEnters = 0, chestEnters = 0, either = 0;
  const Collider* seenByFist = nullptr;
  int layerSeenByFist = -1;
  auto& onFist = fist.AddComponent<RigidbodyEvent>();
  onFist.onCollisionEnter = [&](const Collision& c) {
    ++fistEnters;
    seenByFist = c.collider.Get();
    layerSeenByFist = c.layer;
  };
  onFist.onTriggerOrCollisionEnter = [&](Collider&) { ++either; };
  chest.AddComponent<RigidbodyEvent>().onCollisionEnter = [&](const Collision& c) {
    ++chestEnters;
    EXPECT_EQ(c.thisCollider.Get(), chest.GetComponent<Collider>());
    // The handler takes the fist out of the world; delivery goes on safely.
    c.gameObject->SetActive(false);
  };
  for (int i = 0; i < 30; ++i) {
    fist.SetPosition({0.02f * static_cast<float>(i), 0.f, 0.f});
    f.Physics().Step(0.02f);
  }
  EXPECT_EQ(fistEnters, 1);
  EXPECT_EQ(either, 1) << "raised after the collision enter";
  EXPECT_EQ(chestEnters, 1);
  EXPECT_EQ(seenByFist, chest.GetComponent<Collider>());
  EXPECT_EQ(layerSeenByFist, 9);
  EXPECT_FALSE(f.context->physics->IsValid(fist.GetComponent<Rigidbody>()->ExistingBody()))
      << "a deactivated object's body leaves the world";
}

TEST(PhysicsSceneTest, JointBreakRaisesItsEvent) {
  SceneFixture f;
  f.context->physics->SetGravity({0.f, -9.81f, 0.f});
  SceneObject& weight = f.Ball("Weight", {0.f, 1.f, 0.f}, 0);
  weight.GetComponent<Rigidbody>()->mass = 10.f;
  auto& joint = weight.AddComponent<ConfigurableJoint>();
  joint.breakForce = 50.f;  // less than the weight's 98 N
  float force = 0.f;
  weight.AddComponent<JointEvent>().onJointBreak = [&](float f) { force = f; };
  f.Run(5);
  EXPECT_TRUE(joint.Broken());
  EXPECT_GT(force, 50.f);
  f.Run(10);
  EXPECT_LT(weight.Position().y, 0.99f) << "once broken, the weight falls";
}

}  // namespace
}  // namespace host
