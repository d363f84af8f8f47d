#include "engine/ui/routines.h"

#include "engine/core/context.h"

namespace host {

RoutineRunner& RoutineRunner::On(SceneObject& object) {
  if (auto* runner = object.GetComponent<RoutineRunner>()) return *runner;
  return object.AddComponent<RoutineRunner>();
}

void RoutineRunner::StartRoutine(Routine routine) {
  if (!routine.Valid()) return;
  Task task;
  task.stack.push_back(std::move(routine));
  // The first step runs now; a routine that ends at once is not kept.
  if (Step(task, 0.0f)) running_.push_back(std::move(task));
}

bool RoutineRunner::Step(Task& task, float dt) {
  if (!task.parallel.empty()) {
    for (auto it = task.parallel.begin(); it != task.parallel.end();) it = Step(*it, dt) ? it + 1 : task.parallel.erase(it);
    if (!task.parallel.empty()) return true;
  }
  if (task.wait > 0.0f) {
    task.wait -= dt;
    if (task.wait > 0.0f) return true;
  }
  if (AnimatedState* animator = task.animator.Get()) {
    if (animator->StateNormalizedTime(0) < 1.0f) return true;
    task.animator.Reset();
  }
  while (!task.stack.empty()) {
    Routine& top = task.stack.back();
    if (!top.Advance()) {
      task.stack.pop_back();
      continue;  // the parent resumes in the same frame
    }
    switch (top.YieldKind()) {
      case Routine::Kind::Routine: {
        Routine nested = top.TakeYieldedRoutine();
        task.stack.push_back(std::move(nested));
        continue;  // a nested routine starts at once
      }
      case Routine::Kind::Routines: {
        for (Routine& r : top.TakeYieldedRoutines()) {
          Task side;
          side.stack.push_back(std::move(r));
          if (Step(side, 0.0f)) task.parallel.push_back(std::move(side));
        }
        if (task.parallel.empty()) continue;
        return true;
      }
      case Routine::Kind::Seconds:
        task.wait = top.YieldedSeconds();
        return true;
      case Routine::Kind::Int:
        task.wait = static_cast<float>(top.YieldedInt());
        return true;
      case Routine::Kind::Animator:
        task.animator = top.YieldedAnimator();
        return true;
      case Routine::Kind::Other:
        continue;
      case Routine::Kind::Nothing:
      default:
        return true;
    }
  }
  return false;
}

void RoutineRunner::Update() {
  const Time& t = HostContext::Current().time;
  const float dt = unscaledTime ? t.unscaledDeltaTime : t.deltaTime;
  // Routines started during this pass wait for the next frame.
  const std::size_t count = running_.size();
  std::vector<Task> tasks;
  tasks.swap(running_);
  std::vector<Task> kept;
  const std::uint64_t stops = stops_;
  for (std::size_t i = 0; i < count; ++i)
    if (Step(tasks[i], dt)) kept.push_back(std::move(tasks[i]));
  // A routine that deactivated this object (or stopped the runner) drops the others too.
  if (stops_ != stops) kept.clear();
  // Append the survivors before the routines started meanwhile (in running_ now).
  for (Task& t2 : running_) kept.push_back(std::move(t2));
  running_ = std::move(kept);
}

}  // namespace host
