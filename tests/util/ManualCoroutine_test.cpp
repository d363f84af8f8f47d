/*
 * Pins down how ManualCoroutine steps a routine by hand: what each kind of yielded value costs in
 * steps, when a parent goes on after its children, and what becomes of a routine that is dropped.
 * A stepper created with true runs its first step at once; each MoveNext makes one more and
 * returns false when the routine has finished. Waits in seconds add up the frame time given to
 * SetFrameTime, scaled time first and real time second. Child routines write to a shared log, from
 * which the order of control is read.
 */
#include "util/ManualCoroutine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/SteppingFixture.h"

namespace {

using host::Routine;
using util::ManualCoroutine;

class ManualCoroutineTest : public testing_support::SteppingFixture {
 public:
  std::vector<std::string> log;

  Routine Child(std::string name, int yields) {
    log.push_back(name + ">");
    for (int i = 0; i < yields; ++i) {
      co_yield nullptr;
      log.push_back(name + std::to_string(i));
    }
    log.push_back(name + "<");
  }
  // Counts how often the stepper advanced it.
  Routine Counted(int& advances, int yields) {
    // Counts the start and each resumption, so a routine with n yields ends at n + 1.
    ++advances;
    for (int i = 0; i < yields; ++i) {
      co_yield nullptr;
      ++advances;
    }
  }
  // Counts only the calls that return true; the creating step and the finishing call are not in
  // the number.
  int Steps(ManualCoroutine& c, int max = 100) {
    int n = 0;
    while (c.MoveNext() && n < max) ++n;
    return n;
  }
};

TEST_F(ManualCoroutineTest, YieldKinds) {
  struct Case {
    const char* name;
    std::function<Routine(ManualCoroutineTest&)> make;
    float frameSeconds;
    int expectedSteps;  // MoveNext calls that return true after the creating one
  } cases[] = {
      {"nothing", [](ManualCoroutineTest&) -> Routine { co_yield nullptr; co_yield nullptr; }, 0.1f, 1},
      {"float seconds", [](ManualCoroutineTest&) -> Routine { co_yield 0.25f; }, 0.1f, 2},
      // 1 s at 0.25 s per frame: waits at 0, 0.25, 0.5, 0.75 and 1.0 accumulated.
      {"int seconds", [](ManualCoroutineTest&) -> Routine { co_yield 1; }, 0.25f, 4},
      {"nested routine", [](ManualCoroutineTest& t) -> Routine { co_yield t.Child("c", 2); }, 0.1f, 1},
      {"other value", [](ManualCoroutineTest&) -> Routine { co_yield std::string("ignored"); co_yield nullptr; }, 0.1f, 0},
  };
  // 0.25 s at 0.1 s a frame waits at 0, 0.1 and 0.2: one wait falls in the creating step, leaving
  // 2. The nested child's second yield leaves 1, as the parent ends in the step in which the child
  // does. The string costs no step, so only the null yield after it waits, and that is spent on
  // creation.
  for (auto& c : cases) {
    log.clear();
    SetFrameTime(c.frameSeconds, c.frameSeconds);
    ManualCoroutine mc(c.make(*this), true);  // the first step runs on creation
    EXPECT_EQ(Steps(mc), c.expectedSteps) << c.name;
    EXPECT_TRUE(mc.Finished()) << c.name;
    EXPECT_FALSE(mc.MoveNext()) << c.name << ": a finished stepper keeps returning false";
  }
}

// The wait goes on while the accumulated time is not above the duration: 0, 0.1 and 0.2 yield for
// 0.25 s, and 0.3 ends it. A duration of 0 therefore still yields once, and a negative one not at
// all.
TEST_F(ManualCoroutineTest, WaitSecondsYieldsUntilMoreThanTheDurationAccumulated) {
  SetFrameTime(0.1f, 0.1f);
  struct Case {
    float duration;
    bool unscaled;
    float timeScale;
    int expectedYields;
  } cases[] = {
      {0.25f, false, 1, 3}, {0.f, false, 1, 1}, {-1.f, false, 1, 0},
      {0.25f, true, 0, 3},  // real time runs while the game is paused
  };
  for (const Case& c : cases) {
    // Only the scaled step follows the time scale, so the real-time case runs with a scaled step
    // of 0.
    SetFrameTime(0.1f * c.timeScale, 0.1f);
    Routine r = ManualCoroutine::CoWait(c.duration, c.unscaled);
    int yields = 0;
    while (r.Advance()) ++yields;
    EXPECT_EQ(yields, c.expectedYields) << c.duration;
  }
  SetFrameTime(0.f, 0.1f);
  Routine paused = ManualCoroutine::CoWait(0.25f, false);
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(paused.Advance()) << "scaled wait never ends at time scale 0";
}

TEST_F(ManualCoroutineTest, ParentResumesInTheStepItsChildFinishes) {
  // The lambda has a name because a coroutine lambda's captures live in the lambda object, not in
  // the routine's frame; the object must outlive the routine.
  auto parent = [this]() -> Routine {
    log.push_back("p>");
    co_yield Child("a", 0);  // finishes without yielding: like a function call
    log.push_back("p1");
    co_yield Child("b", 1);
    log.push_back("p<");
  };
  ManualCoroutine mc(parent(), true);
  // All this happens in the creating step: child a ends without a yield, so the parent goes
  // straight on and stops only at the yield of b.
  EXPECT_EQ(log, (std::vector<std::string>{"p>", "a>", "a<", "p1", "b>"}));
  // One step resumes b, finishes it and runs the parent to its end.
  EXPECT_FALSE(mc.MoveNext());
  EXPECT_EQ(log.back(), "p<");
}

TEST_F(ManualCoroutineTest, SideBySideChildrenAreEachAdvancedTwiceInTheFirstStep) {
  SetFrameTime(0.1f, 0.1f);
  int a = 0, b = 0;
  bool resumed = false;
  auto parent = [&]() -> Routine {
    host::RoutineList list;
    list.push_back(Counted(a, 3));
    list.push_back(Counted(b, 5));
    co_yield std::move(list);
    resumed = true;
  };
  ManualCoroutine mc(parent(), true);
  // Both children are started and then advanced once more within the step that yields the list.
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 2);
  int steps = Steps(mc);
  EXPECT_TRUE(resumed);
  // With 5 yields b needs 6 advances. Two are made on creation, three in steps that return true,
  // and the sixth in the step that finishes b and the parent together, hence 3 steps below.
  EXPECT_EQ(b, 6);
  EXPECT_EQ(steps, 3) << "resumes in the step in which the slower child finishes";
}

