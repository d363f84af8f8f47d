#pragma once
// The services with the game's own advertising: every ad call of the game
// goes to the ad service over the local ad network (with the ad wrapper, the
// keys and local attribution); everything else goes to the services it
// wraps. Game events: "ad_shown" (kind, placement), "ad_closed" (kind,
// placement, reward), "ad_failed" (kind, placement), "ad_revenue"
// (placement, revenue), "ad_skipped" (placement: the emergency button).
#include <memory>
#include <string>

#include "engine/core/random.h"
#include "platform/ads/attribution.h"
#include "platform/ads/local_ad_network.h"
#include "services/AdAnalytics.h"
#include "services/AdService.h"
#include "services/BootServices.h"
#include "services/ScalabilityAdWrapper.h"
#include "util/ManualCoroutine.h"

namespace drawfight {

class AdBootServices final : public BootServices, public AdViewer, public host::AdNetworkListener {
 public:
  /// `inner` serves everything but the ads. The network's dice start from `seed`.
  AdBootServices(std::shared_ptr<BootServices> inner, host::LocalAdNetworkSettings settings, std::uint64_t seed);
  ~AdBootServices() override;

  /// Once per frame (real time): the wrapper, the network, the service's
  /// start and the service.
  void ManualUpdate();

  void ManualStart(Data& data, const TestGroupCallback& onTestGroupAssign) override;
  bool InterstitialReady() const override { return _service.InterstitialReady(); }
  bool RewardedReady() const override { return _service.RewardedReady(); }
  void LoadRewarded() override { _service.LoadRewarded(); }
  bool BannerEnabled() const override { return _wrapper.bannerEnabled; }
  void SetBannerEnabled(bool enabled) override { _wrapper.bannerEnabled = enabled; }
  host::Routine CoShowInterstitial() override;
  void OnInterstitialAdEnd() override { _inner->OnInterstitialAdEnd(); }
  host::Routine CoShowRewarded(std::string_view placement = {}) override;
  void OnRewardedAdEnd() override { _inner->OnRewardedAdEnd(); }
  bool LastAdShown() const override { return _service.LastAdShown(); }
  bool LastRewardedReceived() const override { return _service.LastRewardedReceived(); }
  bool AdPlaying() const override { return _service.Playing(); }
  void HideBanner() override { _service.HideBanner(); }
  AdViewer* Viewer() override { return this; }

  bool NetworkReachable() const override { return _inner->NetworkReachable(); }
  void OnLevelStart(Data& data, bool analytics) override { _inner->OnLevelStart(data, analytics); }
  void OnLevelEnd(Data& data, bool analytics) override { _inner->OnLevelEnd(data, analytics); }
  void OnLevelFail(Data& data, bool analytics) override { _inner->OnLevelFail(data, analytics); }
  void PlaySe(std::string_view name) override { _inner->PlaySe(name); }
  void VibrateWeak() override { _inner->VibrateWeak(); }

  // AdViewer.
  const host::LocalAdScreen& Screen() const override { return _network.Screen(); }
  void PressClose() override { _network.Close(); }
  bool EmergencyButtonShown() const override;
  void PressEmergencyButton() override;
  const host::LocalAdNetworkSettings& Habits() const override { return _network.Settings(); }

  host::LocalAdNetwork& Network() { return _network; }
  corvel::hypercasual::AdService& Service() { return _service; }
  corvel::ScalabilityAdWrapper& Wrapper() { return _wrapper; }
  host::LocalAttribution& Attribution() { return _attribution; }
  corvel::AdEventLog& Analytics() { return _analytics; }

  // Network events, for the trace.
  void OnAdLoaded(host::AdFormat format, const host::AdInfo& info) override;
  void OnAdDisplayed(host::AdFormat format, const host::AdInfo& info) override;
  void OnAdDisplayFailed(host::AdFormat format, const host::AdInfo& info, const host::AdError& error) override;
  void OnAdHidden(host::AdFormat format, const host::AdInfo& info) override;

 private:
  void Emit(std::string_view type, nlohmann::ordered_json fields) const;

  std::shared_ptr<BootServices> _inner;
  host::Random _random;
  host::LocalAdNetwork _network;
  host::LocalAttribution _attribution;
  corvel::AdEventLog _analytics;
  corvel::ScalabilityAdWrapper _wrapper;
  corvel::hypercasual::AdService _service;
  std::unique_ptr<util::ManualCoroutine> _start;
  // The record the trace goes through; set by ManualStart (a new boot sets
  // it again) and used only inside ManualUpdate, while the boot scene lives.
  Data* _data = nullptr;
  std::string _placement;
  bool _wrapperStarted = false;
};

}  // namespace drawfight
