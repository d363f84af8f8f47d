/*
 * Turns events and user properties into single JSON lines and queues them on the background
 * writer. Both public calls shorten their strings, build an object with a name and parameters, and
 * pass it to WriteLine, which puts the stamp in front.
 */
#include "services/ReportLog.h"

#include "platform/log.h"

namespace corvel::hypercasual {

std::string CutParameter(std::string_view text) {
  if (text.size() <= AnalyticsSink::kMaxStringLength) return std::string(text);
  // text[end] is the first byte dropped. If a three-byte character starts one byte before the
  // limit, that byte is a continuation byte, so the cut moves back one and drops the whole
  // character.
  size_t end = AnalyticsSink::kMaxStringLength;
  // Back off continuation bytes so no character is split.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end));
}

void ReportLog::AddEvent(std::string_view name, nlohmann::ordered_json parameters) {
  nlohmann::ordered_json line;
  line["event"] = name;
  // Only top-level strings are shortened; text inside nested objects or arrays keeps its length.
  for (auto& [key, value] : parameters.items()) {
    if (value.is_string()) value = CutParameter(value.get_ref<const std::string&>());
  }
  line["params"] = std::move(parameters);
  WriteLine(std::move(line));
}

void ReportLog::SetUserProperty(const std::vector<std::pair<std::string, std::string>>& pairs) {
  nlohmann::ordered_json properties = nlohmann::ordered_json::object();
  for (const auto& [name, value] : pairs) properties[name] = CutParameter(value);
  nlohmann::ordered_json line;
  line["event"] = "user_property";
  line["params"] = std::move(properties);
  WriteLine(std::move(line));
}

void ReportLog::WriteLine(nlohmann::ordered_json line) {
  // The ordered object keeps insertion order, so time and frame must go in before the event's own
  // keys.
  nlohmann::ordered_json stamped;
  if (_stamp) {
    auto [time, frame] = _stamp();
    stamped["time"] = time;
    stamped["frame"] = frame;
  }
  for (auto& [key, value] : line.items()) stamped[key] = std::move(value);
  // Invalid UTF-8 is replaced, where the default handler would throw. Without indentation, and
  // with line breaks in strings escaped, each record stays on one line.
  std::string text = stamped.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  text += '\n';
  // A failed write must not log an error: errors are themselves reported here.
  _writer.AppendAsync(kPath, std::move(text), [](const std::optional<std::string>& error) {
    if (error) host::Log::Warning("[ReportLog] " + *error);
  });
}

}  // namespace corvel::hypercasual
