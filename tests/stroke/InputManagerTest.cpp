/*
 * Feeds pointer events through the frame loop and checks the input flags that a component's update
 * sees in that frame. A test passes events to Frame, which runs one frame, and then reads the
 * probe's latest copy through Seen. The live record in data can already differ by then, because
 * one-frame flags are cleared before the frame returns. The manager and the probe work on the same
 * Data record, so a new record has to be handed to both.
 */
#include "input/InputManager.h"

#include <gtest/gtest.h>

#include <limits>

#include "records/Data.h"
#include "platform/log.h"
#include "tests/support/SteppingFixture.h"

namespace drawfight {
namespace {

using Kind = host::PointerEvent::Kind;

// The input manager on a full-screen surface, fed by the frame loop's
// pointer hooks; `seen` keeps the flags each frame's update saw.
class InputManagerTest : public testing_support::SteppingFixture {
 protected:
  // Copies the flags by value during Update, since reading the live record after the frame would
  // show the one-frame flags as false.
  struct Probe : host::Component {
    const InputData* input = nullptr;
    std::vector<InputData> seen;
    void Update() override { seen.push_back(*input); }
  };

  // Owns the record that the probe's input pointer leads into, so replacing it means setting that
  // pointer again.
  std::unique_ptr<Data> data;
  InputManager* manager = nullptr;
  Probe* probe = nullptr;

  void SetUp() override {
    manager = &Scene().CreateObject("InputSurface").AddComponent<InputManager>();
    probe = &Scene().CreateObject("Probe").AddComponent<Probe>();
    FreshRecord();
  }
  // A new game record, as after a boot.
  void FreshRecord() {
    // The assignment destroys the previous record and leaves the probe's pointer dangling until it
    // is set below, so no frame may run in between.
    data = std::make_unique<Data>([](std::string_view) { return false; });
    manager->Initialize(*data);
    probe->input = &data->input;
  }

  // Queues the events in order and runs a single frame, so one update sees their combined effect.
  // Without events it still runs a frame, which shows whether a flag lasts or clears.
  void Frame(std::vector<host::PointerEvent> events = {}) {
    for (const host::PointerEvent& e : events) loop.QueuePointerEvent(e);
    StepFrames(1);
  }
  // Needs at least one finished frame, because back() on an empty vector is undefined.
  const InputData& Seen() const { return probe->seen.back(); }
};

TEST_F(InputManagerTest, OneFrameFlagsAreSeenByExactlyOneUpdate) {
  Frame({{Kind::Down, 100, 200}});
  EXPECT_TRUE(Seen().justPointerDown);
  EXPECT_TRUE(Seen().pointerDown);
  EXPECT_EQ(glm::vec3(100, 200, 0), Seen().justPointerDownPosition);
  EXPECT_FALSE(data->input.justPointerDown);  // cleared after the frame

  Frame();  // the finger rests: no event is needed to stay down
  EXPECT_FALSE(Seen().justPointerDown);
  EXPECT_TRUE(Seen().pointerDown);

  // The finger moves 30 pixels, from x 100 to 130, which is enough to begin a drag in this same
  // frame.
  Frame({{Kind::Move, 130, 200}});
  EXPECT_TRUE(Seen().justBeginDrag);
  EXPECT_TRUE(Seen().drag);
  EXPECT_EQ(glm::vec3(130, 200, 0), Seen().pointerPosition);

  Frame({{Kind::Up, 140, 210}});
  EXPECT_TRUE(Seen().justPointerUp);
  EXPECT_FALSE(Seen().pointerDown);
  EXPECT_TRUE(Seen().justEndDrag);
  EXPECT_FALSE(Seen().drag);
  EXPECT_FALSE(Seen().clicked);  // a drag is not a click
  EXPECT_EQ(glm::vec3(140, 210, 0), Seen().justPointerUpPosition);
  EXPECT_EQ(glm::vec3(100, 200, 0), Seen().justPointerDownPosition);  // kept until the next press

  Frame();
  EXPECT_FALSE(Seen().justPointerUp);
  EXPECT_FALSE(Seen().justEndDrag);
}

TEST_F(InputManagerTest, PressAndReleaseBeforeOneUpdate) {
  Frame({{Kind::Down, 10, 20}, {Kind::Up, 12, 20}});
  EXPECT_TRUE(Seen().justPointerDown);
  EXPECT_TRUE(Seen().justPointerUp);
  EXPECT_FALSE(Seen().pointerDown);
  // A tap is also a click; the click is gone in the next frame.
  EXPECT_TRUE(Seen().clicked);
  // The click is placed where the finger lifted, at x 12, not where it landed at x 10; a slip of 2
  // pixels does not turn the tap into a drag.
  EXPECT_EQ(glm::vec3(12, 20, 0), Seen().clickPosition);
  Frame();
  EXPECT_FALSE(Seen().clicked);
}

TEST_F(InputManagerTest, BadEventsAreRefusedAndTheFingerNeverSticks) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    std::vector<host::PointerEvent> events;
    bool pointerDown, justPointerDown, justPointerUp;
    glm::vec3 pointerPosition;
    int errors;
  };
  // In the NaN release case the last good position is the move's 7, 5, so the position stays there
  // while the press still ends. A release without a press does update the position to 5, 5, but
  // raises no flag and logs no error.
  const std::vector<Case> cases{
      {"a press at NaN is dropped", {{Kind::Down, nan, 5}}, false, false, false, {0, 0, 0}, 1},
      {"a move to infinity is dropped", {{Kind::Down, 5, 5}, {Kind::Move, inf, 5}}, true, true, false, {5, 5, 0}, 1},
      {"a release at NaN still releases, where the finger was",
       {{Kind::Down, 5, 5}, {Kind::Move, 7, 5}, {Kind::Up, nan, nan}}, false, true, true, {7, 5, 0}, 1},
      {"a release without a press does nothing", {{Kind::Up, 5, 5}}, false, false, false, {5, 5, 0}, 0},
      {"a second press restarts the press", {{Kind::Down, 5, 5}, {Kind::Down, 50, 60}}, true, true, false,
       {50, 60, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new record for each case keeps a finger left down by one case, as in the move to infinity,
    // out of the next.
    FreshRecord();
    host::ScopedExpectErrors expect;
    Frame(c.events);
    EXPECT_EQ(c.pointerDown, Seen().pointerDown);
    EXPECT_EQ(c.justPointerDown, Seen().justPointerDown);
    EXPECT_EQ(c.justPointerUp, Seen().justPointerUp);
    EXPECT_EQ(c.pointerPosition, Seen().pointerPosition);
    EXPECT_EQ(c.errors, expect.Count());
  }
}

// From the press at x 0, a move to 4 starts no drag and a move to 40 does. The further move to 80
// checks that the begin flag lasts one frame while the drag itself goes on until the release.
TEST_F(InputManagerTest, DragEndsOnlyWithItsEndEvent) {
  Frame({{Kind::Down, 0, 0}});
  Frame({{Kind::Move, 4, 0}});  // within the drag threshold
  EXPECT_FALSE(Seen().drag);
  Frame({{Kind::Move, 40, 0}});
  EXPECT_TRUE(Seen().justBeginDrag);
  Frame({{Kind::Move, 80, 0}});
  EXPECT_FALSE(Seen().justBeginDrag);
  EXPECT_TRUE(Seen().drag);
  EXPECT_TRUE(Seen().pointerDown);
  Frame({{Kind::Up, 80, 0}});
  EXPECT_FALSE(Seen().drag);
}

}  // namespace
}  // namespace drawfight
