/*
 * Moves the context's time forward and runs the scene's passes and hooks against it, one frame per
 * RunFrame call. The passes share the context's Time: RunFixedSteps borrows deltaTime for its
 * steps and puts the frame's value back before Update reads it.
 */
#include "engine/core/frame_loop.h"

#include <algorithm>

namespace host {

void FrameLoop::AdvanceTime() {
  Time& t = context_.time;
  double real = context_.Clock().NextFrameSeconds();
  if (!(real >= 0)) real = 0;  // NaN or a clock that went back
  real = std::min(real, static_cast<double>(t.maximumDeltaTime));
  t.unscaledDeltaTime = static_cast<float>(real);
  t.deltaTime = static_cast<float>(real * t.timeScale);
  t.time += t.deltaTime;
  t.unscaledTime += real;
  t.fixedAccumulator += t.deltaTime;
  ++t.frameCount;
  // The manual wall clock gets the clamped but unscaled time, so the time scale does not affect
  // it.
  if (ManualWallClock* wall = context_.ManualWall()) wall->Advance(real);
}

void FrameLoop::RunFixedSteps() {
  Time& t = context_.time;
  if (t.fixedDeltaTime <= 0) return;
  const float frameDelta = t.deltaTime;
  // With an empty accumulator, a step of 0.02 and a scaled frame of 0.05, two steps run and about
  // 0.01 is left for the next frame.
  int steps = 0;
  // A small tolerance keeps float drift from dropping a step that is due.
  while (t.fixedAccumulator + 1e-9 >= t.fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
    t.inFixedStep = true;
    t.deltaTime = t.fixedDeltaTime;
    context_.scene.RunFixedUpdate();
    for (auto& hook : context_.hooks.afterFixedStep) hook(t.fixedDeltaTime);
    t.fixedAccumulator -= t.fixedDeltaTime;
    ++steps;
  }
  // Time still owed at the cap is dropped, so one overloaded frame does not burden the next.
  if (steps == kMaxFixedStepsPerFrame) t.fixedAccumulator = 0;
  t.inFixedStep = false;
  t.deltaTime = frameDelta;
}

void FrameLoop::QueuePointerEvent(const PointerEvent& event) {
  if (pending_.size() >= kMaxPointerEventsPerFrame && event.kind == PointerEvent::Kind::Move &&
      pending_.back().kind == PointerEvent::Kind::Move) {
    pending_.back() = event;
    return;
  }
  pending_.push_back(event);
}

void FrameLoop::RunFrame() {
  AdvanceTime();
  std::vector<PointerEvent> events;
  // Taking the queue first means an event queued by a hook waits for a later frame.
  events.swap(pending_);
  if (events.size() > kMaxPointerEventsPerFrame) {
    pending_.assign(events.begin() + kMaxPointerEventsPerFrame, events.end());
    events.resize(kMaxPointerEventsPerFrame);
  }
  for (const PointerEvent& e : events)
    for (auto& hook : context_.hooks.pointer) hook(e);
  // Start runs before a component's first fixed step and before its first Update.
  context_.scene.RunStart();
  RunFixedSteps();
  // Repeated for components that the fixed steps or their hooks created.
  context_.scene.RunStart();
  context_.scene.RunUpdate();
  for (auto& hook : context_.hooks.afterUpdate) hook(context_.time.deltaTime);
  context_.scene.RunLateUpdate();
  for (auto& hook : context_.hooks.afterFrame) hook();
  context_.scene.FlushDestroyed();
}

}  // namespace host
