#pragma once
// "ScalabilityAdWrapper": starts the ad network, the attribution service and
// the install tracker, creates and shows the banner once the game switches
// `bannerEnabled` on (and the network is up), and forwards every
// advertisement revenue (including zero) to the attribution service.
#include <memory>

#include "platform/ads/ad_network.h"
#include "platform/ads/attribution.h"
#include "services/AdKeys.h"

namespace corvel {

class ScalabilityAdWrapper final : public host::AdNetworkListener {
 public:
  /// Set by the game: the banner may be shown.
  bool bannerEnabled = false;

  /// `attribution` and `installTracker` may be null (those services are off).
  ScalabilityAdWrapper(host::AdNetwork& network, host::AttributionService* attribution,
                       host::InstallTracker* installTracker);
  ~ScalabilityAdWrapper() override;
  ScalabilityAdWrapper(const ScalabilityAdWrapper&) = delete;
  ScalabilityAdWrapper& operator=(const ScalabilityAdWrapper&) = delete;

  /// When the scene starts: keys, network, attribution, install tracker.
  void Start();
  /// Every frame: the banner, once enabled and the network is up.
  void ManualUpdate();
  /// The debug tools' hidden command: the network's mediation debugger.
  void OnHiddenCommand();

  bool AdSdkInitComplete() const { return _adSdkInitComplete; }
  bool BannerInitComplete() const { return _bannerInitComplete; }
  const AdKeys* Keys() const { return _adKeys.get(); }

  void OnInitialized(const host::AdNetworkConfiguration&) override { _adSdkInitComplete = true; }
  void OnAdRevenuePaid(host::AdFormat format, const host::AdInfo& info) override;

 private:
  host::AdNetwork& _network;
  host::AttributionService* _attribution;
  host::InstallTracker* _installTracker;
  std::unique_ptr<AdKeys> _adKeys;
  bool _adSdkInitComplete = false;
  bool _bannerInitComplete = false;
  bool _listening = false;
};

}  // namespace corvel
