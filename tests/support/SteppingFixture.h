#pragma once
// A host context of its own on the virtual clock, stepped frame by frame.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/context.h"
#include "engine/core/frame_loop.h"
#include "tests/support/TempDir.h"

namespace testing_support {

class SteppingFixture : public ::testing::Test {
 protected:
  host::ScopedHostContext context;
  host::FrameLoop loop{context.Get()};

  host::HostContext& Host() { return context.Get(); }
  host::Scene& Scene() { return context->scene; }
  host::Time& Time() { return context->time; }

  /// Runs n whole frames.
  void StepFrames(int n) {
    for (int i = 0; i < n; ++i) loop.RunFrame();
  }
  /// Every later frame lasts exactly this many real seconds.
  void SetFrameSeconds(double seconds) { context->SetClock(std::make_unique<host::VirtualFrameClock>(seconds)); }
  /// Sets this frame's times without running a frame (for stepping routines by hand).
  void SetFrameTime(float scaledSeconds, float realSeconds) {
    context->time.deltaTime = scaledSeconds;
    context->time.unscaledDeltaTime = realSeconds;
  }
};

}  // namespace testing_support
