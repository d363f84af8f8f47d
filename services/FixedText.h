#pragma once
// Numbers with a fixed count of decimals and a decimal point, whatever the
// process locale ("12.346" for 12.3456 with 3).
#include <charconv>
#include <string>

namespace corvel {

inline std::string FixedText(double value, int decimals) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) return "0";
  return std::string(buffer, result.ptr);
}

}  // namespace corvel
