#pragma once
// The analytics service the wrapper talks to: a readiness check that ends
// later (polled on the game thread), user properties and events by wire name.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace drawfight {

class AnalyticsService {
 public:
  /// One converted parameter: wire name and value.
  struct Param {
    std::string name;
    std::variant<std::int64_t, double, std::string> value;
  };
  /// How the readiness check ended.
  struct CheckResult {
    bool ok = false;
    std::string status;
  };

  virtual ~AnalyticsService() = default;
  virtual void StartCheck() = 0;
  /// The check's result once it has ended; nothing while it runs.
  virtual std::optional<CheckResult> PollCheck() = 0;
  virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
  virtual void LogEvent(std::string_view name, const std::vector<Param>& params) = 0;

  /// Wire names of the predefined events and parameters.
  virtual std::string_view AppOpenName() const { return "app_open"; }
  virtual std::string_view LevelStartName() const { return "level_start"; }
  virtual std::string_view LevelEndName() const { return "level_end"; }
  virtual std::string_view LevelNameParam() const { return "level_name"; }
  virtual std::string_view IndexParam() const { return "index"; }
};

}  // namespace drawfight
