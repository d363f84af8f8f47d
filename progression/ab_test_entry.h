#pragma once
// One A/B test the system service draws a variant for on first launch.
#include <string>
#include <vector>

namespace progression {

/// A test: its slot in the service's stored values, its name and its variants.
/// The service stores the drawn variant as prefix + "_" + value.
struct AbTestEntry {
  int index = 0;
  std::string prefix;
  std::vector<std::string> values;

  /// An entry whose values are "on" and "off".
  static AbTestEntry CreateBool(int index, std::string prefix) { return {index, std::move(prefix), {"on", "off"}}; }
};

}  // namespace progression
