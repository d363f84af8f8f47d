// What the fighters' animation costs per frame: the animation pass (advance,
// sample, blend, write 22 bone objects) for 2 fighters (a duel) and 10 (a
// crowded level), steady and while every fighter cross-fades; and the same
// sampling without a scene, so the bone writes' share shows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator_component.h"
#include "engine/anim/humanoid_skeleton.h"
#include "engine/core/context.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
// States a fight keeps busy; long ones so that "steady" never ends a clip.
const char* const kStates[] = {"Idle", "走る", "ためパンチ", "連続パンチ", "旋風脚"};

// A fighter's virtual body: every humanoid bone as an object, the avatar and
// the animator on the body root.
host::AnimatorComponent& BuildFighter(host::Scene& scene, int index) {
  host::SceneObject& root = scene.CreateObject("Fighter" + std::to_string(index));
  host::SceneObject& body = root.CreateChild("VirtualBody");
  auto& avatar = host::BuildHumanoidSkeleton(body);
  auto& animator = body.AddComponent<host::AnimatorComponent>();
  animator.SetAvatar(&avatar);
  animator.SetController("Skills/SkillAnimator");
  animator.Play(kStates[index % 5]);
  return animator;
}

void BM_AnimationPass(benchmark::State& state) {
  host::ScopedHostContext context;
  const int fighters = static_cast<int>(state.range(0));
  const bool fading = state.range(1) != 0;
  std::vector<host::AnimatorComponent*> animators;
  for (int i = 0; i < fighters; ++i) animators.push_back(&BuildFighter(context->scene, i));
  if (fading)  // a fade that outlasts the run: two clips sampled and blended every frame
    for (int i = 0; i < fighters; ++i) animators[i]->CrossFadeInFixedTime(kStates[(i + 1) % 5], 1e6f);
  host::AnimatorPass& pass = host::AnimatorPass::Of(context.Get());
  for (auto _ : state) {
    pass.Advance(kFrame);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * fighters);
  state.SetLabel(fading ? "cross-fading" : "steady");
}
BENCHMARK(BM_AnimationPass)->ArgsProduct({{2, 10}, {0, 1}})->ArgNames({"fighters", "fading"});

// The same clips sampled by bare animators: the pass minus scene and bone writes.
void BM_SampleOnly(benchmark::State& state) {
  host::ScopedHostContext context;
  const int fighters = static_cast<int>(state.range(0));
  const bool fading = state.range(1) != 0;
  auto controller = host::AnimatorPass::Of(context.Get()).Controller("Skills/SkillAnimator");
  std::vector<host::Animator> animators(fighters);
  for (int i = 0; i < fighters; ++i) {
    animators[i].SetController(controller);
    animators[i].Play(kStates[i % 5]);
    if (fading) animators[i].CrossFadeInFixedTime(kStates[(i + 1) % 5], 1e6f);
  }
  host::Pose pose;
  for (auto _ : state) {
    for (auto& animator : animators) {
      animator.Update(kFrame);
      animator.EvaluateInto(pose);
      benchmark::DoNotOptimize(pose);
    }
  }
  state.SetItemsProcessed(state.iterations() * fighters);
  state.SetLabel(fading ? "cross-fading" : "steady");
}
BENCHMARK(BM_SampleOnly)->ArgsProduct({{2, 10}, {0, 1}})->ArgNames({"fighters", "fading"});

}  // namespace
