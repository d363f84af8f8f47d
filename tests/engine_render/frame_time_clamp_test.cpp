#include "platform/frame_time_clamp.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameTimeClampTest, StallsAndFocusReturnsDoNotBecomeGiantSteps) {
  host::FrameTimeClamp clamp(0.1, 1.0 / 60.0);
  EXPECT_DOUBLE_EQ(clamp.Next(100.0), 1.0 / 60.0);  // the first frame has no previous one
  EXPECT_NEAR(clamp.Next(100.02), 0.02, 1e-9);
  EXPECT_DOUBLE_EQ(clamp.Next(103.0), 0.1);          // a stall
  EXPECT_DOUBLE_EQ(clamp.Next(102.0), 0.0);          // a clock that went back
  clamp.FocusReturned();
  EXPECT_DOUBLE_EQ(clamp.Next(160.0), 1.0 / 60.0);  // the time away is not game time
  EXPECT_NEAR(clamp.Next(160.05), 0.05, 1e-9);
}

}  // namespace
