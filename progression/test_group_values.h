#pragma once
// Read access to the test-group values the system service has drawn; the
// user record applies them without knowing the service itself.
#include <string>
#include <string_view>

namespace progression {

/// The drawn value of test slot `index`, without its leading prefix + "_".
class TestGroupValues {
 public:
  virtual ~TestGroupValues() = default;
  /// The value, or `defaultValue` when there is none for `index` or it does
  /// not start with prefix + "_".
  virtual std::string GetTestGroupStringValue(int index, std::string_view prefix,
                                              std::string_view defaultValue) const = 0;
  /// The value as a 32-bit integer, or `defaultValue` as above or when it is
  /// not an integer.
  virtual int GetTestGroupIntValue(int index, std::string_view prefix, int defaultValue) const = 0;
};

}  // namespace progression