TEST_F(ManualCoroutineTest, WaitUntilAndImmediateFinish) {
  int calls = 0;
  // A condition answering false ends CoWaitUntil, so it is called once and the stepper is finished
  // on creation.
  ManualCoroutine never(ManualCoroutine::CoWaitUntil([&] { ++calls; return false; }), true);
  EXPECT_TRUE(never.Finished());
  EXPECT_EQ(calls, 1);
  ManualCoroutine instant([]() -> Routine { co_return; }(), true);
  EXPECT_FALSE(instant.MoveNext());
  ManualCoroutine nullTop(Routine(), true);
  EXPECT_FALSE(nullTop.MoveNext());
  EXPECT_EQ(nullTop.Depth(), 1u) << "a null routine stays on the stack";
}

TEST_F(ManualCoroutineTest, AbandoningARoutineDestroysItsFrameWithoutRunningItsTail) {
  // A local of the routine: its destructor shows when the routine's frame is destroyed.
  struct Flag {
    bool* destroyed;
    ~Flag() { *destroyed = true; }
  };
  bool destroyed = false, tailRan = false;
  auto routine = [&]() -> Routine {
    Flag flag{&destroyed};
    co_yield nullptr;
    tailRan = true;
  };
  util::RoutineSlot slot = util::StartRoutine(routine());
  // The old routine is suspended at its yield. Its locals are destroyed, but the statement after
  // the yield does not run.
  slot = util::StartRoutine(Child("next", 1));  // a new routine in the slot abandons the old one
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(tailRan);
}

TEST_F(ManualCoroutineTest, ARoutineMadeInAFinishedOnesPlaceIsStillAnotherRoutine) {
  // Placing a new routine in a slot frees the old one first, so the new one
  // usually lands at the very same address: only the serial tells them apart.
  util::RoutineSlot slot = util::StartRoutine(Child("first", 1));
  // The serial is copied out, because the routine it belongs to is gone after the reset.
  const std::uint64_t first = slot->Serial();
  slot.reset();
  slot = util::StartRoutine(Child("second", 1));
  const std::uint64_t second = slot->Serial();
  EXPECT_NE(first, second);
  EXPECT_GT(second, first) << "serials count up in the order routines are made";
}

// Reports whatever progress the test sets, for whichever layer it is asked about; a state lasts 2
// s.
struct FakeAnimator : host::AnimatedState {
  float normalized = 0, length = 2;
  float StateNormalizedTime(int) const override { return normalized; }
  float StateLength(int) const override { return length; }
};

Routine WaitOn(FakeAnimator* animator) {
  host::AnimatorWait wait{animator};
  co_yield wait;
}

TEST_F(ManualCoroutineTest, WaitingOnAnAnimator) {
  FakeAnimator animator;
  struct Case {
    float time;
    bool fixedTime;
    float startAt;
    bool finishesAtOnce;
  } cases[] = {{1, false, 0.2f, false}, {1, false, 1.0f, true}, {0.5f, true, 0.25f, true}, {1.5f, true, 0.5f, false}};
  // Without fixedTime the wait compares normalized time: 0.2 is short of 1, and 1.0 ends at once.
  // With it the wait is in seconds, progress times length: 0.25 * 2 = 0.5 s reaches 0.5, while 0.5
  // * 2 = 1 s is short of 1.5.
  for (const Case& c : cases) {
    animator.normalized = c.startAt;
    Routine r = ManualCoroutine::CoWait(host::Ref<host::AnimatedState>(&animator), c.time, c.fixedTime);
    EXPECT_EQ(!r.Advance(), c.finishesAtOnce) << c.time;
  }
  // Yielding the animator waits for normalized time 1.
  animator.normalized = 0.5f;
  ManualCoroutine mc(WaitOn(&animator), true);
  // The animator still stands at 0.5, so a further step waits again; once it reaches 1 the next
  // step finishes the routine.
  EXPECT_TRUE(mc.MoveNext());
  animator.normalized = 1.0f;
  EXPECT_FALSE(mc.MoveNext());
}

}  // namespace
