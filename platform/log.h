#pragma once
// The game's log: levelled lines with the "[Class.Operation] " prefix
// convention, a switch that discards output, and listeners that see every
// line (the log-message stream the services read).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace host {

enum class LogLevel : std::uint8_t { Debug, Info, Warning, Error };

/// One line of the log stream.
struct LogMessage {
  LogLevel level;
  std::string text;
};

/// Process-wide log. Not thread-safe: the game logs from its one thread.
class Log {
 public:
  using Listener = std::function<void(const LogMessage&)>;

  static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  /// When false, lines are not printed (listeners and the error count still see them).
  static void SetEnabled(bool enabled);
  static bool Enabled();
  /// Lines below this level are not printed (default Info).
  static void SetMinimumLevel(LogLevel level);

  /// Adds a listener; returns an id for RemoveListener.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);

  /// Number of Error lines since start (or the last ResetErrorCount).
  static std::int64_t ErrorCount();
  static void ResetErrorCount();
};

/// While alive, errors are expected: they are counted and passed to
/// listeners but not printed. Tests use it around bad input on purpose.
class ScopedExpectErrors {
 public:
  ScopedExpectErrors();
  ~ScopedExpectErrors();
  ScopedExpectErrors(const ScopedExpectErrors&) = delete;
  ScopedExpectErrors& operator=(const ScopedExpectErrors&) = delete;
  /// Errors logged while this guard was alive.
  std::int64_t Count() const;

 private:
  bool wasEnabled_;
  std::int64_t start_;
};

}  // namespace host
