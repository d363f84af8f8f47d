#pragma once
// Reading JSON text that comes from outside the program (the save file,
// stored settings, input scripts, content files): never throws, refuses
// documents nested deeper than `kMaxJsonDepth` before building them (a deep
// document would exhaust the stack when copied, printed or freed) and
// refuses objects that name a member twice (which one would win is a guess).
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace host {

/// Deepest nesting of lists and objects accepted; the game's own files stay
/// far below it.
inline constexpr int kMaxJsonDepth = 100;

/// Why JSON text was refused; `entry` is the index of the top-level list
/// entry being read when the problem was found (-1 outside a list).
struct JsonTextError {
  std::string message;
  std::size_t byte = 0;
  long long entry = -1;
};

/// The deepest nesting in `text`, stopping early once `limit` is passed
/// (strings are skipped; the text need not be valid JSON).
int JsonNestingDepth(std::string_view text, int limit = kMaxJsonDepth);

/// Parses `text` as one JSON document; none with `error` filled when it is
/// malformed, holds an out-of-range number, nests too deep or repeats a member.
std::optional<nlohmann::json> ParseJsonText(std::string_view text, JsonTextError& error);
std::optional<nlohmann::ordered_json> ParseOrderedJsonText(std::string_view text, JsonTextError& error);

/// A short description of a value for a log line: its type, and for
/// numbers, booleans and short strings the value itself. Never prints a
/// whole list or object.
std::string DescribeJsonValue(const nlohmann::json& value);
std::string DescribeJsonValue(const nlohmann::ordered_json& value);

}  // namespace host
