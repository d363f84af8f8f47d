/*
 * Turns the text of "--levels" into either a level count or a first and last level. Each number
 * goes through one strict parser, and the options are written only after every check has passed.
 */
#include "frame/GameOptions.h"

#include <charconv>

namespace drawfight {

namespace {

// A whole number of 1 to 1 000 000 made of digits only.
std::optional<int> LevelNumber(std::string_view text) {
  constexpr int kMost = 1000000;
  if (text.empty()) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check rejects trailing text such as "12x"; the range check rejects "0".
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > kMost) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::string> ParseLevelRange(std::string_view text, GameOptions& options) {
  const std::string message = "--levels wants N or A-B with 1 <= A <= B, not '" + std::string(text) + "'";
  const size_t dash = text.find('-');
  if (dash == std::string_view::npos) {
    const std::optional<int> count = LevelNumber(text);
    if (!count) return message;
    options.firstLevel = 0;
    options.levels = *count;
    options.lastLevel = 0;
    return std::nullopt;
  }
  // "3-7" gives first 3, last 7 and count 0. "-5" fails on its empty first part, and "3-7-9"
  // because "7-9" is not all digits.
  const std::optional<int> first = LevelNumber(text.substr(0, dash));
  const std::optional<int> last = LevelNumber(text.substr(dash + 1));
  if (!first || !last || *last < *first) return message;
  options.firstLevel = *first;
  options.levels = 0;
  options.lastLevel = *last;
  return std::nullopt;
}

}  // namespace drawfight
