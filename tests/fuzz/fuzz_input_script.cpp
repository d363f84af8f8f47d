// Input scripts as arbitrary bytes: refused with a message or read into
// events in range that save and read back the same.
#include <cmath>
#include <cstdint>

#include "stroke/InputScript.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::QuietLog();
  std::string error;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<drawfight::InputScript> script = drawfight::InputScript::Parse(text, "fuzz.json", error);
  if (!script) {
    // Position 0 is required, so the message must begin with the file name given to Parse.
    fuzz_support::Require(error.find("input script fuzz.json") == 0, "a refusal names the file");
    return 0;
  }
  // Starting at 1 makes frame 1 the lowest accepted. Equal frames pass, since several events may
  // share one.
  std::int64_t previous = 1;
  for (const drawfight::ScriptedPointerEvent& e : script->events) {
    fuzz_support::Require(e.frame >= previous && e.frame <= drawfight::kMaxScriptFrame, "frames in order and range");
    // A NaN coordinate fails this too, because its comparison is false.
    fuzz_support::Require(std::abs(e.x) <= drawfight::kMaxScriptCoordinate &&
                              std::abs(e.y) <= drawfight::kMaxScriptCoordinate,
                          "coordinates in range");
    previous = e.frame;
  }
  const std::optional<drawfight::InputScript> back = drawfight::InputScript::Parse(script->Save(), "saved", error);
  // The sizes are compared before the loop, which indexes both lists by the same i.
  fuzz_support::Require(back && back->events.size() == script->events.size(), "a saved script reads back");
  for (std::size_t i = 0; i < back->events.size(); ++i) {
    const auto& a = script->events[i];
    const auto& b = back->events[i];
    // Coordinates are compared exactly, with no tolerance, so Save must write enough digits to
    // restore the same value.
    fuzz_support::Require(a.frame == b.frame && a.kind == b.kind && a.x == b.x && a.y == b.y,
                          "a saved script reads back the same");
  }
  return 0;
}
