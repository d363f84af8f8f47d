/*
 * Checks the order and the timing of a frame by hooking journals and counters into the loop. A
 * test sets the frame length and time scale first, queues input, then steps; scaled time feeds the
 * fixed steps and the animation hook, while the wall clock moves with unscaled time. Pointer
 * events wait in a queue that a frame empties up to a bound.
 */
#include <gtest/gtest.h>

#include "tests/support/SteppingFixture.h"

namespace {

struct Counter : host::Component {
  int fixed = 0, updates = 0;
  // May stay null, in which case the hooks just count; the fixed-step test uses it that way.
  std::vector<std::string>* journal = nullptr;
  void FixedUpdate() override {
    ++fixed;
    if (journal) journal->push_back("fixed");
  }
  void Update() override {
    ++updates;
    if (journal) journal->push_back("update");
  }
  void LateUpdate() override {
    if (journal) journal->push_back("late");
  }
};

class FrameLoopTest : public testing_support::SteppingFixture {};

TEST_F(FrameLoopTest, PointerEventsComeFirstThenFixedThenUpdateThenAnimationThenLateThenAfterFrame) {
  std::vector<std::string> journal;
  auto& c = Scene().CreateObject("C").AddComponent<Counter>();
  c.journal = &journal;
  Host().hooks.pointer.push_back([&](const host::PointerEvent&) { journal.push_back("pointer"); });
  Host().hooks.afterFixedStep.push_back([&](float) { journal.push_back("physics"); });
  // A value no frame can produce, so a hook that never ran fails the check at the end.
  float animatedSeconds = -1.f;
  Host().hooks.afterUpdate.push_back([&](float seconds) {
    journal.push_back("animate");
    animatedSeconds = seconds;
  });
  Host().hooks.afterFrame.push_back([&] { journal.push_back("after"); });
  SetFrameSeconds(0.04);
  Time().timeScale = 0.5f;  // 0.02 s of game time: one fixed step
  loop.QueuePointerEvent({host::PointerEvent::Kind::Down, 10, 10});
  StepFrames(1);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"pointer", "fixed", "physics", "update", "animate", "late", "after"}));
  EXPECT_FLOAT_EQ(animatedSeconds, 0.02f) << "the animation hook gets the frame's scaled time";
}

TEST_F(FrameLoopTest, FixedStepsFollowScaledTime) {
  struct Case {
    float timeScale;
    float fixedDelta;
    int frames;
    int expectedFixedSteps;
  } cases[] = {
      {1.f, 0.02f, 60, 50},     // 1 s of game time at 0.02 s
      {0.05f, 0.001f, 60, 50},  // slow motion: 0.05 s of game time at 0.001 s
      {0.f, 0.f, 60, 0},        // paused
  };
  for (const Case& k : cases) {
    // A fresh context per case keeps time settings, leftover fixed time and counters from leaking
    // into the next one.
    host::ScopedHostContext ctx;
    host::FrameLoop frameLoop(ctx.Get());
    auto& c = ctx->scene.CreateObject("C").AddComponent<Counter>();
    ctx->time.timeScale = k.timeScale;
    ctx->time.fixedDeltaTime = k.fixedDelta;
    for (int i = 0; i < k.frames; ++i) frameLoop.RunFrame();
    // One step of slack, as rounding in the summed time can move a step across the last frame. The
    // paused case also has a step length of 0, so the loop must cope with that and still run its
    // updates.
    EXPECT_NEAR(c.fixed, k.expectedFixedSteps, 1) << "scale " << k.timeScale;
    EXPECT_EQ(c.updates, k.frames);
  }
}

TEST_F(FrameLoopTest, ALongFrameIsClampedAndTheVirtualWallClockFollowsRealTime) {
  SetFrameSeconds(5.0);  // focus came back after 5 s
  auto before = Host().Wall().Now();
  StepFrames(1);
  EXPECT_FLOAT_EQ(Time().unscaledDeltaTime, Time().maximumDeltaTime);
  // The wall clock advances by the clamped length, not by the 5 s, so it stays in line with the
  // frame's unscaled time.
  EXPECT_NEAR(host::SecondsBetween(before, Host().Wall().Now()), Time().maximumDeltaTime, 1e-4);
  EXPECT_EQ(Time().frameCount, 1);
}

TEST_F(FrameLoopTest, AFloodOfPointerEventsIsSpreadOverFramesWithMovesMerged) {
  std::vector<host::PointerEvent> seen;
  Host().hooks.pointer.push_back([&](const host::PointerEvent& e) { seen.push_back(e); });
  using Kind = host::PointerEvent::Kind;
  loop.QueuePointerEvent({Kind::Down, 0, 0});
  // Far more moves than a frame takes. The press and the moves fill the first frame, the last move
  // standing for all that were left over, so just the lift remains for the second frame.
  for (int i = 0; i < 100000; ++i) loop.QueuePointerEvent({Kind::Move, float(i), 1});
  loop.QueuePointerEvent({Kind::Up, 5, 5});
  StepFrames(1);
  EXPECT_EQ(seen.size(), host::FrameLoop::kMaxPointerEventsPerFrame);
  StepFrames(1);
  // Only waiting moves were merged: the press, the moves up to the bound
  // (the last of them at the finger's last position), then the lift.
  ASSERT_EQ(seen.size(), host::FrameLoop::kMaxPointerEventsPerFrame + 1);
  EXPECT_EQ(seen.front().kind, Kind::Down);
  // The entry before the lift is the merged move. It must carry the newest position, x = 99999, or
  // the finger would seem to lift from an old place.
  EXPECT_EQ(seen[seen.size() - 2].x, 99999.f);
  EXPECT_EQ(seen.back().kind, Kind::Up);
}

}  // namespace
