#pragma once
// The analytics service the game ships: every event and user property goes
// to "analytics.jsonl" in the data folder, one JSON object a line, flushed
// as it is written (a killed run keeps what it wrote). At `maxBytes` the file
// is renamed to "analytics.1.jsonl" (replacing the older one) and a new one
// begun, so the log never takes more than twice that. Nothing leaves the
// device.
#include <cstdio>
#include <filesystem>
#include <memory>

#include "services/AnalyticsService.h"

namespace drawfight {

class JsonLinesAnalytics final : public AnalyticsService {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr const char* kOldFileName = "analytics.1.jsonl";
  static constexpr std::uintmax_t kDefaultMaxBytes = 1 << 20;

  explicit JsonLinesAnalytics(std::filesystem::path folder, std::uintmax_t maxBytes = kDefaultMaxBytes);
  ~JsonLinesAnalytics() override;

  /// Ready at the first poll when the file can be opened.
  void StartCheck() override { checkStarted_ = true; }
  std::optional<CheckResult> PollCheck() override;
  void SetUserProperty(std::string_view name, std::string_view value) override;
  void LogEvent(std::string_view name, const std::vector<Param>& params) override;

 private:
  bool Open();
  void WriteLine(const std::string& line);

  std::filesystem::path folder_;
  std::uintmax_t maxBytes_;
  std::FILE* file_ = nullptr;
  std::uintmax_t size_ = 0;
  bool checkStarted_ = false;
};

}  // namespace drawfight
