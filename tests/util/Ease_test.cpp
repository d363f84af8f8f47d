/*
 * Checks the easing routines and the smoothing helpers against values worked out by hand. Routines
 * are stepped without a scene, through ManualCoroutine or directly, and each step takes its time
 * from SetFrameTime, whose first number is the scaled and second the real frame time. The
 * callbacks append to one shared list, which has to be cleared between two curves of a test. The
 * smoothing helpers get their time step as an argument and are compared over different splits of
 * the same time.
 */
#include "util/Ease.h"

#include <gtest/gtest.h>

#include "tests/support/SteppingFixture.h"
#include "util/ManualCoroutine.h"

namespace {

using util::Ease;

class EaseTest : public testing_support::SteppingFixture {
 protected:
  // Runs a routine to its end, collecting the callback values; returns the
  // number of advances, the finishing one included.
  int Run(host::Routine r, int max = 1000) {
    util::ManualCoroutine mc(std::move(r), true);
    // Starts at 1 because creating the stepper has already made the first advance. The limit ends
    // the loop for a routine that does not finish.
    int advances = 1;
    while (advances < max) {
      ++advances;
      if (!mc.MoveNext()) break;
    }
    return advances;
  }
  std::vector<float> values;
  Ease::OnUpdate Collect() {
    return [this](float v) { values.push_back(v); };
  }
};

TEST_F(EaseTest, CurvesStartAfterOneFrameAndEndExactlyAtOne) {
  SetFrameTime(0.25f, 0.25f);
  // Four frames of 0.25 s fill the second, so the ratios are 0.25, 0.5, 0.75 and 1, and their
  // cubes are the values below.
  EXPECT_EQ(Run(Ease::CoInCubic(1, Collect(), false)), 5);
  ASSERT_EQ(values.size(), 4u);
  EXPECT_FLOAT_EQ(values[0], 1.f / 64);
  EXPECT_FLOAT_EQ(values[1], 1.f / 8);
  EXPECT_FLOAT_EQ(values[2], 27.f / 64);
  EXPECT_FLOAT_EQ(values[3], 1.f);

  using Maker = std::function<host::Routine(Ease::OnUpdate)>;
  struct Case {
    const char* name;
    Maker make;
    bool monotonic;
  } cases[] = {
      {"Lerp", [](auto f) { return Ease::CoLerp(1, f); }, true},
      {"LerpFromTo", [](auto f) { return Ease::CoLerp(1, 2, 4, [f](float v) { f((v - 2) / 2); }); }, true},
      {"OutCubic", [](auto f) { return Ease::CoOutCubic(1, f); }, true},
      {"InQuart", [](auto f) { return Ease::CoInQuart(1, f); }, true},
      {"OutQuart", [](auto f) { return Ease::CoOutQuart(1, f); }, true},
      {"InQuint", [](auto f) { return Ease::CoInQuint(1, f); }, true},
      {"OutQuint", [](auto f) { return Ease::CoOutQuint(1, f); }, true},
      {"InOutQuint", [](auto f) { return Ease::CoInOutQuint(1, f); }, true},
      {"OutBack", [](auto f) { return Ease::CoOutBack(1, f); }, false},
  };
  // Scaled and real time are equal here, so it does not matter which of them a curve runs on by
  // default.
  SetFrameTime(0.05f, 0.05f);
  for (auto& c : cases) {
    values.clear();
    Run(c.make(Collect()));
    ASSERT_FALSE(values.empty()) << c.name;
    EXPECT_GT(values.front(), 0.f) << c.name;
    EXPECT_NEAR(values.back(), 1.f, 1e-6) << c.name;
    // OutBack is left out because it passes 1 and comes back down.
    if (c.monotonic) {
      for (size_t i = 1; i < values.size(); ++i) EXPECT_GE(values[i], values[i - 1]) << c.name << " at " << i;
    }
  }
}

TEST_F(EaseTest, OutBackOvershootsAndZeroDurationCallsOnceWithOne) {
  SetFrameTime(0.1f, 0.1f);
  Run(Ease::CoOutBack(1, Collect()));
  ASSERT_GE(values.size(), 6u);
  EXPECT_NEAR(values[5], 1.1f, 0.01f);  // r = 0.6
  values.clear();
  // With no duration the routine finishes in its creating step, but still reports 1 once, so
  // whatever the callback drives reaches its end state.
  util::ManualCoroutine mc(Ease::CoLerp(0, Collect()), true);
  EXPECT_TRUE(mc.Finished());
  EXPECT_EQ(values, std::vector<float>{1.f});
}

TEST_F(EaseTest, ScaledRoutinesStandStillWhilePausedRealTimeOnesRun) {
  SetFrameTime(0.f, 0.25f);
  host::Routine scaled = Ease::CoLerp(1, Collect(), false);
  // Each advance reports a value, the first included, but with a scaled step of 0 it remains 0.
  for (int i = 0; i < 5; ++i) scaled.Advance();
  EXPECT_EQ(values, std::vector<float>(5, 0.f));
  values.clear();
  // Four advances report a value; the fifth only finds the end.
  EXPECT_EQ(Run(Ease::CoLerp(1, Collect(), true)), 5);
  EXPECT_EQ(values, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.f}));
}

TEST(EaseSmoothing, IsIndependentOfTheFrameRate) {
  host::ScopedHostContext ctx;
  // The ratio is the share covered in 1/60 s: 0.1 of the way from 0 to 10 gives 1.
  EXPECT_NEAR(Ease::FixedLerp(0, 10, 0.1f, 1.f / 60), 1.f, 1e-5);
  EXPECT_FLOAT_EQ(Ease::FixedLerp(0, 10, 1, 0.3f), 10.f);
  EXPECT_FLOAT_EQ(Ease::FixedLerp(0, 10, 0.5f, 0), 0.f);
  const float once = Ease::FixedLerp(0, 10, 0.2f, 1.f / 60);
  // Two half frames must cover what one whole frame does. Each takes 1 - sqrt(0.8), about 0.106,
  // of the remaining way: 0 to 1.056 to 2, the same 2 as in one step.
  const float twice = Ease::FixedLerp(Ease::FixedLerp(0, 10, 0.2f, 1.f / 120), 10, 0.2f, 1.f / 120);
  EXPECT_NEAR(once, twice, 1e-5);
  const glm::vec3 v = Ease::FixedLerp(glm::vec3(0), glm::vec3(10, 20, 30), 0.1f, 1.f / 60);
  EXPECT_NEAR(v.y, 2.f, 1e-4);
  const glm::quat a(1, 0, 0, 0), b = glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0));
  // Turning back by b leaves no angle if the result is b itself, as a ratio of 1 requires.
  EXPECT_NEAR(glm::angle(Ease::FixedSlerp(a, b, 1, 0.1f) * glm::inverse(b)), 0.f, 1e-3);
}

}  // namespace
