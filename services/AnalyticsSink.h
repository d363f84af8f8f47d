#pragma once
// Where the system service's reports go: one event by name with its
// parameters in order, and the user's test-group properties. The analytics
// queue implements it; ReportLog writes the events to a file.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvel::hypercasual {

class AnalyticsSink {
 public:
  /// String parameters are cut to this many characters (bytes of UTF-8, never
  /// inside a character).
  static constexpr size_t kMaxStringLength = 99;

  virtual ~AnalyticsSink() = default;
  /// `parameters`: an object of name → number or string, in the order sent.
  virtual void AddEvent(std::string_view name, nlohmann::ordered_json parameters) = 0;
  virtual void SetUserProperty(const std::vector<std::pair<std::string, std::string>>& pairs) = 0;
};

/// `text` cut to at most `AnalyticsSink::kMaxStringLength` bytes at a
/// character boundary.
std::string CutParameter(std::string_view text);

}  // namespace corvel::hypercasual
