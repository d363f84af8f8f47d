#pragma once
// Mouse and touch as one finger. Whichever device presses first owns the
// finger until it releases; presses of the other device (or of a second
// finger) meanwhile are ignored. Positions are drawable pixels, origin at the
// bottom-left. No platform types here, so the rules are tested directly.
#include <cstdint>

#include "platform/input.h"

namespace host::sdl {

class PointerUnifier {
 public:
  void MouseDown(float x, float y);
  void MouseMove(float x, float y);
  void MouseUp(float x, float y);
  void TouchDown(std::int64_t finger, float x, float y);
  void TouchMove(std::int64_t finger, float x, float y);
  void TouchUp(std::int64_t finger, float x, float y);
  /// The window lost focus: a held finger is released where it was last seen,
  /// so the game never waits for an Up that will not come.
  void Cancel();

  bool Down() const { return source_ != Source::None; }
  /// The events since the last call, in order.
  PointerEvents Take();

 private:
  enum class Source : std::uint8_t { None, Mouse, Touch };
  void Emit(PointerEvent::Kind kind, float x, float y);

  Source source_ = Source::None;
  std::int64_t finger_ = 0;
  float lastX_ = 0.0f, lastY_ = 0.0f;
  PointerEvents events_;
};

}  // namespace host::sdl
