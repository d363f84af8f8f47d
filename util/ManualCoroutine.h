#pragma once
// The game's own routine stepper. Each owner advances its routines at a place
// of its choice in the frame, so the order of all game logic is fixed by the
// game's code. A stack of nested routines: the bottom entry is the routine it
// was created with; each entry above is a nested routine of the one below.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/routine.h"

namespace util {

class ManualCoroutine {
 public:
  /// Creates the stack around `routine`; with moveNext the first step runs now,
  /// so the routine runs up to its first yield in this call.
  explicit ManualCoroutine(host::Routine routine, bool moveNext = true);
  ManualCoroutine(ManualCoroutine&&) noexcept = default;
  ManualCoroutine& operator=(ManualCoroutine&&) noexcept = default;

  /// Advances the routine tree by one step. True while work remains (some
  /// routine yielded "nothing"); false once the stack is empty, or when its top
  /// is a null routine (the stack is then left as it is).
  bool MoveNext();
  /// True once the stack is empty.
  bool Finished() const { return stack_.empty(); }
  /// Number of routines on the stack (the nesting depth).
  size_t Depth() const { return stack_.size(); }
  /// A number no other routine of this run has had, counting up from 1 in the
  /// order the routines were made. Tell routines apart by it, never by their
  /// address: a finished routine's memory is soon given to the next one, and
  /// whether it is depends on everything else the process has allocated.
  std::uint64_t Serial() const { return serial_; }

  // ---- wait routines ----
  /// Waits until more than `duration` seconds were accumulated (real seconds
  /// when unscaleTime, else scaled game time). Yields at least once unless the
  /// duration is negative.
  static host::Routine CoWait(float duration, bool unscaleTime = false);
  /// Runs the routines side by side until all have finished.
  static host::Routine CoWait(std::vector<host::Routine> routines);
  /// Advances each ManualCoroutine once per step (all of them, in order) until
  /// every one reports false.
  static host::Routine CoWait(std::vector<std::shared_ptr<ManualCoroutine>> coroutines);
  /// Waits until the animator's current state on layer 0 reaches `time`
  /// (normalized time, or seconds when fixedTime). A missing animator ends the wait.
  static host::Routine CoWait(host::Ref<host::AnimatedState> animator, float time, bool fixedTime);
  /// Waits as long as `wait` returns true.
  static host::Routine CoWaitUntil(std::function<bool()> wait);

 private:
  std::vector<host::Routine> stack_;
  std::uint64_t serial_;
};

/// A named routine slot: placing a new routine abandons the old one where it
/// stands (its frame is destroyed, no clean-up code runs).
using RoutineSlot = std::unique_ptr<ManualCoroutine>;

/// Starts `routine` in a fresh ManualCoroutine (first step runs now).
inline RoutineSlot StartRoutine(host::Routine routine) {
  return std::make_unique<ManualCoroutine>(std::move(routine), true);
}

/// Advances a slot once and empties it when it has finished.
inline void StepSlot(RoutineSlot& slot) {
  if (slot && !slot->MoveNext()) slot.reset();
}

}  // namespace util
