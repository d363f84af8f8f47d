#pragma once
// One frame of the game, in a fixed order:
//   1. time advances (real or virtual clock, clamped; scaled by the time scale)
//   2. pointer events of the frame go to the pointer hooks
//   3. fixed-rate passes that are due: FixedUpdate of every component, then
//      the after-fixed-step hooks
//   4. Start of new components, then Update of every component, then the
//      after-update hooks (animators advance with scaled time and pose bones)
//   5. LateUpdate of every component, then the after-frame hooks
//   6. objects destroyed during the frame are deleted
// Rendering reads the scene after RunFrame; it never changes game state.
#include <cstddef>
#include <vector>

#include "engine/core/context.h"
#include "platform/input.h"

namespace host {

class FrameLoop {
 public:
  explicit FrameLoop(HostContext& context) : context_(context) {}

  /// Queues a pointer event for the next frame. A frame takes at most
  /// `kMaxPointerEventsPerFrame` events; the rest wait for the following
  /// frames, and while that many wait, a move replaces a waiting last move
  /// (only the finger's latest position matters then), so a flood of events
  /// costs neither unbounded time in a frame nor unbounded memory.
  void QueuePointerEvent(const PointerEvent& event);
  /// Most pointer events one frame hands to the pointer hooks.
  static constexpr std::size_t kMaxPointerEventsPerFrame = 256;
  /// Runs one whole frame.
  void RunFrame();
  /// Most fixed steps one frame may run (a long frame is clamped before this).
  static constexpr int kMaxFixedStepsPerFrame = 400;

 private:
  void AdvanceTime();
  void RunFixedSteps();

  HostContext& context_;
  std::vector<PointerEvent> pending_;
};

}  // namespace host
