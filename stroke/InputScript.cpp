/*
 * Parses, saves, plays back and records pointer events tied to frame numbers. Scripts hold
 * coordinates for a reference screen size: the player scales them to the current screen as it
 * queues them, and the recorder scales incoming events back, so a recording can be played at
 * another size. Parsing stops at the first bad entry with a message that names it. The player only
 * moves forward through its script, and the recorder shares its event list with a hook in the host
 * context.
 */
#include "stroke/InputScript.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/core/context.h"
#include "engine/core/json_text.h"
#include "platform/format.h"
#include "engine/core/frame_loop.h"
#include "engine/render/screen.h"

namespace drawfight {
namespace {

using Kind = host::PointerEvent::Kind;

std::string_view KindName(Kind kind) {
  switch (kind) {
    case Kind::Down: return "down";
    case Kind::Up: return "up";
    case Kind::Move: break;
  }
  return "move";
}

std::optional<Kind> KindFromName(std::string_view name) {
  if (name == "down") return Kind::Down;
  if (name == "move") return Kind::Move;
  if (name == "up") return Kind::Up;
  return std::nullopt;
}

// Reads one coordinate; the text of what is wrong, or empty.
std::string ReadCoordinate(const nlohmann::json& entry, const char* name, float& out) {
  const auto it = entry.find(name);
  if (it == entry.end()) return host::Format("\"{0}\" is missing", name);
  if (!it->is_number()) return host::Format("\"{0}\" is not a number", name);
  const double value = it->get<double>();
  // Written as a negated <= so that NaN, which fails every comparison, is refused too.
  if (!(std::abs(value) <= kMaxScriptCoordinate)) {
    return host::Format("\"{0}\" is not a number within {1} pixels", name, static_cast<int>(kMaxScriptCoordinate));
  }
  out = static_cast<float>(value);
  return {};
}

// Checks one entry against the previous frame; the text of what is wrong, or empty.
std::string ReadEntry(const nlohmann::json& entry, std::int64_t previousFrame, ScriptedPointerEvent& out) {
  if (!entry.is_object()) return "not an object";
  const auto frame = entry.find("frame");
  if (frame == entry.end()) return "\"frame\" is missing";
  if (!frame->is_number_integer()) return "\"frame\" is not a whole number";
  // Checked while still unsigned: 18446744073709551615 would become -1 as a signed number and be
  // reported as below 1.
  if (frame->is_number_unsigned() && frame->get<std::uint64_t>() > std::uint64_t(kMaxScriptFrame)) {
    return host::Format("\"frame\" {0} is after the last frame a script may name ({1})", frame->get<std::uint64_t>(),
                        kMaxScriptFrame);
  }
  out.frame = frame->get<std::int64_t>();
  if (out.frame < 1) return host::Format("\"frame\" {0} is below 1 (the first frame is 1)", out.frame);
  if (out.frame > kMaxScriptFrame) {
    return host::Format("\"frame\" {0} is after the last frame a script may name ({1})", out.frame, kMaxScriptFrame);
  }
  // Equal frames pass, so several events can share a frame and keep their list order.
  if (out.frame < previousFrame) {
    return host::Format("\"frame\" {0} comes before the previous entry's frame {1}", out.frame, previousFrame);
  }
  const auto kind = entry.find("kind");
  if (kind == entry.end()) return "\"kind\" is missing";
  if (!kind->is_string()) return "\"kind\" is not a string";
  const std::optional<Kind> parsed = KindFromName(kind->get_ref<const std::string&>());
  if (!parsed) {
    return host::Format("\"kind\" \"{0}\" is not \"down\", \"move\" or \"up\"", kind->get<std::string>());
  }
  out.kind = *parsed;
  if (std::string e = ReadCoordinate(entry, "x", out.x); !e.empty()) return e;
  return ReadCoordinate(entry, "y", out.y);
}

glm::vec2 Scale(glm::vec2 p, glm::ivec2 from, glm::ivec2 to) {
  // Between equal sizes the point stays bit for bit what it was: (x·w)/w
  // rounds twice, and a recording replayed a last bit away ends a fight
  // elsewhere.
  if (from == to) return p;
  // Divides by the source size, so callers rule out unusable screen sizes first. For example, x =
  // 100 on a width of 400 becomes 100 * 800 / 400 = 200 on a width of 800.
  return {p.x * static_cast<float>(to.x) / static_cast<float>(from.x),
          p.y * static_cast<float>(to.y) / static_cast<float>(from.y)};
}

bool Usable(glm::ivec2 size) { return size.x > 0 && size.y > 0; }

}  // namespace

// On failure only the error text comes back, never the entries read so far. An empty list is a
// valid script without events.
std::optional<InputScript> InputScript::Parse(std::string_view text, std::string_view sourceName,
                                              std::string& error) {
  host::JsonTextError bad;
  std::optional<nlohmann::json> parsed = host::ParseJsonText(text, bad);
  if (!parsed) {
    const std::string where = bad.entry >= 0 ? host::Format("entry {0}: ", bad.entry) : std::string();
    error = host::Format("input script {0}: {1}not valid JSON ({2})", sourceName, where, bad.message);
    return std::nullopt;
  }
  const nlohmann::json& root = *parsed;
  if (!root.is_array()) {
    error = host::Format("input script {0}: the top level is not a list of events", sourceName);
    return std::nullopt;
  }
  InputScript script;
  script.events.reserve(root.size());
  // Frame 1 is the lowest frame allowed, so the order check cannot refuse the first entry.
  std::int64_t previousFrame = 1;
  for (std::size_t i = 0; i < root.size(); ++i) {
    ScriptedPointerEvent event;
    if (std::string what = ReadEntry(root[i], previousFrame, event); !what.empty()) {
      // Entries are counted from 0 in the message.
      error = host::Format("input script {0}: entry {1}: {2}", sourceName, i, what);
      return std::nullopt;
    }
    previousFrame = event.frame;
    script.events.push_back(event);
  }
  return script;
}

std::optional<InputScript> InputScript::LoadFile(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = host::Format("input script {0}: cannot read the file", path);
    return std::nullopt;
  }
  std::ostringstream text;
  text << file.rdbuf();
  return Parse(text.str(), path, error);
}

