#pragma once
// The system service's own small record, kept in the stored settings under
// "Corvel.HyperCasual.SystemService.SaveData" as JSON with its fields as keys,
// in the order below.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace corvel::hypercasual {

struct SystemServiceRecord {
  static constexpr const char* kKey = "Corvel.HyperCasual.SystemService.SaveData";
  /// Where a record that could not be read is set aside (its text kept).
  static constexpr const char* kDamagedPath = "SaveData/SystemService/save_data.txt";
  /// Longest stored test-group value and most test slots a record may hold;
  /// anything beyond comes from a damaged or foreign record.
  static constexpr size_t kMaxValueLength = 256;
  static constexpr size_t kMaxTestSlots = 64;

  double totalPlayTime = 0;     ///< seconds of play over all runs, ad time excluded
  bool vibrationEnabled = true;
  bool soundEnabled = true;     ///< kept; nothing reads it
  bool testGroupAssigned = false;
  bool reviewRequested = false;
  /// Drawn values ("prefix_value"), by test index; absent until drawn.
  std::optional<std::vector<std::string>> testGroupValues;
  float urpDpi = 0;             ///< render dots per inch
  int msaa = 1;                 ///< samples per pixel: 1, 2 or 4
  int interstitialCount = 0;    ///< interstitials shown
  int rewardedCount = 0;        ///< rewarded ads completed
  int bannerCount = 0;          ///< kept; never changed
  std::string firstOpenTime;    ///< UTC time of the first start

  /// A new install's record.
  static SystemServiceRecord New(float urpDpi, std::string firstOpenTime);
  /// Repairs a loaded record: msaa 0 becomes 1, a dpi of 0 the given one.
  void Verify(float defaultUrpDpi);

  nlohmann::ordered_json ToJson() const;
  /// The record in `text`, or nothing when it is not a JSON object (`error`
  /// says why). Fields of the wrong type or out of range take their new-record
  /// values; unknown keys are ignored.
  static std::optional<SystemServiceRecord> Parse(const std::string& text, float defaultUrpDpi, std::string& error);
};

}  // namespace corvel::hypercasual
