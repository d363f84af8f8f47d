#pragma once
// The system service's reports, written to "reports.jsonl" in the data
// folder through the background file writer: one JSON object a line, with the
// UTC time and the frame of the event, its name and its parameters. User properties go in as a
// line of their own ("user_property").
#include <functional>
#include <string>

#include "services/AnalyticsSink.h"
#include "services/FileWriter.h"

namespace corvel::hypercasual {

class ReportLog final : public AnalyticsSink {
 public:
  static constexpr const char* kPath = "reports.jsonl";
  /// The event's time as text and its frame number.
  using Stamp = std::function<std::pair<std::string, long long>()>;

  /// `writer` must outlive this object.
  ReportLog(FileWriter& writer, Stamp stamp) : _writer(writer), _stamp(std::move(stamp)) {}

  void AddEvent(std::string_view name, nlohmann::ordered_json parameters) override;
  void SetUserProperty(const std::vector<std::pair<std::string, std::string>>& pairs) override;

 private:
  void WriteLine(nlohmann::ordered_json line);

  FileWriter& _writer;
  Stamp _stamp;
};

}  // namespace corvel::hypercasual
