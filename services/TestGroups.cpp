/*
 * Draws one variant for each usable test entry into a list owned by the service record, and reads
 * the variants back as text, int, bool or float. Assign fills the list; the typed getters go
 * through Value, which fetches the slot and strips the prefix, and then parse the rest strictly. A
 * missing slot, a different prefix or text that does not parse in full gives the caller's default.
 * Because the list is held by reference, whatever is drawn here is in the record at once, though
 * nothing here writes it to storage.
 */
#include "services/TestGroups.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/format.h"
#include "platform/log.h"

namespace corvel::hypercasual {

void TestGroups::Assign(const std::vector<progression::AbTestEntry>& entries, const Draw& draw) {
  for (const progression::AbTestEntry& entry : entries) {
    if (entry.values.empty()) {
      host::Log::Error(host::Format("SystemService.InitializeAbTest(): Entry has no value. index={0} prefix={1}",
                                    entry.index, entry.prefix));
      continue;
    }
    if (entry.index < 0 || entry.index > kMaxIndex) {
      host::Log::Error(host::Format("SystemService.InitializeAbTest(): index out of range. index={0} prefix={1}",
                                    entry.index, entry.prefix));
      continue;
    }
    // Created only once a valid entry turns up, so when every entry is skipped an absent list
    // stays absent.
    if (!_values) _values.emplace();
    while (_values->size() < static_cast<size_t>(entry.index)) _values->emplace_back();
    const int count = static_cast<int>(entry.values.size());
    // Keeps the subscript in range whatever `draw` returns. The empty check above guarantees count
    // is at least 1, which clamp needs for its bounds to be in order.
    const int r = std::clamp(draw(count), 0, count - 1);
    // Starting from an empty list, entries with indices 0 and 2 give three slots, the middle one
    // an empty filler. A second entry with index 2 finds the size already 3, so no filler is added
    // and it lands in slot 3.
    _values->push_back(entry.prefix + "_" + entry.values[static_cast<size_t>(r)]);
  }
}

std::optional<std::string> TestGroups::GetTestGroupRawValue(int index) const {
  if (!_values || index < 0 || static_cast<size_t>(index) >= _values->size()) return std::nullopt;
  return (*_values)[static_cast<size_t>(index)];
}

// With prefix "speed", a stored "speed_fast" gives "fast" and "speed_" gives an empty but present
// string. An empty filler never matches, since the head holds at least the underscore.
std::optional<std::string> TestGroups::Value(int index, std::string_view prefix) const {
  std::optional<std::string> raw = GetTestGroupRawValue(index);
  if (!raw) return std::nullopt;
  const std::string head = std::string(prefix) + "_";
  if (raw->compare(0, head.size(), head) != 0) return std::nullopt;
  return raw->substr(head.size());
}

std::string TestGroups::GetTestGroupStringValue(int index, std::string_view prefix,
                                                std::string_view defaultValue) const {
  std::optional<std::string> value = Value(index, prefix);
  return value ? *value : std::string(defaultValue);
}

int TestGroups::GetTestGroupIntValue(int index, std::string_view prefix, int defaultValue) const {
  std::optional<std::string> value = Value(index, prefix);
  if (!value || value->empty()) return defaultValue;
  // Surrounding blanks and a leading '+' are allowed, as the platform's number parsing has it.
  std::string_view text = *value;
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  // from_chars refuses a leading plus sign, so it is removed first: " +12 " reads as 12.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int parsed = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // The end check refuses trailing text such as "12abc", and the error code covers numbers too
  // large for an int.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return defaultValue;
  return parsed;
}

bool TestGroups::GetTestGroupBoolValue(int index, std::string_view prefix, bool defaultValue) const {
  std::optional<std::string> value = Value(index, prefix);
  if (!value || value->empty()) return defaultValue;
  std::string lower = *value;
  // The parameter is unsigned char because tolower is undefined for negative values, which a plain
  // char above 0x7F can have.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "on") return true;
  if (lower == "off") return false;
  return defaultValue;
}

float TestGroups::GetTestGroupFloatValue(int index, std::string_view prefix, float defaultValue) const {
  std::optional<std::string> value = Value(index, prefix);
  if (!value || value->empty()) return defaultValue;
  std::string_view text = *value;
  // front() needs a non-empty text, which the check above ensures. Unlike the int getter, blanks
  // are not trimmed, so " 1.5" gives the default.
  if (text.front() == '+') text.remove_prefix(1);
  float parsed = 0;
#if defined(__EMSCRIPTEN__)
  // The browser build's C++ library reads no floating-point numbers with
  // from_chars; its C library always runs in the "C" locale.
  const std::string copy(text);
  char* stop = nullptr;
  parsed = std::strtof(copy.c_str(), &stop);
  // strtof skips leading blanks while from_chars refuses them; testing the first character makes
  // both builds reject such text.
  const bool whole = !copy.empty() && stop == copy.c_str() + copy.size() && !std::isspace(static_cast<unsigned char>(copy[0]));
  if (!whole || !std::isfinite(parsed)) return defaultValue;
#else
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // from_chars also reads "inf" and "nan", hence the test for a finite result.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed)) return defaultValue;
#endif
  return parsed;
}

}  // namespace corvel::hypercasual
