// Cost of the puppets: two prepared fighters sparring on the sandbox slab,
// at the normal step (0.02 s) and the slow-motion step (0.001 s), with the
// skill drive (no force cap, 16 iterations) and the resting drive (cap 200,
// 8 iterations), and the skill drive with the animation's angular velocity
// fed forward. Whole tick = animators + joint follow + physics step; the
// follow and the step are also timed alone, for the follow's share.
#include <benchmark/benchmark.h>

#include <cfloat>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/context.h"
#include "engine/physics/physics_scene.h"
#include "engine/render/scene_render.h"
#include "progression/user_data.h"
#include "ragdoll/RagdollSandbox.h"

namespace {

using drawfight::ActiveRagdoll;

host::HostContext::Options BenchOptions() {
  host::HostContext::Options options;
  options.assetsRoot = DRAWFIGHT_ASSETS_DIR;
  return options;
}

struct Sparring {
  host::ScopedHostContext context{BenchOptions()};
  std::unique_ptr<drawfight::RagdollSandbox> sandbox;
  std::vector<ActiveRagdoll*> puppets;
  float h;

  /// mode 0: resting drive; 1: skill drive; 2: skill drive with the
  /// animation's angular velocity fed forward.
  Sparring(float step, int mode) : h(step) {
    const bool skill = mode != 0;
    host::RegisterRenderComponents(context->registry);
    sandbox = std::make_unique<drawfight::RagdollSandbox>(*context);
    progression::UserData user;
    user.physicsVersion = "Manual";
    const char* models[] = {"Players/Player_Garro", "Enemies/Enemy_Athletic"};
    const char* moves[] = {"連続パンチ", "ダブルパンチ"};
    for (int i = 0; i < 2; ++i) {
      drawfight::SandboxFighter f = sandbox->Spawn(models[i], i == 0 ? -0.55f : 0.55f, i == 0 ? 1 : -1, user);
      f->SetRotationForce(skill ? FLT_MAX : 200.f);
      f->SetSolverIterations(skill ? 16 : 8);
      f->SetFeedForward(mode == 2);
      f->humanoid->Play(moves[i]);
      puppets.push_back(f.ragdoll.Get());
    }
    for (int i = 0; i < 20; ++i) Tick();  // bodies and joints made, contact begun
  }
  void Follow() {
    context->scene.RunStart();
    context->scene.RunFixedUpdate();
  }
  void Tick() {
    for (ActiveRagdoll* r : puppets) {
      const host::AnimatorStateInfo info = r->humanoid->GetCurrentAnimatorStateInfo(0);
      if (info.normalizedTime >= 1.f) r->humanoid->Play(std::string(info.name));  // again and again
      r->humanoid->Advance(h);
    }
    context->time.fixedDeltaTime = h;
    Follow();
    host::PhysicsScene::Of(*context).Step(h);
  }
};

float StepOf(const benchmark::State& state) { return static_cast<float>(state.range(0)) / 1000.f; }

void BM_SparringTick(benchmark::State& state) {
  Sparring s(StepOf(state), static_cast<int>(state.range(1)));
  for (auto _ : state) s.Tick();
  const char* labels[] = {"resting drive", "skill drive", "skill drive, feed-forward"};
  state.SetLabel(labels[state.range(1)]);
}

void BM_JointFollowOnly(benchmark::State& state) {
  Sparring s(StepOf(state), 1);
  for (auto _ : state) s.Follow();
}

void BM_PhysicsStepOnly(benchmark::State& state) {
  Sparring s(StepOf(state), static_cast<int>(state.range(1)));
  host::PhysicsScene& physics = host::PhysicsScene::Of(*s.context);
  for (auto _ : state) physics.Step(s.h);
  state.SetLabel(state.range(1) ? "skill drive" : "resting drive");
}

BENCHMARK(BM_SparringTick)
    ->Args({20, 1})->Args({1, 1})->Args({20, 0})->Args({1, 0})->Args({20, 2})->Args({1, 2})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JointFollowOnly)->Args({20})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepOnly)->Args({20, 1})->Args({1, 1})->Unit(benchmark::kMicrosecond);

}  // namespace
