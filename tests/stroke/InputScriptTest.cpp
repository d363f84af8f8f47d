/*
 * Checks the life of an input script: JSON text parsed into timed pointer events, the events
 * played into the frame loop, recorded from its hooks and saved again, and finger strokes turned
 * into events through a camera view. Parsing and loading return an empty optional on failure and
 * put the reason in the error string, which the tests search for the expected words. During
 * playback BeforeFrame has to run ahead of each RunFrame, because it supplies the events for the
 * frame about to run.
 */
#include "stroke/InputScript.h"
#include "stroke/StrokeScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/context.h"
#include "engine/core/frame_loop.h"
#include "tests/support/TempDir.h"

namespace drawfight {
namespace {

using Kind = host::PointerEvent::Kind;

// Each malformed text must be refused with a message that names the script and, where one entry is
// to blame, its index counted from zero. Texts that fail as a whole, such as one that is not a
// list, are matched without an index.
TEST(InputScript, BadEntriesAreNamed) {
  struct Case {
    const char* name;
    std::string text;
    const char* expected;  // part of the error line
  };
  // The numeric cases sit at type limits. 9223372036854775807 is the largest signed 64-bit value
  // and 18446744073709551615 the largest unsigned one, which would become -1 if converted to
  // signed without a range check. 3.4e38 still fits in a float, so it takes a tighter bound to
  // refuse it; 1e300 fits only in a double, and 1e400 not even there, so that text already fails
  // as JSON. The 200000 nested brackets need a depth limit, since unbounded recursion could
  // exhaust the stack.
  const std::vector<Case> cases = {
      {"not JSON", "[{\"frame\": 1,", "not valid JSON"},
      {"not a list", R"({"frame": 1})", "not a list of events"},
      {"entry not an object", R"([{"frame": 1, "kind": "down", "x": 1, "y": 2}, 7])", "entry 1: not an object"},
      {"no frame", R"([{"kind": "down", "x": 1, "y": 2}])", "entry 0: \"frame\" is missing"},
      {"fractional frame", R"([{"frame": 1.5, "kind": "down", "x": 1, "y": 2}])", "entry 0: \"frame\" is not a whole"},
      {"frame zero", R"([{"frame": 0, "kind": "down", "x": 1, "y": 2}])", "entry 0: \"frame\" 0 is below 1"},
      {"frames going back",
       R"([{"frame": 5, "kind": "down", "x": 1, "y": 2}, {"frame": 4, "kind": "up", "x": 1, "y": 2}])",
       "entry 1: \"frame\" 4 comes before the previous entry's frame 5"},
      {"unknown kind", R"([{"frame": 1, "kind": "tap", "x": 1, "y": 2}])", "entry 0: \"kind\" \"tap\" is not"},
      {"kind as a number", R"([{"frame": 1, "kind": 0, "x": 1, "y": 2}])", "entry 0: \"kind\" is not a string"},
      {"no y", R"([{"frame": 1, "kind": "move", "x": 1}])", "entry 0: \"y\" is missing"},
      {"x as text", R"([{"frame": 1, "kind": "move", "x": "1", "y": 2}])", "entry 0: \"x\" is not a number"},
      {"x beyond a float", R"([{"frame": 1, "kind": "move", "x": 1e300, "y": 2}])", "entry 0: \"x\" is not a number within"},
      {"x far off any screen", R"([{"frame": 1, "kind": "move", "x": 3.4e38, "y": 2}])", "entry 0: \"x\" is not a number within"},
      {"number beyond a double", R"([{"frame": 1, "kind": "down", "x": 1, "y": 2}, {"frame": 2, "kind": "move", "x": 1e400, "y": 2}])",
       "entry 1: not valid JSON"},
      {"last representable frame", R"([{"frame": 9223372036854775807, "kind": "down", "x": 1, "y": 2}])",
       "entry 0: \"frame\" 9223372036854775807 is after the last frame"},
      {"frame beyond 64 bits", R"([{"frame": 18446744073709551615, "kind": "down", "x": 1, "y": 2}])",
       "entry 0: \"frame\" 18446744073709551615 is after the last frame"},
      {"repeated member", R"([{"frame": 1, "kind": "down", "x": 1, "x": 5, "y": 2}])", "entry 0: not valid JSON"},
      {"nested too deep", "[" + std::string(200000, '[') + std::string(200000, ']') + "]", "nested deeper"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, "bad.json", error));
    EXPECT_NE(std::string::npos, error.find("input script bad.json")) << error;
    EXPECT_NE(std::string::npos, error.find(c.expected)) << error;
  }
}

TEST(InputScript, MissingFileIsAnError) {
  std::string error;
  EXPECT_FALSE(InputScript::LoadFile("/nonexistent/drawfight/script.json", error));
  EXPECT_NE(std::string::npos, error.find("/nonexistent/drawfight/script.json")) << error;
}

// Two events share frame 3, so saving has to keep their order as well as their frames. The
// coordinates, such as 400.5 and 0.25, are exact in binary, which lets the test compare them
// without a tolerance.
TEST(InputScript, SaveThenParseGivesTheSameEvents) {
  InputScript script;
  script.events = {{3, Kind::Down, 360.f, 400.5f}, {3, Kind::Move, 361.f, 401.f}, {9, Kind::Up, 0.25f, 1280.f}};
  std::string error;
  const std::optional<InputScript> back = InputScript::Parse(script.Save(), "saved", error);
  ASSERT_TRUE(back) << error;
  ASSERT_EQ(script.events.size(), back->events.size());
  for (std::size_t i = 0; i < script.events.size(); ++i) {
    EXPECT_EQ(script.events[i].frame, back->events[i].frame);
    EXPECT_EQ(script.events[i].kind, back->events[i].kind);
    EXPECT_EQ(script.events[i].x, back->events[i].x);
    EXPECT_EQ(script.events[i].y, back->events[i].y);
  }
  // A script without events must still save to text that parses, so an empty recording is not an
  // error.
  std::string emptyError;
  EXPECT_TRUE(InputScript::Parse(InputScript{}.Save(), "empty", emptyError));
}

// A script played into the frame loop reaches the pointer hooks in the frames
// it names, and a recorder on those hooks writes the same script back.
TEST(InputScript, PlayedEventsArriveInTheirFramesAndRecordTheSame) {
  host::ScopedHostContext context;
  std::vector<std::pair<std::int64_t, host::PointerEvent>> seen;
  // Notes the frame count at the moment of delivery, so the test can compare when an event arrived
  // and not just that it did.
  context->hooks.pointer.push_back(
      [&](const host::PointerEvent& e) { seen.emplace_back(context->time.frameCount, e); });
  // Attached before the first frame runs, so that it hears the same events as the hook above.
  InputRecorder recorder(*context);

  std::string error;
  std::optional<InputScript> script = InputScript::Parse(R"([
    {"frame": 2, "kind": "down", "x": 100, "y": 200},
    {"frame": 2, "kind": "move", "x": 110, "y": 200},
    {"frame": 4, "kind": "move", "x": 120, "y": 210},
    {"frame": 5, "kind": "up", "x": 130, "y": 220}
  ])", "script", error);
  ASSERT_TRUE(script) << error;
  InputScriptPlayer player(*script);
  host::FrameLoop loop(*context);
  // Six frames leave room for the last event, which is due in frame 5.
  for (int i = 0; i < 6; ++i) {
    player.BeforeFrame(loop, *context);
    loop.RunFrame();
  }
  EXPECT_TRUE(player.Finished());
  // Stops the test on a wrong count, because the loop below uses the same index for seen, frames
  // and the script's events.
  ASSERT_EQ(4u, seen.size());
  const std::vector<std::int64_t> frames{2, 2, 4, 5};
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(frames[i], seen[i].first) << i;
    EXPECT_EQ(script->events[i].kind, seen[i].second.kind) << i;
    // Headless: the screen is the reference screen.
    EXPECT_EQ(script->events[i].x, seen[i].second.x) << i;
  }
  // Comparing the saved texts covers frame, kind, x and y of the whole script at once.
  EXPECT_EQ(script->Save(), recorder.Script().Save());

  // The same recording also goes through a real file, so WriteFile and LoadFile are held to the
  // same result as the in-memory path.
  testing_support::TempDir dir;
  const std::filesystem::path file = dir.Path() / "recorded_input.json";
  ASSERT_TRUE(recorder.WriteFile(file.string(), error)) << error;
  const std::optional<InputScript> reread = InputScript::LoadFile(file.string(), error);
  ASSERT_TRUE(reread) << error;
  EXPECT_EQ(script->Save(), reread->Save());
}

