#pragma once
// This game's key class: every key is a stored setting of settings.json
// (names in the table below), read when the keys are made, with the built-in
// default of this build when the setting is absent. Nothing here writes a
// key into the settings or a log.
//
//   setting                        default
//   "AdKeys.AdSdkKey"              kAdSdkKey (86 letters, digits, '-', '_')
//   "AdKeys.InterstitialAdUnitId"  kInterstitialAdUnitId (16 hex digits)
//   "AdKeys.RewardedAdUnitId"      kRewardedAdUnitId
//   "AdKeys.BannerAdUnitId"        kBannerAdUnitId
//   "AdKeys.InstallTrackerApiKey"  "" (install tracking off)
//   "AdKeys.AttributionAppToken"   kAttributionAppToken (12 letters and digits)
#include <string_view>

#include "services/AdKeys.h"

namespace corvel {

class AdKeysDrawfight final : public AdKeys {
 public:
  static constexpr std::string_view kAdSdkKeySetting = "AdKeys.AdSdkKey";
  static constexpr std::string_view kInterstitialAdUnitIdSetting = "AdKeys.InterstitialAdUnitId";
  static constexpr std::string_view kRewardedAdUnitIdSetting = "AdKeys.RewardedAdUnitId";
  static constexpr std::string_view kBannerAdUnitIdSetting = "AdKeys.BannerAdUnitId";
  static constexpr std::string_view kInstallTrackerApiKeySetting = "AdKeys.InstallTrackerApiKey";
  static constexpr std::string_view kAttributionAppTokenSetting = "AdKeys.AttributionAppToken";

  /// The build's keys, for the game's own local ad network.
  static constexpr std::string_view kAdSdkKey =
      "dfLocalNet-7Qm2xR9vKp4TzW8sB1nY6cH3jE5gA0uLfD_oVwXiMkZbNtPyS2qR8eJ4hG7aC1dF6kL9mQ3wE5r";
  static constexpr std::string_view kInterstitialAdUnitId = "3f9a1c7e52b04d68";
  static constexpr std::string_view kRewardedAdUnitId = "8b2e6d0f4a17c935";
  static constexpr std::string_view kBannerAdUnitId = "c41f7a9e0d36b258";
  static constexpr std::string_view kInstallTrackerApiKey = "";
  static constexpr std::string_view kAttributionAppToken = "k7m2q9x4w1ze";

  std::string AdSdkKey() const override;
  std::string InterstitialAdUnitId() const override;
  std::string RewardedAdUnitId() const override;
  std::string BannerAdUnitId() const override;
  std::string InstallTrackerApiKey() const override;
  std::string AttributionAppToken() const override;
};

}  // namespace corvel
