/*
 * Emit stamps an event with the current context's frame and clocks and passes it to the listeners
 * in the order they were added, before it returns. A trace writer used as a listener turns the
 * stamped event into one JSON line; with no open file it does nothing.
 */
#include "frame/GameEventHub.h"

#include <cstdio>

#include "engine/core/context.h"
#include "platform/log.h"

namespace drawfight {

void GameEventHub::Emit(std::string_view type, nlohmann::ordered_json fields) {
  StampedEvent event;
  // Without a current context the event still goes out, with its stamps left at zero.
  if (host::HostContext* context = host::HostContext::TryCurrent()) {
    event.frame = context->time.frameCount;
    event.time = context->time.time;
    event.realTime = context->time.unscaledTime;
  }
  event.type = std::string(type);
  event.fields = std::move(fields);
  for (const Listener& listener : _listeners) listener(event);
}

bool EventTraceWriter::Open(const std::string& path) {
  _owned.reset(std::fopen(path.c_str(), "wb"));
  _file = _owned.get();
  if (!_file) host::Log::Error("[EventTraceWriter.Open] cannot write " + path);
  return _file != nullptr;
}

void EventTraceWriter::Write(const StampedEvent& event) {
  if (!_file) return;
  nlohmann::ordered_json line;
  line["frame"] = event.frame;
  // Rounded to the microsecond so the text does not depend on the last
  // binary digit of an accumulated sum.
  line["time"] = std::round(event.time * 1e6) / 1e6;
  line["event"] = event.type;
  // A field named "frame", "time" or "event" would overwrite the stamped value.
  for (auto& [key, value] : event.fields.items()) line[key] = value;
  // Invalid UTF-8 is replaced here; the default handler would throw.
  const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  std::fwrite(text.data(), 1, text.size(), _file);
}

void EventTraceWriter::Flush() {
  if (_file) std::fflush(_file);
}

}  // namespace drawfight
