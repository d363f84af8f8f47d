#pragma once
// A small "{0} {1}" formatter (the game's interface texts and log lines use
// numbered placeholders). Numbers are written with a decimal point, shortest
// round-trip form, whatever the process locale is.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace host {

inline std::string ToText(std::string_view s) { return std::string(s); }
inline std::string ToText(const char* s) { return s ? std::string(s) : std::string(); }
inline std::string ToText(const std::string& s) { return s; }
inline std::string ToText(bool b) { return b ? "True" : "False"; }

#if defined(__EMSCRIPTEN__)
/// The browser build's C++ library writes no floating-point numbers with
/// to_chars: the shortest "%g" form that reads back the same value instead.
template <typename T>
  requires std::is_floating_point_v<T>
std::string ToText(T value) {
  char buffer[64];
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(value));
    if (static_cast<T>(std::strtod(buffer, nullptr)) == value) break;
  }
  return buffer;
}

template <typename T>
  requires std::is_integral_v<T>
#else
template <typename T>
  requires std::is_arithmetic_v<T>
#endif
std::string ToText(T value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

namespace detail {
std::string FormatList(std::string_view pattern, const std::vector<std::string>& args);
}

/// Replaces "{n}" by the n-th argument. "{{" and "}}" give literal braces;
/// a placeholder without an argument stays as written.
template <typename... Args>
std::string Format(std::string_view pattern, const Args&... args) {
  return detail::FormatList(pattern, std::vector<std::string>{ToText(args)...});
}

}  // namespace host
