#pragma once
// Scripted fingers. An input script is a list of pointer events by frame
// number, in pixels of the 720 × 1280 reference screen; a player feeds them
// into the frame loop's pointer queue exactly where the window puts a real
// finger's events, and a recorder writes what a real finger did in the same
// form, so a session can be played back.
//
// Stored form (JSON, one event a line):
//   [
//     {"frame": 30, "kind": "down", "x": 420, "y": 310},
//     {"frame": 31, "kind": "move", "x": 436, "y": 311},
//     {"frame": 50, "kind": "up", "x": 700, "y": 312}
//   ]
// `frame` is the number the frame loop gives the frame the event arrives in
// (host::Time::frameCount: the first frame is 1); events of one frame keep
// their order; frames never decrease. x and y are reference-screen pixels,
// origin bottom-left, +y up.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input.h"

namespace host {
class FrameLoop;
class HostContext;
}  // namespace host

namespace drawfight {

/// Size of the reference screen that scripts are written in, pixels.
inline constexpr glm::ivec2 kReferenceScreenSize{720, 1280};

/// Latest frame a script may name (as far as the program's "--frames" goes).
inline constexpr std::int64_t kMaxScriptFrame = std::int64_t{1} << 40;
/// Farthest a scripted finger may be from the origin on either axis,
/// reference pixels (a hundred screens out: anything beyond is damage).
inline constexpr float kMaxScriptCoordinate = 100000.f;

/// One scripted pointer event.
struct ScriptedPointerEvent {
  std::int64_t frame = 1;  ///< frame the event arrives in (first frame is 1)
  host::PointerEvent::Kind kind = host::PointerEvent::Kind::Move;
  float x = 0.f;  ///< reference-screen pixels from the left edge
  float y = 0.f;  ///< reference-screen pixels from the bottom edge
};

/// A whole script, in frame order.
struct InputScript {
  std::vector<ScriptedPointerEvent> events;

  /// Reads the stored form. On bad content returns none and sets `error` to
  /// one line naming `sourceName`, the entry (0-based index) and what is
  /// wrong with it: not an object, a missing or mistyped field, an unknown
  /// kind, a frame below 1, after `kMaxScriptFrame` or before the previous
  /// entry's, a coordinate that is not a number within `kMaxScriptCoordinate`.
  /// Text that is not JSON (or holds a number too large for it) names the
  /// entry being read when known.
  static std::optional<InputScript> Parse(std::string_view text, std::string_view sourceName, std::string& error);

  /// Reads a script file (the program's "--input-script FILE"). A missing or
  /// unreadable file is an error too. The program prints `error` and exits
  /// with code 2 when this gives none.
  static std::optional<InputScript> LoadFile(const std::string& path, std::string& error);

  /// The stored form.
  std::string Save() const;

  /// Writes the stored form to `path` (replacing the file through a temporary
  /// beside it). False with `error` set when it cannot.
  bool WriteFile(const std::string& path, std::string& error) const;
};

/// Screen pixels of a `screenSize` target for a reference-screen point.
glm::vec2 ReferenceToScreen(glm::vec2 reference, glm::ivec2 screenSize);
/// Reference-screen pixels for a point of a `screenSize` target.
glm::vec2 ScreenToReference(glm::vec2 screen, glm::ivec2 screenSize);

/// The screen size the game draws to (host::Screen: the reference screen
/// when nothing is drawn, headless runs and tests).
glm::ivec2 CurrentScreenSize(host::HostContext& context);

/// Plays a script into a frame loop. Call BeforeFrame before every
/// FrameLoop::RunFrame: the events of the coming frame are queued as if the
/// window had delivered them (scaled to the current screen size).
class InputScriptPlayer {
 public:
  explicit InputScriptPlayer(InputScript script) : _script(std::move(script)) {}

  /// Queues every event whose frame is at or before the frame about to run
  /// (context.time.frameCount + 1).
  void BeforeFrame(host::FrameLoop& loop, host::HostContext& context);

  /// True once every event has been queued.
  bool Finished() const { return _next >= _script.events.size(); }
  /// The frame of the last event (0 for an empty script).
  std::int64_t LastFrame() const { return _script.events.empty() ? 0 : _script.events.back().frame; }

 private:
  InputScript _script;
  std::size_t _next = 0;
};

/// Records the pointer events that reach the context's pointer hooks (the
/// program's "--record-input FILE"), in reference-screen pixels. The hook it
/// installs stays in the context; after the recorder is gone it records
/// nothing.
class InputRecorder {
 public:
  explicit InputRecorder(host::HostContext& context);
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  /// What has been recorded so far.
  const InputScript& Script() const;
  /// Writes it (InputScript::WriteFile). Call at the end of the run.
  bool WriteFile(const std::string& path, std::string& error) const;

 private:
  struct State;
  std::shared_ptr<State> _state;
};

}  // namespace drawfight
