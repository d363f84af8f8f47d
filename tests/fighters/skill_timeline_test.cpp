// The performance clock: segments shorter than a frame hand the rest of the
// frame on, so a run of segments takes their summed time at any frame rate.
#include <gtest/gtest.h>

#include <vector>

#include "fighters/SkillTimeline.h"
#include "engine/core/context.h"
#include "util/ManualCoroutine.h"

namespace drawfight::testing {
namespace {

struct Outcome {
  int frames = 0;        // routine steps until the last segment ended
  float seconds = 0.f;   // segment time handed to the callbacks
  float lastFraction = 0.f;
};

/// `count` segments of `each` seconds stepped at frames of `frame` seconds.
Outcome Segments(int count, float each, float frame) {
  host::ScopedHostContext context;
  SkillTimeline timeline;
  Outcome run;
  auto all = [&]() -> host::Routine {
    for (int i = 0; i < count; ++i) {
      host::Routine segment = timeline.CoSegment(each, &SkillTimeline::InCubic, [&](float f, float dt) {
        run.seconds += dt;
        run.lastFraction = f;
      });
      co_yield std::move(segment);
    }
  };
  host::Time& t = context->time;
  t.deltaTime = frame;
  t.frameCount = 1;
  util::RoutineSlot slot = util::StartRoutine(all());
  run.frames = 1;
  while (slot && !slot->Finished() && run.frames < 100000) {
    ++t.frameCount;
    util::StepSlot(slot);
    ++run.frames;
  }
  return run;
}

TEST(SkillTimeline, SegmentsShorterThanAFrameShareIt) {
  // 30 points of 0.4 / 30 s: 0.4 s of game time, 24 frames at 60 fps (not 30).
  const Outcome normal = Segments(30, 0.4f / 30.f, 1.f / 60.f);
  EXPECT_NEAR(normal.seconds, 0.4f, 1e-4f);
  EXPECT_LE(normal.frames, 25);
  EXPECT_FLOAT_EQ(normal.lastFraction, 1.f);

  // The same at 5 % speed takes twenty times the frames and the same time.
  const Outcome slow = Segments(30, 0.4f / 30.f, 0.05f / 60.f);
  EXPECT_NEAR(slow.seconds, 0.4f, 1e-4f);
  EXPECT_NEAR(slow.frames, 480, 2);
}

TEST(SkillTimeline, AZeroLengthSegmentReportsItsEndAtOnce) {
  const Outcome run = Segments(1, 0.f, 1.f / 60.f);
  EXPECT_EQ(run.frames, 1);
  EXPECT_FLOAT_EQ(run.lastFraction, 1.f);
  EXPECT_FLOAT_EQ(run.seconds, 0.f);
}

}  // namespace
}  // namespace drawfight::testing