std::string InputScript::Save() const {
  // One event a line, so recordings read and diff well.
  std::string out = "[";
  for (std::size_t i = 0; i < events.size(); ++i) {
    const ScriptedPointerEvent& e = events[i];
    out += i == 0 ? "\n  " : ",\n  ";
    // Doubled braces stand for literal ones in the format string. The kind needs no JSON escaping,
    // as KindName returns one of three plain words.
    out += host::Format("{{\"frame\": {0}, \"kind\": \"{1}\", \"x\": {2}, \"y\": {3}}}", e.frame, KindName(e.kind),
                        e.x, e.y);
  }
  out += events.empty() ? "]\n" : "\n]\n";
  return out;
}

bool InputScript::WriteFile(const std::string& path, std::string& error) const {
  const std::filesystem::path target(path);
  std::filesystem::path temporary = target;
  // Appends to the name, so "run.json" becomes "run.json.tmp" in the same directory. The old file
  // keeps its contents until the new text is completely written and renamed over it.
  temporary += ".tmp";
  {
    // The enclosing block closes the stream before the rename, which Windows can refuse for an
    // open file.
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    const std::string text = Save();
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Pushes out buffered bytes so that the check below also sees errors from the write itself.
    file.flush();
    if (!file) {
      error = host::Format("input recording {0}: cannot write {1}", path, temporary.string());
      return false;
    }
  }
  std::error_code code;
  std::filesystem::rename(temporary, target, code);
  if (code) {
    error = host::Format("input recording {0}: cannot replace the file ({1})", path, code.message());
    // Reuses code and overwrites it, so the error text has to be built before this call.
    std::filesystem::remove(temporary, code);
    return false;
  }
  return true;
}

glm::vec2 ReferenceToScreen(glm::vec2 reference, glm::ivec2 screenSize) {
  if (!Usable(screenSize)) return reference;
  return Scale(reference, kReferenceScreenSize, screenSize);
}

glm::vec2 ScreenToReference(glm::vec2 screen, glm::ivec2 screenSize) {
  // A zero width or height would be a divisor in Scale, so the point is returned unscaled.
  if (!Usable(screenSize)) return screen;
  return Scale(screen, screenSize, kReferenceScreenSize);
}

glm::ivec2 CurrentScreenSize(host::HostContext& context) {
  const glm::ivec2 size = host::Screen::Of(context).size;
  // Falling back to the reference size makes both conversions leave points unchanged.
  return Usable(size) ? size : kReferenceScreenSize;
}

// Must run before the frame is counted, hence the + 1. Events that are already overdue are queued
// too, not dropped: with frameCount 4 and entries at frames 3, 5, 5 and 6, the first three go out
// in order and the last waits.
void InputScriptPlayer::BeforeFrame(host::FrameLoop& loop, host::HostContext& context) {
  const std::int64_t coming = context.time.frameCount + 1;
  const glm::ivec2 screen = CurrentScreenSize(context);
  while (_next < _script.events.size() && _script.events[_next].frame <= coming) {
    const ScriptedPointerEvent& e = _script.events[_next++];
    const glm::vec2 p = ReferenceToScreen({e.x, e.y}, screen);
    loop.QueuePointerEvent(host::PointerEvent{e.kind, p.x, p.y});
  }
}

// Held by shared pointer so that the hook can tell whether the recorder still exists.
struct InputRecorder::State {
  host::HostContext* context = nullptr;  // cleared when the recorder goes
  InputScript script;
};

InputRecorder::InputRecorder(host::HostContext& context) : _state(std::make_shared<State>()) {
  _state->context = &context;
  // The hook stays in the context's list after the recorder is gone. A weak pointer lets it do
  // nothing then, instead of keeping the events alive or reaching a destroyed object.
  std::weak_ptr<State> weak = _state;
  context.hooks.pointer.push_back([weak](const host::PointerEvent& event) {
    const std::shared_ptr<State> state = weak.lock();
    if (!state || !state->context) return;
    const glm::vec2 p = ScreenToReference({event.x, event.y}, CurrentScreenSize(*state->context));
    // Stores the count as it stands, without the player's + 1, so a replay lines up when this hook
    // runs after its frame has been counted.
    state->script.events.push_back(ScriptedPointerEvent{state->context->time.frameCount, event.kind, p.x, p.y});
  });
}

InputRecorder::~InputRecorder() { _state->context = nullptr; }

const InputScript& InputRecorder::Script() const { return _state->script; }

bool InputRecorder::WriteFile(const std::string& path, std::string& error) const {
  return _state->script.WriteFile(path, error);
}

}  // namespace drawfight