TEST(InputScript, ReferencePixelsScaleToTheScreen) {
  // 1440 × 2560 is twice the reference screen in both directions, so 360 × 1440 ÷ 720 gives 720,
  // and the reverse conversion halves it again.
  EXPECT_EQ(glm::vec2(720.f, 1280.f), ReferenceToScreen({360.f, 640.f}, {1440, 2560}));
  EXPECT_EQ(glm::vec2(360.f, 640.f), ScreenToReference({720.f, 1280.f}, {1440, 2560}));
  // A screen without a size leaves the point as it is; scaling by zero would move it to the
  // origin.
  EXPECT_EQ(glm::vec2(5.f, 6.f), ReferenceToScreen({5.f, 6.f}, {0, 0}));
  // On the reference screen itself a point keeps every bit: 112.71825 × 720
  // ÷ 720 rounds to 112.718254, and a replay drifted from such last bits.
  const glm::vec2 finger(112.71825f, 515.3248f);
  EXPECT_EQ(finger, ReferenceToScreen(finger, kReferenceScreenSize));
  EXPECT_EQ(finger, ScreenToReference(finger, kReferenceScreenSize));
}

}  // namespace
}  // namespace drawfight

namespace drawfight {
namespace {

// Strokes the camera cannot place, or no finger at all, give no events
// rather than a press that never ends or points at infinity.
TEST(StrokeScript, UnplaceableStrokesGiveNoEvents) {
  ScreenView view;
  // The camera stands at z 8 and looks toward z 0, so a marker at z 20 is behind it and one at z 0
  // is in view.
  view.camera.LookAt({0.f, 1.f, 8.f}, {0.f, 1.f, 0.f});
  StrokeScriptRequest request;
  request.finger = {{0, 0, 0}, {0.5f, 0, 0}};
  request.pressScreen = {100.f, 200.f};

  request.markerWorld = {0.f, 1.f, 20.f};  // behind the camera
  EXPECT_TRUE(ScriptStroke(request, view).empty());

  // The marker is in view again, so the empty result below can come only from the missing finger
  // points.
  request.markerWorld = {0.f, 1.f, 0.f};
  request.finger.clear();
  EXPECT_TRUE(ScriptStroke(request, view).empty());

  // A point of the figure that cannot be placed is left out; the stroke
  // still ends with a release where the finger last was.
  request.finger = {{0, 0, 0}, {0.5f, 0, 0}, {std::nanf(""), 0, 0}};
  const std::vector<ScriptedPointerEvent> events = ScriptStroke(request, view);
  // Two placeable points and the release make three events; a wrong count stops the test before
  // events[1] is read.
  ASSERT_EQ(3u, events.size());
  EXPECT_EQ(host::PointerEvent::Kind::Up, events.back().kind);
  EXPECT_EQ(events[1].x, events.back().x);
  // The release comes three frames after the first, matching the figure's three points, although
  // only two of them could be placed.
  EXPECT_EQ(request.firstFrame + 3, events.back().frame);
}

}  // namespace
}  // namespace drawfight
