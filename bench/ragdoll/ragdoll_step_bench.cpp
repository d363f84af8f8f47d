// Cost of the puppets: two prepared fighters sparring on the sandbox slab,
// at the normal step (0.02 s) and the slow-motion step (0.001 s), with the
// skill drive (no force cap, 16 iterations) and the resting drive (cap 200,
// 8 iterations), and the skill drive with the animation's angular velocity
// fed forward. Whole tick = animators + joint follow + physics step; the
// follow and the step are also timed alone, for the follow's share.
//
// The floor: the same two puppets copied, as they are after the warm-up,
// into the engine's own world with its own 6-DoF spring joints and no game
// code (StockWorld.h), stepped alone; our step alone from the same state is
// BM_PhysicsStepOnly. BM_TickBreakdown splits our whole tick by where it
// goes, in microseconds per tick.
#include <benchmark/benchmark.h>

#include <LinearMath/btQuickprof.h>

#include <cfloat>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "StockWorld.h"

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

void BM_StockFloor(benchmark::State& state) {
  Sparring s(StepOf(state), static_cast<int>(state.range(1)));
  host::bullet::StockWorld stock(host::PhysicsScene::Of(*s.context).World());
  for (auto _ : state) stock.Step(s.h);
  state.counters["bodies"] = stock.BodyCount();
  state.counters["joints"] = stock.JointCount();
  state.SetLabel(state.range(1) ? "skill drive" : "resting drive");
}

// --- where the tick goes: the engine's and our own named zones, timed ------

using Clock = std::chrono::steady_clock;

struct Zone {
  const char* name;
  double seconds;
};
struct Open {
  const char* name;
  Clock::time_point start;
};
std::vector<Zone> zones;
std::vector<Open> open;

void EnterZone(const char* name) { open.push_back({name, Clock::now()}); }
void LeaveZone() {
  const Open o = open.back();
  open.pop_back();
  const double seconds = std::chrono::duration<double>(Clock::now() - o.start).count();
  for (Zone& z : zones)
    if (std::strcmp(z.name, o.name) == 0) {
      z.seconds += seconds;
      return;
    }
  zones.push_back({o.name, seconds});
}
double ZoneSeconds(const char* name) {
  for (const Zone& z : zones)
    if (std::strcmp(z.name, name) == 0) return z.seconds;
  return 0;
}

void BM_TickBreakdown(benchmark::State& state) {
  Sparring s(StepOf(state), static_cast<int>(state.range(1)));
  zones.clear();
  btEnterProfileZoneFunc* enter = btGetCurrentEnterProfileZoneFunc();
  btLeaveProfileZoneFunc* leave = btGetCurrentLeaveProfileZoneFunc();
  btSetCustomEnterProfileZoneFunc(EnterZone);
  btSetCustomLeaveProfileZoneFunc(LeaveZone);
  double follow = 0, tick = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    for (ActiveRagdoll* r : s.puppets) {
      const host::AnimatorStateInfo info = r->humanoid->GetCurrentAnimatorStateInfo(0);
      if (info.normalizedTime >= 1.f) r->humanoid->Play(std::string(info.name));
      r->humanoid->Advance(s.h);
    }
    s.context->time.fixedDeltaTime = s.h;
    const Clock::time_point followStart = Clock::now();
    s.Follow();
    follow += std::chrono::duration<double>(Clock::now() - followStart).count();
    host::PhysicsScene::Of(*s.context).Step(s.h);
    tick += std::chrono::duration<double>(Clock::now() - start).count();
  }
  btSetCustomEnterProfileZoneFunc(enter);
  btSetCustomLeaveProfileZoneFunc(leave);
  const double perTick = 1e6 / static_cast<double>(state.iterations());
  const double drive = ZoneSeconds("joint rows"), direct = ZoneSeconds("direct joint solve");
  state.counters["broadphase"] = (ZoneSeconds("updateAabbs") + ZoneSeconds("calculateOverlappingPairs")) * perTick;
  state.counters["narrowphase"] = ZoneSeconds("dispatchAllCollisionPairs") * perTick;
  state.counters["drive"] = drive * perTick;
  state.counters["direct"] = direct * perTick;
  state.counters["solver"] = (ZoneSeconds("solveConstraints") - drive - direct) * perTick;
  state.counters["scan"] = ZoneSeconds("contact scan") * perTick;
  state.counters["follow"] = follow * perTick;
  state.counters["step"] = ZoneSeconds("internalSingleStepSimulation") * perTick;
  state.counters["tick"] = tick * perTick;
  state.SetLabel(state.range(1) ? "skill drive, us per tick" : "resting drive, us per tick");
}

BENCHMARK(BM_SparringTick)
    ->Args({20, 1})->Args({1, 1})->Args({20, 0})->Args({1, 0})->Args({20, 2})->Args({1, 2})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JointFollowOnly)->Args({20})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepOnly)->Args({20, 1})->Args({1, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StockFloor)->Args({20, 1})->Args({1, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickBreakdown)->Args({20, 1})->Args({1, 1})->Unit(benchmark::kMicrosecond);

}  // namespace
