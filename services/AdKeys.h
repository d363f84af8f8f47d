#pragma once
// The keys of the game's advertising accounts: the ad network's SDK key, the
// three advertisement unit ids, the attribution app token and the install
// tracker's API key. A key class registered by the game supplies them;
// AdKeys::Instantiate finds it. An empty key switches its service off.
#include <functional>
#include <memory>
#include <string>

namespace corvel {

class AdKeys {
 public:
  virtual ~AdKeys() = default;
  virtual std::string AdSdkKey() const { return {}; }
  virtual std::string InterstitialAdUnitId() const { return {}; }
  virtual std::string RewardedAdUnitId() const { return {}; }
  virtual std::string BannerAdUnitId() const { return {}; }
  virtual std::string InstallTrackerApiKey() const { return {}; }
  virtual std::string AttributionAppToken() const { return {}; }

  /// The game's key class. Without one registered: an error line and a
  /// plain AdKeys, whose keys are all empty (every service that needs a key
  /// stays off).
  static std::unique_ptr<AdKeys> Instantiate();
  /// Registers the key class Instantiate makes (replaces an earlier one; an
  /// empty function removes it).
  static void Register(std::function<std::unique_ptr<AdKeys>()> make);
};

/// Keys given to the constructor; no attribution app token.
class AdKeysManual final : public AdKeys {
 public:
  AdKeysManual(std::string adSdkKey, std::string interstitialAdUnitId, std::string rewardedAdUnitId,
               std::string bannerAdUnitId, std::string installTrackerApiKey)
      : _adSdkKey(std::move(adSdkKey)), _interstitialAdUnitId(std::move(interstitialAdUnitId)),
        _rewardedAdUnitId(std::move(rewardedAdUnitId)), _bannerAdUnitId(std::move(bannerAdUnitId)),
        _installTrackerApiKey(std::move(installTrackerApiKey)) {}
  std::string AdSdkKey() const override { return _adSdkKey; }
  std::string InterstitialAdUnitId() const override { return _interstitialAdUnitId; }
  std::string RewardedAdUnitId() const override { return _rewardedAdUnitId; }
  std::string BannerAdUnitId() const override { return _bannerAdUnitId; }
  std::string InstallTrackerApiKey() const override { return _installTrackerApiKey; }

 private:
  std::string _adSdkKey, _interstitialAdUnitId, _rewardedAdUnitId, _bannerAdUnitId, _installTrackerApiKey;
};

}  // namespace corvel
