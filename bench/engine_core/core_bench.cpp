// Routine stepping and scene lookups: the per-frame costs every system pays.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/context.h"
#include "engine/core/frame_loop.h"
#include "util/ManualCoroutine.h"

namespace {

host::Routine Idle() {
  while (true) co_yield nullptr;
}

// Stepping N live routines once each, as a level steps its routine slots.
void BM_StepLiveRoutines(benchmark::State& state) {
  host::ScopedHostContext context;
  std::vector<std::unique_ptr<util::ManualCoroutine>> routines;
  for (int i = 0; i < state.range(0); ++i) routines.push_back(std::make_unique<util::ManualCoroutine>(Idle(), true));
  for (auto _ : state) {
    for (auto& r : routines) benchmark::DoNotOptimize(r->MoveNext());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StepLiveRoutines)->Arg(1000)->Arg(10000);

// A path lookup in a tree of 1,000 objects (10 x 10 x 10).
void BM_PathLookup(benchmark::State& state) {
  host::ScopedHostContext context;
  host::SceneObject& root = context->scene.CreateObject("Root");
  for (int a = 0; a < 10; ++a) {
    auto& ca = root.CreateChild("A" + std::to_string(a));
    for (int b = 0; b < 10; ++b) {
      auto& cb = ca.CreateChild("B" + std::to_string(b));
      for (int c = 0; c < 10; ++c) cb.CreateChild("C" + std::to_string(c));
    }
  }
  for (auto _ : state) benchmark::DoNotOptimize(root.FindPath("A9/B9/C9"));
}
BENCHMARK(BM_PathLookup);

// One whole frame of the loop over a scene of 1,000 objects without behaviour.
void BM_FrameOverScene(benchmark::State& state) {
  host::ScopedHostContext context;
  host::SceneObject& root = context->scene.CreateObject("Root");
  for (int i = 0; i < 1000; ++i) root.CreateChild("O" + std::to_string(i));
  host::FrameLoop loop(context.Get());
  for (auto _ : state) loop.RunFrame();
}
BENCHMARK(BM_FrameOverScene);

}  // namespace
