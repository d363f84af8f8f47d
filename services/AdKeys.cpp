/*
 * Creates the game's ad keys through a registered maker function and reads each key from the
 * stored settings, with the built-in value as fallback. Register must run before Instantiate for
 * the game's own class to be used.
 */
#include "services/AdKeys.h"

#include "engine/core/context.h"
#include "engine/core/storage.h"
#include "platform/log.h"
#include "services/AdKeysDrawfight.h"

namespace corvel {

namespace {

// The function-local static is built on first use, so registering during static initialization of
// another source file works too.
std::function<std::unique_ptr<AdKeys>()>& KeyClass() {
  static std::function<std::unique_ptr<AdKeys>()> make;
  return make;
}

// Looked up again on every call, so a getter returns the setting as it stands then. With no
// current storage the fallback is returned.
std::string Setting(std::string_view name, std::string_view fallback) {
  host::Storage* storage = host::CurrentStorage();
  return storage ? storage->GetString(name, fallback) : std::string(fallback);
}

}  // namespace

std::unique_ptr<AdKeys> AdKeys::Instantiate() {
  if (const auto& make = KeyClass()) {
    // A maker that returns null is treated like a missing one and falls through to the error.
    if (std::unique_ptr<AdKeys> keys = make()) return keys;
  }
  host::Log::Error("AdKeys の派生クラスが見当たりません。");
  return std::make_unique<AdKeys>();
}

void AdKeys::Register(std::function<std::unique_ptr<AdKeys>()> make) { KeyClass() = std::move(make); }

std::string AdKeysDrawfight::AdSdkKey() const { return Setting(kAdSdkKeySetting, kAdSdkKey); }
std::string AdKeysDrawfight::InterstitialAdUnitId() const {
  return Setting(kInterstitialAdUnitIdSetting, kInterstitialAdUnitId);
}
std::string AdKeysDrawfight::RewardedAdUnitId() const { return Setting(kRewardedAdUnitIdSetting, kRewardedAdUnitId); }
std::string AdKeysDrawfight::BannerAdUnitId() const { return Setting(kBannerAdUnitIdSetting, kBannerAdUnitId); }
std::string AdKeysDrawfight::InstallTrackerApiKey() const {
  return Setting(kInstallTrackerApiKeySetting, kInstallTrackerApiKey);
}
std::string AdKeysDrawfight::AttributionAppToken() const {
  return Setting(kAttributionAppTokenSetting, kAttributionAppToken);
}

}  // namespace corvel
