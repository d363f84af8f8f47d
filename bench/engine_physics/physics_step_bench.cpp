// Cost of one physics step with two 16-link driven chains: the load of two
// fighters' puppets, at the normal step and the slow-motion step.
#include <benchmark/benchmark.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "platform/physics.h"

namespace {

using namespace host;

// The kinematic anchor carries the chain: link 0 is joined to it, and each later link to the one
// made before.
void BuildChain(PhysicsWorld& world, float x, int links) {
  BodyDef anchorDef;
  anchorDef.isKinematic = true;
  anchorDef.position = {x, 5.f, 0.f};
  ColliderDef ball;
  ball.shape = ColliderShape::Sphere;
  ball.radius = 0.05f;
  BodyId previous = world.CreateBody(anchorDef, {ball});
  for (int i = 0; i < links; ++i) {
    BodyDef def;
    // Origins lie one capsule height apart and the capsule's centre half of that below, so each
    // link hangs from its origin. With 16 links the last origin is at 5 - 0.25 * 15 = 1.25.
    def.position = {x, 5.f - 0.25f * i, 0.f};
    def.maxAngularVelocity = FLT_MAX;
    def.solverIterations = 8;
    def.continuousCollision = true;
    def.layer = 8;
    ColliderDef capsule;
    capsule.shape = ColliderShape::Capsule;
    capsule.radius = 0.05f;
    capsule.height = 0.25f;
    capsule.center = {0.f, -0.125f, 0.f};
    BodyId link = world.CreateBody(def, {capsule});
    JointDef jd;
    jd.body = link;
    jd.connectedBody = previous;
    jd.slerpDrive = {50000.f, 500.f, 200.f};
    // The links are created in a straight line, so a target of 20 degrees gives every drive work
    // to do.
    jd.targetRotation = glm::angleAxis(glm::radians(20.f), glm::vec3(0, 0, 1));
    world.CreateJoint(jd);
    previous = link;
  }
}

void BM_StepTwoChains(benchmark::State& state) {
  const float h = static_cast<float>(state.range(0)) / 1000.f;
  PhysicsWorld world;
  BodyDef groundDef;
  groundDef.isStatic = true;
  groundDef.position = {0.f, -0.5f, 0.f};
  groundDef.layer = 6;
  ColliderDef slab;
  slab.size = {40.f, 1.f, 40.f};
  world.CreateBody(groundDef, {slab});
  BuildChain(world, -0.3f, 16);
  BuildChain(world, 0.3f, 16);
  // Fifty steps are 1 s at h = 0.02 and 0.05 s at h = 0.001; the timed steps carry on in the same
  // world.
  for (int i = 0; i < 50; ++i) world.Step(h);  // settle first
  for (auto _ : state) world.Step(h);
  state.SetLabel(h > 0.01f ? "h=0.02" : "h=0.001");
}
BENCHMARK(BM_StepTwoChains)->Arg(20)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
