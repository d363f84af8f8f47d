#pragma once
// Drawing the device's A/B test groups and reading them back. The drawn value
// of entry `index` is stored at that slot as prefix + "_" + variant.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "progression/ab_test_entry.h"
#include "progression/test_group_values.h"

namespace corvel::hypercasual {

class TestGroups final : public progression::TestGroupValues {
 public:
  /// Uniform integer in [0, count): the game's one seeded generator.
  using Draw = std::function<int(int count)>;
  /// Highest index an entry may have (more slots come from bad data).
  static constexpr int kMaxIndex = 63;

  /// Reads and draws into `values` (the service record's list), which must
  /// outlive this object.
  explicit TestGroups(std::optional<std::vector<std::string>>& values) : _values(values) {}

  /// Draws every entry in order: an entry without variants or with an index
  /// outside 0..kMaxIndex is logged and skipped; the list grows with empty
  /// fillers up to the index, then the drawn value is appended (an index
  /// already taken puts it at the end, as stored lists have always had it).
  void Assign(const std::vector<progression::AbTestEntry>& entries, const Draw& draw);

  /// The stored element, or none when absent or out of range.
  std::optional<std::string> GetTestGroupRawValue(int index) const;
  std::string GetTestGroupStringValue(int index, std::string_view prefix, std::string_view defaultValue) const override;
  int GetTestGroupIntValue(int index, std::string_view prefix, int defaultValue) const override;
  /// "on" / "off" in any case; anything else gives the default.
  bool GetTestGroupBoolValue(int index, std::string_view prefix, bool defaultValue) const;
  float GetTestGroupFloatValue(int index, std::string_view prefix, float defaultValue) const;

 private:
  /// The value after prefix + "_", or none.
  std::optional<std::string> Value(int index, std::string_view prefix) const;

  std::optional<std::vector<std::string>>& _values;
};

}  // namespace corvel::hypercasual
