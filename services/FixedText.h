#pragma once
// Numbers with a fixed count of decimals and a decimal point, whatever the
// process locale ("12.346" for 12.3456 with 3).
#include <charconv>
#include <cstdio>
#include <string>

namespace corvel {

inline std::string FixedText(double value, int decimals) {
  char buffer[64];
#if defined(__EMSCRIPTEN__)
  // The browser build's C++ library writes no floating-point numbers with
  // to_chars; its C library always runs in the "C" locale.
  const int written = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return written > 0 && written < static_cast<int>(sizeof buffer) ? std::string(buffer, static_cast<size_t>(written)) : "0";
#else
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) return "0";
  return std::string(buffer, result.ptr);
#endif
}

}  // namespace corvel
