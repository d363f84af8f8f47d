#pragma once
// One analytics event with its parameters, as queued, stored and sent.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace drawfight {

struct AnalyticsParam {
  enum class Type : std::uint8_t { LevelName = 0, Index = 1, Custom = 2 };
  enum class ValueType : std::uint8_t { Int = 0, Float = 1, String = 2 };
  /// Longer string values are cut to this many characters.
  static constexpr size_t kMaxStringLength = 99;

  Type type = Type::Custom;
  ValueType valueType = ValueType::Int;
  std::string customName;
  std::string stringValue;
  std::int64_t intValue = 0;
  double floatValue = 0;

  static AnalyticsParam Int(std::string_view name, std::int64_t value);
  static AnalyticsParam Float(std::string_view name, double value);
  static AnalyticsParam String(std::string_view name, std::string_view value);
  static AnalyticsParam Of(Type type, std::int64_t value);
};

struct AnalyticsEvent {
  enum class Type : std::uint8_t { AppOpen = 0, LevelStart = 1, LevelEnd = 2, Custom = 3 };
  Type type = Type::Custom;
  std::string customName;  ///< for Custom
  std::vector<AnalyticsParam> parameters;
};

/// The stored form of events (the queue file); From gives nothing for
/// anything that is not an event this game writes.
nlohmann::json ToJson(const AnalyticsEvent& event);
std::optional<AnalyticsEvent> EventFromJson(const nlohmann::json& json);

}  // namespace drawfight
