/*
 * Turns mouse and touch calls into one queue of Down, Move and Up events. A press claims source_,
 * moves and releases count only from that owner, and Take hands the queue over.
 */
#include "platform/sdl/pointer_unifier.h"

#include <utility>

namespace host::sdl {

// Remembers the position too, since Cancel has none of its own to report.
void PointerUnifier::Emit(PointerEvent::Kind kind, float x, float y) {
  events_.push_back({kind, x, y});
  lastX_ = x;
  lastY_ = y;
}

void PointerUnifier::MouseDown(float x, float y) {
  if (source_ != Source::None) return;
  source_ = Source::Mouse;
  Emit(PointerEvent::Kind::Down, x, y);
}

void PointerUnifier::MouseMove(float x, float y) {
  if (source_ == Source::Mouse) Emit(PointerEvent::Kind::Move, x, y);
}

void PointerUnifier::MouseUp(float x, float y) {
  if (source_ != Source::Mouse) return;
  source_ = Source::None;
  Emit(PointerEvent::Kind::Up, x, y);
}

void PointerUnifier::TouchDown(std::int64_t finger, float x, float y) {
  if (source_ != Source::None) return;
  source_ = Source::Touch;
  finger_ = finger;
  Emit(PointerEvent::Kind::Down, x, y);
}

void PointerUnifier::TouchMove(std::int64_t finger, float x, float y) {
  // With finger 5 down, a move of finger 7 is dropped.
  if (source_ == Source::Touch && finger == finger_) Emit(PointerEvent::Kind::Move, x, y);
}

void PointerUnifier::TouchUp(std::int64_t finger, float x, float y) {
  if (source_ != Source::Touch || finger != finger_) return;
  source_ = Source::None;
  Emit(PointerEvent::Kind::Up, x, y);
}

void PointerUnifier::Cancel() {
  if (source_ == Source::None) return;
  source_ = Source::None;
  Emit(PointerEvent::Kind::Up, lastX_, lastY_);
}

// Empties the queue but leaves source_ alone, so a press can span several calls.
PointerEvents PointerUnifier::Take() { return std::exchange(events_, {}); }

}  // namespace host::sdl
