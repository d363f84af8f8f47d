#pragma once
// "RoutineRunner": runs short interface animations (a banner sliding in, a
// number floating up) on the object they belong to. Each routine is advanced
// once per frame in Update; yields follow host/routine.h (nothing: next frame;
// a routine: run it nested; a list: side by side; seconds: wait). Waits use
// unscaled time when `unscaledTime` (interface over a paused game), else
// scaled time. Deactivating the object or disabling the runner drops every
// routine where it stands.
#include <cstdint>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/scene.h"

namespace host {

class RoutineRunner : public Component {
 public:
  bool unscaledTime = true;

  /// Starts a routine; its first step runs at once (as the engine's start call does).
  void StartRoutine(Routine routine);
  void StopAllRoutines() {
    running_.clear();
    ++stops_;
  }
  std::size_t RunningCount() const { return running_.size(); }

  void Update() override;
  void OnDisable() override { StopAllRoutines(); }

  /// The runner on an object, added when missing.
  static RoutineRunner& On(SceneObject& object);

 private:
  // One started routine: a stack of nested routines plus the wait of its top.
  struct Task {
    std::vector<Routine> stack;
    std::vector<Task> parallel;  // a yielded list, run side by side
    float wait = 0.0f;
    Ref<AnimatedState> animator;
  };
  /// Advances a task by one frame of `dt` seconds; false when it has finished.
  bool Step(Task& task, float dt);

  std::vector<Task> running_;
  std::uint64_t stops_ = 0;  // counts StopAllRoutines calls (a routine may deactivate its own object)
};

}  // namespace host
