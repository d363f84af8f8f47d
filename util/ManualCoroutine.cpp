/*
 * Steps nested routines by hand. MoveNext advances the top of the stack and turns what it yields
 * into further stack entries: a nested routine is pushed as it is, and a list, a number or an
 * animator becomes a CoWait routine. The step ends when some routine yields nothing, so pushing
 * and popping cost no extra step.
 */
#include "util/ManualCoroutine.h"

#include "engine/core/context.h"

namespace util {

namespace {
std::uint64_t g_lastSerial = 0;
}  // namespace

ManualCoroutine::ManualCoroutine(host::Routine routine, bool moveNext) : serial_(++g_lastSerial) {
  stack_.push_back(std::move(routine));
  if (moveNext) MoveNext();
}

bool ManualCoroutine::MoveNext() {
  using Kind = host::Routine::Kind;
  while (!stack_.empty()) {
    host::Routine& top = stack_.back();
    if (!top.Valid()) return false;
    if (!top.Advance()) {
      stack_.pop_back();  // the parent continues in this same call
      continue;
    }
    switch (top.YieldKind()) {
      case Kind::Nothing:
        return true;
      case Kind::Routine: {
        // Pushing may move the stack's storage and invalidate top, so the routine is taken out
        // first and top is not used after the push.
        host::Routine nested = top.TakeYieldedRoutine();
        stack_.push_back(std::move(nested));
        break;
      }
      case Kind::Routines: {
        std::vector<host::Routine> list = top.TakeYieldedRoutines();
        stack_.push_back(CoWait(std::move(list)));
        break;
      }
      case Kind::Seconds:
        stack_.push_back(CoWait(top.YieldedSeconds(), false));
        break;
      case Kind::Int:
        // A yielded integer counts as scaled seconds, not as steps.
        stack_.push_back(CoWait(static_cast<float>(top.YieldedInt()), false));
        break;
      case Kind::Animator:
        stack_.push_back(CoWait(top.YieldedAnimator(), 1.f, false));
        break;
      case Kind::Other:
        break;  // ignored: the same routine is advanced again at once
    }
  }
  return false;
}

host::Routine ManualCoroutine::CoWait(float duration, bool unscaleTime) {
  float t = 0;
  // The test is strict and time is added before yielding. A wait of 0.1 s at 0.04 s per frame
  // yields at 0.04, 0.08 and 0.12, then ends.
  while (!(t > duration)) {
    const host::Time& time = host::HostContext::Current().time;
    t += unscaleTime ? time.unscaledDeltaTime : time.deltaTime;
    co_yield nullptr;
  }
}

host::Routine ManualCoroutine::CoWait(std::vector<host::Routine> routines) {
  std::vector<std::shared_ptr<ManualCoroutine>> list;
  list.reserve(routines.size());
  // Each routine runs to its first yield here, in list order, before the nested wait begins
  // advancing them.
  for (host::Routine& r : routines) list.push_back(std::make_shared<ManualCoroutine>(std::move(r), true));
  co_yield CoWait(std::move(list));
}

host::Routine ManualCoroutine::CoWait(std::vector<std::shared_ptr<ManualCoroutine>> coroutines) {
  while (true) {
    bool any = false;
    // MoveNext stands left of the ||, so short-circuiting cannot skip a later routine once an
    // earlier one has reported work.
    for (auto& c : coroutines) any = (c && c->MoveNext()) || any;
    if (!any) co_return;
    co_yield nullptr;
  }
}

host::Routine ManualCoroutine::CoWait(host::Ref<host::AnimatedState> animator, float time, bool fixedTime) {
  while (true) {
    const host::AnimatedState* a = animator.Get();
    if (!a) co_return;
    const float normalized = a->StateNormalizedTime(0);
    const float reached = fixedTime ? normalized * a->StateLength(0) : normalized;
    if (reached >= time) co_return;
    co_yield nullptr;
  }
}

host::Routine ManualCoroutine::CoWaitUntil(std::function<bool()> wait) {
  while (wait()) co_yield nullptr;
}

}  // namespace util
