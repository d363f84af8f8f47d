/*
 * Checks how mouse and touch input merge into a single finger. The first press, from either
 * device, takes the finger, and until its own release or a Cancel the events of others are
 * ignored. Accepted events queue up until Take hands them over and empties the queue.
 */
#include "platform/sdl/pointer_unifier.h"

#include <gtest/gtest.h>

namespace {

using PointerPhase = host::PointerEvent::Kind;

// Drops the coordinates so a whole sequence can be compared at once.
std::vector<PointerPhase> Phases(const host::PointerEvents& events) {
  std::vector<PointerPhase> out;
  for (const auto& e : events) out.push_back(e.kind);
  return out;
}

TEST(PointerUnifierTest, MouseAndTouchAreOneFinger) {
  host::sdl::PointerUnifier pointer;
  pointer.MouseMove(1, 1);  // hovering is not a finger
  pointer.MouseDown(10, 20);
  pointer.TouchDown(5, 300, 300);  // the other device while the mouse holds the finger
  pointer.MouseMove(12, 22);
  pointer.TouchMove(5, 301, 301);
  pointer.TouchUp(5, 302, 302);
  pointer.MouseUp(14, 24);
  const host::PointerEvents events = pointer.Take();
  EXPECT_EQ(Phases(events), (std::vector{PointerPhase::Down, PointerPhase::Move, PointerPhase::Up}));
  // The release carries the mouse's last position, not the 302 of the ignored touch.
  EXPECT_EQ(events.back().x, 14.0f);
  EXPECT_EQ(events.back().y, 24.0f);
  EXPECT_TRUE(pointer.Take().empty());
}

TEST(PointerUnifierTest, OnlyTheFirstFingerCounts) {
  host::sdl::PointerUnifier pointer;
  pointer.TouchDown(1, 0, 0);
  pointer.TouchDown(2, 50, 50);
  pointer.TouchMove(2, 60, 60);
  // Lifting the second finger must not release the first, whose move and release still follow.
  pointer.TouchUp(2, 60, 60);
  pointer.TouchMove(1, 5, 5);
  pointer.TouchUp(1, 6, 6);
  EXPECT_EQ(Phases(pointer.Take()), (std::vector{PointerPhase::Down, PointerPhase::Move, PointerPhase::Up}));
}

TEST(PointerUnifierTest, FocusLossReleasesAHeldFingerWhereItWas) {
  host::sdl::PointerUnifier pointer;
  pointer.TouchDown(1, 0, 0);
  pointer.TouchMove(1, 7, 8);
  pointer.Cancel();
  pointer.TouchUp(1, 9, 9);  // the late release of the cancelled finger is ignored
  const host::PointerEvents events = pointer.Take();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[2].kind, PointerPhase::Up);
  // Cancel has no position of its own, so the release reuses the last move, (7, 8).
  EXPECT_EQ(events[2].x, 7.0f);
  EXPECT_FALSE(pointer.Down());
  // With no finger held, Cancel must not queue a second release.
  pointer.Cancel();
  EXPECT_TRUE(pointer.Take().empty());
}

}  // namespace
