/*
 * Builds analytics parameters and turns whole events into JSON and back, so that waiting events
 * can outlive the program. The factories set the value field that matches valueType and leave the
 * others at their defaults. Reading is strict: one bad field rejects the whole event, and the
 * caller gets nothing instead of a partly filled one. Enums are stored as their integer values, so
 * renumbering an enumerator would change the meaning of files already written.
 */
#include "services/AnalyticsEvent.h"

#include <algorithm>

namespace drawfight {

AnalyticsParam AnalyticsParam::Int(std::string_view name, std::int64_t value) {
  AnalyticsParam p;
  p.customName = std::string(name);
  p.valueType = ValueType::Int;
  p.intValue = value;
  return p;
}

AnalyticsParam AnalyticsParam::Float(std::string_view name, double value) {
  AnalyticsParam p;
  p.customName = std::string(name);
  p.valueType = ValueType::Float;
  p.floatValue = value;
  return p;
}

AnalyticsParam AnalyticsParam::String(std::string_view name, std::string_view value) {
  AnalyticsParam p;
  p.customName = std::string(name);
  p.valueType = ValueType::String;
  p.stringValue = std::string(value.substr(0, std::min(value.size(), kMaxStringLength)));
  return p;
}

// Leaves customName empty, because for LevelName and Index the wire name is looked up from the
// type when the event is sent.
AnalyticsParam AnalyticsParam::Of(Type type, std::int64_t value) {
  AnalyticsParam p;
  p.type = type;
  p.valueType = ValueType::Int;
  p.intValue = value;
  return p;
}

nlohmann::json ToJson(const AnalyticsEvent& event) {
  nlohmann::json params = nlohmann::json::array();
  for (const AnalyticsParam& p : event.parameters) {
    nlohmann::json j = {{"type", static_cast<int>(p.type)},
                        {"valueType", static_cast<int>(p.valueType)},
                        {"name", p.customName}};
    // Only the field named by valueType is written; a reader must look at valueType before it can
    // interpret "value".
    switch (p.valueType) {
      case AnalyticsParam::ValueType::Int: j["value"] = p.intValue; break;
      case AnalyticsParam::ValueType::Float: j["value"] = p.floatValue; break;
      case AnalyticsParam::ValueType::String: j["value"] = p.stringValue; break;
    }
    params.push_back(std::move(j));
  }
  return {{"type", static_cast<int>(event.type)}, {"name", event.customName}, {"parameters", std::move(params)}};
}

namespace {

// Turns a stored integer into an enum, where `last` is the highest valid value. With last = 3,
// both 4 and -1 give nothing, and so does 1.0, as it is not an integer. A new enumerator at the
// end of an enum needs its `last` raised at the call.
template <typename E>
std::optional<E> EnumFrom(const nlohmann::json& j, int last) {
  if (!j.is_number_integer()) return std::nullopt;
  const auto v = j.get<std::int64_t>();
  if (v < 0 || v > last) return std::nullopt;
  return static_cast<E>(v);
}

std::optional<AnalyticsParam> ParamFromJson(const nlohmann::json& j) {
  // These checks come first because operator[] on a const JSON object must not be given an absent
  // key.
  if (!j.is_object() || !j.contains("type") || !j.contains("valueType") || !j.contains("value")) return std::nullopt;
  const auto type = EnumFrom<AnalyticsParam::Type>(j["type"], 2);
  const auto valueType = EnumFrom<AnalyticsParam::ValueType>(j["valueType"], 2);
  // An absent name falls back to null, which is not a string, so it is rejected like a name of the
  // wrong type.
  if (!type || !valueType || !j.value("name", nlohmann::json()).is_string()) return std::nullopt;
  AnalyticsParam p;
  p.type = *type;
  p.valueType = *valueType;
  p.customName = j["name"].get<std::string>();
  const nlohmann::json& value = j["value"];
  switch (p.valueType) {
    case AnalyticsParam::ValueType::Int:
      if (!value.is_number_integer()) return std::nullopt;
      p.intValue = value.get<std::int64_t>();
      break;
    case AnalyticsParam::ValueType::Float:
      // Accepts integers too, so a stored 2 reads back as 2.0.
      if (!value.is_number()) return std::nullopt;
      p.floatValue = value.get<double>();
      break;
    case AnalyticsParam::ValueType::String:
      if (!value.is_string()) return std::nullopt;
      // Goes through the factory so that a stored string gets the same length limit as a new one.
      // The factory returns a fresh Custom parameter, hence the type is set again below.
      p = AnalyticsParam::String(p.customName, value.get<std::string>());
      p.type = *type;
      break;
  }
  return p;
}

}  // namespace

std::optional<AnalyticsEvent> EventFromJson(const nlohmann::json& json) {
  if (!json.is_object() || !json.contains("type") || !json.value("name", nlohmann::json()).is_string()) {
    return std::nullopt;
  }
  const auto type = EnumFrom<AnalyticsEvent::Type>(json["type"], 3);
  if (!type) return std::nullopt;
  AnalyticsEvent event;
  event.type = *type;
  event.customName = json["name"].get<std::string>();
  // An event without "parameters" is valid and has none; a value there that is not an array is
  // refused.
  const nlohmann::json params = json.value("parameters", nlohmann::json::array());
  if (!params.is_array()) return std::nullopt;
  for (const nlohmann::json& p : params) {
    std::optional<AnalyticsParam> param = ParamFromJson(p);
    if (!param) return std::nullopt;
    event.parameters.push_back(std::move(*param));
  }
  return event;
}

}  // namespace drawfight
