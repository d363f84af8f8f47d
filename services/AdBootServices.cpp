/*
 * Routes the game's ad calls to the ad service and turns ad network callbacks into trace events on
 * the game record. ManualStart supplies that record and starts the wrapper and the service, then
 * ManualUpdate drives them together with the network. The placement name stored by the last show
 * call labels the display, failure, close and skip events that follow.
 */
#include "services/AdBootServices.h"

#include "engine/core/context.h"
#include "records/Data.h"

namespace drawfight {

namespace {
constexpr std::string_view kInterstitialPlacement = "interstitial";
constexpr std::string_view kRewardedPlacement = "rewarded";
constexpr std::string_view kBannerPlacement = "banner";
}  // namespace

// Member order matters here: the service is declared after the network, so it is destroyed first
// and can still remove itself as a listener. The start routine is declared after the service and
// goes before it.
AdBootServices::AdBootServices(std::shared_ptr<BootServices> inner, host::LocalAdNetworkSettings settings,
                               std::uint64_t seed)
    : _inner(std::move(inner)),
      _random(seed),
      // Value() includes 1; the network wants [0, 1).
      _network(std::move(settings), [this] { return std::min(0.99999994, static_cast<double>(_random.Value())); }),
      _wrapper(_network, &_attribution, &_attribution),
      _service({&_network, &_attribution, &_attribution, [this] { return _inner->NetworkReachable(); }}) {
  _network.AddListener(this);
  _analytics.listener = [this](const corvel::AdEventLog::Event& event) {
    // Revenue is the one analytics event passed on to the trace; its parameter names become the
    // field names unchanged.
    if (event.error || event.name != "cv_revenue") return;
    nlohmann::ordered_json fields;
    for (const corvel::AdAnalyticsParameter& p : event.parameters) {
      if (const std::string* text = std::get_if<std::string>(&p.value)) fields[p.name] = *text;
      if (const double* number = std::get_if<double>(&p.value)) fields[p.name] = *number;
    }
    Emit("ad_revenue", std::move(fields));
  };
}

AdBootServices::~AdBootServices() { _network.RemoveListener(this); }

void AdBootServices::ManualStart(Data& data, const TestGroupCallback& onTestGroupAssign) {
  // Set before the inner start, so that an ad event raised from here on has a record to go to.
  _data = &data;
  _inner->ManualStart(data, onTestGroupAssign);
  // The wrapper starts with the scene, once; the service's start routine
  // runs with the services' start.
  if (!_wrapperStarted) {
    _wrapperStarted = true;
    _wrapper.Start();
  }
  // Created once, and its first step runs immediately. A later ManualStart replaces the record but
  // leaves a running or finished start alone.
  if (!_start) _start = std::make_unique<util::ManualCoroutine>(_service.CoStart(&_analytics), true);
}

void AdBootServices::ManualUpdate() {
  // Unscaled time keeps ads moving while the game's time scale is 0. Without a context the network
  // advances by 0 seconds.
  const host::HostContext* context = host::HostContext::TryCurrent();
  const double seconds = context ? context->time.unscaledDeltaTime : 0.0;
  _wrapper.ManualUpdate();
  // The network moves before the start routine and the service, so both see its state of this
  // frame.
  _network.Update(seconds);
  if (_start && !_start->Finished()) _start->MoveNext();
  _service.ManualUpdate();
}

host::Routine AdBootServices::CoShowInterstitial() {
  // This is a plain function, not a coroutine: the placement is stored at the call, even if the
  // returned routine is stepped later.
  _placement = kInterstitialPlacement;
  return _service.CoShowInterstitial();
}

host::Routine AdBootServices::CoShowRewarded(std::string_view placement) {
  // The name is copied into a string, so the caller's view need not outlive the call.
  _placement = placement.empty() ? kRewardedPlacement : placement;
  return _service.CoShowRewarded();
}

bool AdBootServices::EmergencyButtonShown() const {
  const host::Button* button = _service.emergencyNextButton.Get();
  return button && button->Object().ActiveInHierarchy();
}

void AdBootServices::PressEmergencyButton() {
  if (!EmergencyButtonShown()) return;
  // Reported before the click, which ends the service's wait and lets the game go on.
  Emit("ad_skipped", {{"placement", _placement}});
  _service.emergencyNextButton->Click();
}

void AdBootServices::Emit(std::string_view type, nlohmann::ordered_json fields) const {
  // Events raised before the first ManualStart are dropped, as there is no record yet.
  if (_data) _data->game.Emit(type, std::move(fields));
}

void AdBootServices::OnAdLoaded(host::AdFormat format, const host::AdInfo&) {
  // A banner counts as shown once it has loaded, under its own fixed placement, since the stored
  // one belongs to full-screen ads. Loads of other formats leave no trace.
  if (format == host::AdFormat::Banner) {
    Emit("ad_shown", {{"kind", host::AdFormatName(format)}, {"placement", kBannerPlacement}});
  }
}

void AdBootServices::OnAdDisplayed(host::AdFormat format, const host::AdInfo&) {
  Emit("ad_shown", {{"kind", host::AdFormatName(format)}, {"placement", _placement}});
}

void AdBootServices::OnAdDisplayFailed(host::AdFormat format, const host::AdInfo&, const host::AdError& error) {
  Emit("ad_failed", {{"kind", host::AdFormatName(format)}, {"placement", _placement}, {"code", error.code}});
}

void AdBootServices::OnAdHidden(host::AdFormat format, const host::AdInfo&) {
  Emit("ad_closed", {{"kind", host::AdFormatName(format)},
                     {"placement", _placement},
                     {"reward", format == host::AdFormat::Rewarded && _network.Screen().rewardEarned}});
}

}  // namespace drawfight
