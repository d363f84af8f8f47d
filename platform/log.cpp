/*
 * Keeps one log state for the whole process and passes written lines through it: errors are
 * counted, the line is printed to stderr, then listeners are called. Only printing obeys the
 * switch and the minimum level, so muted lines still reach the count and the listeners.
 * ScopedExpectErrors relies on that: it turns printing off and reads the error count as a
 * difference. FormatList fills numbered placeholders for message texts.
 */
#include "platform/log.h"

#include <charconv>
#include <system_error>
#include <vector>

#include "platform/format.h"

#include <cstdio>
#include <map>

namespace host {
namespace {

struct LogState {
  bool enabled = true;
  LogLevel minimum = LogLevel::Info;
  std::int64_t errors = 0;
  int nextId = 1;
  std::map<int, Log::Listener> listeners;
};

// Built on first use, so logging from another file's static initialisers finds a ready state.
LogState& State() {
  static LogState state;
  return state;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  if (level == LogLevel::Error) ++s.errors;
  if (s.enabled && level >= s.minimum) {
    // The length is passed along because a string_view need not end in a zero byte.
    std::fprintf(stderr, "%s: %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
  }
  if (!s.listeners.empty()) {
    LogMessage message{level, std::string(text)};
    // A listener may remove itself: iterate over a copy of the ids.
    std::vector<int> ids;
    for (auto& [id, _] : s.listeners) ids.push_back(id);
    for (int id : ids) {
      // Looked up again because an earlier listener may have removed this one. Listeners added
      // during the loop are not in ids, so this message skips them.
      auto it = s.listeners.find(id);
      if (it != s.listeners.end()) it->second(message);
    }
  }
}

void Log::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Log::Enabled() { return State().enabled; }
void Log::SetMinimumLevel(LogLevel level) { State().minimum = level; }

int Log::AddListener(Listener listener) {
  LogState& s = State();
  // Ids count up and are not handed out again, so removing a stale id cannot hit a newer listener.
  int id = s.nextId++;
  s.listeners.emplace(id, std::move(listener));
  return id;
}

void Log::RemoveListener(int id) { State().listeners.erase(id); }
std::int64_t Log::ErrorCount() { return State().errors; }
void Log::ResetErrorCount() { State().errors = 0; }

// The old switch value is saved before the body changes it, so nested guards restore correctly
// from the inside out.
ScopedExpectErrors::ScopedExpectErrors() : wasEnabled_(Log::Enabled()), start_(Log::ErrorCount()) {
  Log::SetEnabled(false);
}
ScopedExpectErrors::~ScopedExpectErrors() { Log::SetEnabled(wasEnabled_); }
std::int64_t ScopedExpectErrors::Count() const { return Log::ErrorCount() - start_; }

namespace detail {

// With the single argument "a", the pattern "{0} of {{1}}" gives "a of {1}": doubled braces shrink
// to one. A placeholder that is empty, not a number or out of range is copied unchanged, so "{5}"
// stays visible.
std::string FormatList(std::string_view pattern, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(pattern.size() + 16);
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') { out += '{'; ++i; continue; }
    if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') { out += '}'; ++i; continue; }
    if (c == '{') {
      size_t close = pattern.find('}', i);
      if (close != std::string_view::npos && close > i + 1) {
        std::string_view digits = pattern.substr(i + 1, close - i - 1);
        size_t index = 0;
        auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        // The number must fill the whole placeholder; otherwise "{0x}" would pass as 0.
        if (ec == std::errc() && ptr == digits.data() + digits.size() && index < args.size()) {
          out += args[index];
          i = close;
          continue;
        }
      }
    }
    out += c;
  }
  return out;
}

}  // namespace detail
}  // namespace host
