#pragma once
// Resumable routines as C++20 coroutines. A routine runs until it yields and
// continues after the yield the next time it is advanced. What it yields tells
// its stepper what to do next:
//
//   co_yield nullptr;                 wait for the next step (one frame)
//   co_yield CoOther(data);           run a nested routine, resume when it ends
//   co_yield RoutineList{a, b};       run routines side by side, resume when all end
//   co_yield 0.5f;  co_yield 2;       wait seconds of scaled game time
//   co_yield AnimatorWait{animator};  wait for the animator's current state to end
//
// Destroying a Routine destroys its frame where it stands (no clean-up code of
// the routine runs), so keep only values and checked references in locals.
//
// Two rules that keep routines safe with every compiler we build with:
//  - Inside a co_yield, create no lambda or std::function temporaries (g++ 12
//    destroys them twice). Build the routine in a named local first:
//        host::Routine fade = Ease::CoLerp(0.3f, [this](float r) { ... });
//        co_yield std::move(fade);
//  - Never make a capturing lambda a coroutine unless the lambda object
//    outlives the routine: its captures live in the lambda, not in the frame.
#if __has_include(<coroutine>)
#include <coroutine>
namespace host::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace host::coro
#else
// The browser build's C++ library still keeps coroutines under experimental/.
#include <experimental/coroutine>
namespace host::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace host::coro
#endif
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "engine/core/ref.h"

namespace host {

class Routine;

/// Something whose current animation state can be waited on (layer 0).
class AnimatedState : public virtual Lifetime {
 public:
  /// Normalized time of the current state on that layer (1 = one full length).
  virtual float StateNormalizedTime(int layer) const = 0;
  /// Length in seconds of the current state on that layer.
  virtual float StateLength(int layer) const = 0;
};

/// Yielded to wait until the animator's current state reaches normalized time 1.
struct AnimatorWait {
  Ref<AnimatedState> animator;
};

using RoutineList = std::vector<Routine>;

class Routine {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  enum class Kind : std::uint8_t { Nothing, Routine, Routines, Seconds, Int, Animator, Other };

  struct promise_type {
    Kind kind = Kind::Nothing;
    float seconds = 0;
    int count = 0;
    Ref<AnimatedState> animator;
    Handle nested;                  // owned until taken
    std::vector<Routine> routineStorage;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    coro::suspend_always yield_value(std::nullptr_t) { Reset(Kind::Nothing); return {}; }
    coro::suspend_always yield_value(Routine&& routine);
    coro::suspend_always yield_value(std::vector<Routine>&& list);
    coro::suspend_always yield_value(float s) { Reset(Kind::Seconds); seconds = s; return {}; }
    coro::suspend_always yield_value(double s) { return yield_value(static_cast<float>(s)); }
    coro::suspend_always yield_value(int n) { Reset(Kind::Int); count = n; return {}; }
    coro::suspend_always yield_value(AnimatorWait wait) { Reset(Kind::Animator); animator = wait.animator; return {}; }
    /// Any other value is ignored by the stepper: the routine is advanced again at once.
    template <typename T>
    coro::suspend_always yield_value(T&&) { Reset(Kind::Other); return {}; }

    void Reset(Kind k);
    ~promise_type();
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Destroy(); }

  /// True when this holds a routine (a default Routine is "null").
  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }

  /// Advances one step: false when the routine has finished, true when it
  /// yielded (then YieldKind() and the Take/Yielded accessors describe the value).
  /// An exception thrown inside the routine is rethrown here.
  bool Advance();

  Kind YieldKind() const { return handle_ ? handle_.promise().kind : Kind::Nothing; }
  float YieldedSeconds() const { return handle_.promise().seconds; }
  int YieldedInt() const { return handle_.promise().count; }
  Ref<AnimatedState> YieldedAnimator() const { return handle_.promise().animator; }
  /// Takes ownership of a yielded nested routine.
  Routine TakeYieldedRoutine();
  /// Takes ownership of yielded side-by-side routines.
  std::vector<Routine> TakeYieldedRoutines();

 private:
  void Destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

inline void Routine::promise_type::Reset(Kind k) {
  if (nested) {
    nested.destroy();
    nested = {};
  }
  routineStorage.clear();
  animator.Reset();
  kind = k;
}

inline Routine::promise_type::~promise_type() {
  if (nested) nested.destroy();
}

inline coro::suspend_always Routine::promise_type::yield_value(Routine&& routine) {
  Reset(Kind::Routine);
  nested = std::exchange(routine.handle_, {});
  if (!nested) kind = Kind::Other;  // a null routine is ignored
  return {};
}

inline coro::suspend_always Routine::promise_type::yield_value(std::vector<Routine>&& list) {
  Reset(Kind::Routines);
  routineStorage = std::move(list);
  return {};
}

inline bool Routine::Advance() {
  if (!handle_ || handle_.done()) return false;
  handle_.resume();
  if (handle_.promise().error) {
    std::exception_ptr e = std::exchange(handle_.promise().error, nullptr);
    std::rethrow_exception(e);
  }
  return !handle_.done();
}

inline Routine Routine::TakeYieldedRoutine() {
  auto& p = handle_.promise();
  Routine r(std::exchange(p.nested, {}));
  p.kind = Kind::Nothing;
  return r;
}

inline std::vector<Routine> Routine::TakeYieldedRoutines() {
  auto& p = handle_.promise();
  std::vector<Routine> out = std::move(p.routineStorage);
  p.routineStorage.clear();
  p.kind = Kind::Nothing;
  return out;
}

}  // namespace host
