/*
 * Starts three services from one set of keys, each skipped on its own when its key is empty, then
 * creates the banner and passes on ad revenue. Start must run first, as it makes the keys;
 * ManualUpdate then waits each frame until the banner is enabled and the network is initialized.
 */
#include "services/ScalabilityAdWrapper.h"

#include "platform/log.h"

namespace corvel {

ScalabilityAdWrapper::ScalabilityAdWrapper(host::AdNetwork& network, host::AttributionService* attribution,
                                           host::InstallTracker* installTracker)
    : _network(network), _attribution(attribution), _installTracker(installTracker) {}

ScalabilityAdWrapper::~ScalabilityAdWrapper() {
  // The network was given a pointer to this object, so it must be withdrawn before the object
  // goes; the network itself must still exist here.
  if (_listening) _network.RemoveListener(this);
}

void ScalabilityAdWrapper::OnHiddenCommand() {
  if (_adSdkInitComplete) _network.ShowMediationDebugger();
}

void ScalabilityAdWrapper::Start() {
  _adKeys = AdKeys::Instantiate();
  const std::string sdkKey = _adKeys->AdSdkKey();
  if (sdkKey.empty()) {
    // With no key there is no initialization to wait for, so it counts as complete and no listener
    // is added.
    _adSdkInitComplete = true;
    host::Log::Error("No AdSDK Key. Iniialization Skipped.");
  } else {
    _adSdkInitComplete = false;
    // The flag is cleared and the listener added before Initialize, so a completion reported
    // during that call is neither missed nor overwritten.
    _network.AddListener(this);
    _listening = true;
    _network.SetSdkKey(sdkKey);
    _network.Initialize();
  }
  // Without a banner unit the banner counts as done, which keeps ManualUpdate from creating one
  // with an empty id.
  if (_adKeys->BannerAdUnitId().empty()) _bannerInitComplete = true;

  // Started with an empty token the attribution service would run under no
  // account at all: it stays off, said once.
  const std::string token = _adKeys->AttributionAppToken();
  if (token.empty()) {
    host::Log::Info("[ScalabilityAdWrapper.Start] no attribution app token: attribution not started");
  } else if (_attribution) {
    _attribution->Start(token, true);
  }

  const std::string trackerKey = _adKeys->InstallTrackerApiKey();
  if (trackerKey.empty() || !_installTracker) {
    host::Log::Info("[ScalabilityAdWrapper.Start] no install-tracker key: install tracking not started");
  } else {
    _installTracker->Connect(trackerKey);
    _installTracker->RegisterAppForAdNetworkAttribution();
  }
}

void ScalabilityAdWrapper::ManualUpdate() {
  if (!bannerEnabled || _bannerInitComplete || !_network.IsInitialized() || !_adKeys) return;
  // Marked done before the calls, so the banner is created only once. Switching bannerEnabled off
  // later does not hide it here, because ManualUpdate no longer gets past its first check.
  _bannerInitComplete = true;
  const std::string unit = _adKeys->BannerAdUnitId();
  _network.CreateBanner(unit, host::BannerPosition::BottomCenter);
  _network.SetBannerBackgroundColor(unit, {1.f, 1.f, 1.f, 0.8f});
  _network.ShowBanner(unit);
}

void ScalabilityAdWrapper::OnAdRevenuePaid(host::AdFormat, const host::AdInfo& info) {
  if (!_attribution) return;
  host::AdRevenueRecord record;
  record.source = _attribution->AdNetworkSource();
  record.amount = info.revenue;
  record.currency = "USD";
  record.network = info.networkName;
  record.adUnit = info.adUnitId;
  record.placement = info.placement;
  _attribution->TrackAdRevenue(record);
}

}  // namespace corvel
