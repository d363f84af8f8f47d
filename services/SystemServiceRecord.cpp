/*
 * Turns the service record into JSON and back, tolerating damage field by field. Parse starts from
 * a record holding its defaults and lets each acceptable value overwrite one of them, so a bad
 * field costs that field and not the whole record. It ends by running Verify, which replaces the
 * zeros that stand for "not set". ToJson writes under the same keys that Parse looks up, so a key
 * must change in both places.
 */
#include "services/SystemServiceRecord.h"

#include <cmath>
#include <limits>

namespace corvel::hypercasual {

namespace {
/// A dpi a display can have; outside it the stored value is damage.
constexpr float kMinDpi = 1.f;
constexpr float kMaxDpi = 10000.f;

// Leaves `field` as it was when the key is missing, not a number or outside low..high (both ends
// allowed). The range is tested on the double before the cast, because converting a value the
// target type cannot hold is undefined. For an int field a fraction is cut off: 2.9 is stored as
// 2.
template <typename T>
void ReadNumber(const nlohmann::json& j, const char* key, T& field, T low, T high) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return;
  const double value = it->get<double>();
  if (!std::isfinite(value) || value < static_cast<double>(low) || value > static_cast<double>(high)) return;
  field = static_cast<T>(value);
}

void ReadBool(const nlohmann::json& j, const char* key, bool& field) {
  auto it = j.find(key);
  if (it != j.end() && it->is_boolean()) field = it->get<bool>();
}
}  // namespace

SystemServiceRecord SystemServiceRecord::New(float urpDpi, std::string firstOpenTime) {
  SystemServiceRecord record;
  record.urpDpi = urpDpi;
  record.firstOpenTime = std::move(firstOpenTime);
  return record;
}

void SystemServiceRecord::Verify(float defaultUrpDpi) {
  if (msaa == 0) msaa = 1;
  if (urpDpi == 0) urpDpi = defaultUrpDpi;
}

nlohmann::ordered_json SystemServiceRecord::ToJson() const {
  nlohmann::ordered_json j;
  j["totalPlayTime"] = totalPlayTime;
  j["vibrationEnabled"] = vibrationEnabled;
  j["soundEnabled"] = soundEnabled;
  j["testGroupAssigned"] = testGroupAssigned;
  j["reviewRequested"] = reviewRequested;
  // An absent list writes no key at all, so Parse can tell "not drawn yet" from a list that was
  // drawn.
  if (testGroupValues) j["testGroupValues"] = *testGroupValues;
  j["urpDpi"] = urpDpi;
  j["msaa"] = msaa;
  j["interstitialCount"] = interstitialCount;
  j["rewardedCount"] = rewardedCount;
  j["bannerCount"] = bannerCount;
  j["firstOpenTime"] = firstOpenTime;
  return j;
}

std::optional<SystemServiceRecord> SystemServiceRecord::Parse(const std::string& text, float defaultUrpDpi,
                                                              std::string& error) {
  // The `false` turns off exceptions: broken text comes back as a discarded value, tested next.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    error = "not JSON";
    return std::nullopt;
  }
  if (!j.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  SystemServiceRecord record;
  constexpr int kMaxCount = std::numeric_limits<int>::max();
  ReadNumber(j, "totalPlayTime", record.totalPlayTime, 0.0, 1e12);
  ReadBool(j, "vibrationEnabled", record.vibrationEnabled);
  ReadBool(j, "soundEnabled", record.soundEnabled);
  ReadBool(j, "testGroupAssigned", record.testGroupAssigned);
  ReadBool(j, "reviewRequested", record.reviewRequested);
  // A list with more slots than the limit is ignored whole, not cut short, and the field stays
  // absent.
  if (auto it = j.find("testGroupValues"); it != j.end() && it->is_array() && it->size() <= kMaxTestSlots) {
    std::vector<std::string> values;
    for (const nlohmann::json& v : *it) {
      // A slot that is not a short string is kept as an empty filler, so the
      // other slots stay at their indices.
      values.push_back(v.is_string() && v.get_ref<const std::string&>().size() <= kMaxValueLength ? v.get<std::string>()
                                                                                                     : std::string());
    }
    record.testGroupValues = std::move(values);
  }
  ReadNumber(j, "urpDpi", record.urpDpi, 0.f, kMaxDpi);
  // The range above lets 0 through because it means "not set". A fraction such as 0.5 is no real
  // dpi, so it is turned into 0 and Verify then puts in the default.
  if (record.urpDpi != 0 && record.urpDpi < kMinDpi) record.urpDpi = 0;
  // The range check alone would let 3 through, so the value goes into a local first and only
  // listed counts reach the record. 0 is kept for Verify, which makes it 1.
  int msaa = 1;
  ReadNumber(j, "msaa", msaa, 0, 4);
  record.msaa = (msaa == 0 || msaa == 1 || msaa == 2 || msaa == 4) ? msaa : 1;
  ReadNumber(j, "interstitialCount", record.interstitialCount, 0, kMaxCount);
  ReadNumber(j, "rewardedCount", record.rewardedCount, 0, kMaxCount);
  ReadNumber(j, "bannerCount", record.bannerCount, 0, kMaxCount);
  if (auto it = j.find("firstOpenTime"); it != j.end() && it->is_string() && it->get_ref<const std::string&>().size() <= kMaxValueLength) {
    record.firstOpenTime = it->get<std::string>();
  }
  // Has to come after the reads, since it acts on the zeros they may leave.
  record.Verify(defaultUrpDpi);
  return record;
}

}  // namespace corvel::hypercasual
