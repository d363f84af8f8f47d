#pragma once
// Random choice and search on the game's lists. Random choices draw from the
// host's one generator.
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/context.h"

namespace util {

class ArrayExtension {
 public:
  /// First element for which predicate is true; nullopt if none or no predicate.
  template <typename T>
  static std::optional<T> Find(const std::vector<T>& list, const std::function<bool(const T&)>& predicate) {
    if (!predicate) return std::nullopt;
    for (const T& v : list)
      if (predicate(v)) return v;
    return std::nullopt;
  }
  /// Index of that element, or -1.
  template <typename T>
  static int IndexOf(const std::vector<T>& list, const std::function<bool(const T&)>& predicate) {
    if (!predicate) return -1;
    for (size_t i = 0; i < list.size(); ++i)
      if (predicate(list[i])) return static_cast<int>(i);
    return -1;
  }
  /// An element chosen uniformly; nullopt for an empty list (no number drawn).
  template <typename T>
  static std::optional<T> GetRandom(const std::vector<T>& list) {
    if (list.empty()) return std::nullopt;
    return list[static_cast<size_t>(host::HostContext::Current().random.Range(0, static_cast<int>(list.size())))];
  }
  template <typename T>
  static void ForEach(const std::vector<T>& list, const std::function<void(const T&, int)>& action) {
    if (!action) return;
    for (size_t i = 0; i < list.size(); ++i) action(list[i], static_cast<int>(i));
  }
  template <typename T>
  static bool Has(const std::vector<T>& list, const T& value) {
    for (const T& v : list)
      if (v == value) return true;
    return false;
  }
};

/// The list forms are the same operations.
using ListExtension = ArrayExtension;

}  // namespace util
