/*
 * Loads and shows interstitial and rewarded ads over an ad network, with one timer per format that
 * doubles as its load state. CoStart waits for the network, FinishStart reads the keys and
 * subscribes to callbacks, and ManualUpdate, run once per frame, counts down to loads and polls
 * for their results. The show routines wait on a shared playing flag, which the network callbacks
 * or the emergency button clear. Until the keys exist, ManualUpdate loads nothing and the show
 * routines show nothing. Ad counts can also be reported as a conversion value during the first day
 * after the first open.
 */
#include "services/AdService.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/core/context.h"
#include "platform/format.h"
#include "platform/log.h"

namespace corvel::hypercasual {

namespace {

constexpr double kSecondsPerDay = 24 * 60 * 60;
constexpr int kMaxConversionValue = 63;

// Without a context the delta is 0, so the countdowns and waits stand still.
float UnscaledDelta() {
  host::HostContext* context = host::HostContext::TryCurrent();
  return context ? context->time.unscaledDeltaTime : 0.f;
}

// These three tests decode a load timer. Between 0 and kLimit it holds the seconds until a load is
// requested, so 4 means queued; from 0 down to -kLimit a load is running. Outside that range
// nothing is pending: kMax is written for a loaded ad, -kMax for an empty rewarded slot.
bool Queued(float timer) { return 0 < timer && timer < AdService::kLimit; }
bool QueuedOrLoading(float timer) { return -AdService::kLimit < timer && timer < AdService::kLimit; }
bool Loading(float timer) { return -AdService::kLimit < timer && timer <= 0; }

// Days since 1970-01-01 of a proleptic Gregorian date.
long long DaysFromCivil(int y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day at the end of the year; January and
  // February therefore belong to the year before.
  y -= m <= 2;
  // Subtracting 399 makes the division round down for negative years too.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days, and 719468 moves day 0 to the epoch. The epoch day itself
  // gives era 4, year 369 of the era and day 306 of the year: 4 * 146097 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

}  // namespace

AdService::AdService(AdServiceDevice device) : _device(std::move(device)) {}

AdService::~AdService() {
  if (_device.network) _device.network->RemoveListener(this);
}

host::Routine AdService::CoStart(corvel::AdAnalytics* analytics) {
  _started = true;
  // Rewarded ads stay unloaded until LoadRewarded asks for one, unlike the interstitial, which
  // FinishStart queues by itself.
  _rewardedLoadTimer = -kMax;
  _analytics = analytics;
  if (host::Button* button = emergencyNextButton.Get()) {
    // The listener holds a Ref instead of a bare pointer, so a click after the service is gone
    // does nothing.
    host::Ref<AdService> self(this);
    button->AddListener([self] {
      if (AdService* service = self.Get()) service->OnEmergencyNextButtonClick();
    });
  }
  SetEmergencyButtonShown(false);
  _loadStateCheckTimer = checkLoadStateInterval;

  // The network may take a while to start; past the limit the start goes on
  // (the rest of the services' start must not hang on it) and the service
  // finishes its own start when the network does come up.
  float waited = 0;
  // The limit is checked before each yield, and a network that is already up passes straight
  // through without costing a frame.
  while (!_device.network || !_device.network->IsInitialized()) {
    if (waited >= sdkWaitTimeout) {
      host::Log::Warning(host::Format("[AdService.CoStart] the ad network did not start within {0} s; going on without it",
                                      sdkWaitTimeout));
      co_return;
    }
    co_yield nullptr;
    waited += UnscaledDelta();
  }
  FinishStart();
}

// The network must exist and be initialized; both callers check this. The flag is set first, so
// the start is completed once, whether by CoStart or later by ManualUpdate.
void AdService::FinishStart() {
  if (_finished) return;
  _finished = true;
  host::AdNetwork& network = *_device.network;
  if (host::AdvertiserTracking* tracking = _device.advertiserTracking) {
    // A failure here is logged and swallowed, so that the keys are still read and ads can still
    // load.
    try {
      tracking->SetEnabled(false);
    } catch (const std::exception& e) {
      host::Log::Error(std::string("[AdService.CoStart] advertiser tracking: ") + e.what());
    }
  }
  _adKeys = corvel::AdKeys::Instantiate();
  // A format without a unit id stays unbound, and its network callbacks are then ignored. With no
  // ids at all the service does not subscribe.
  _bannerBound = !_adKeys->BannerAdUnitId().empty();
  _interstitialBound = !_adKeys->InterstitialAdUnitId().empty();
  _rewardedBound = !_adKeys->RewardedAdUnitId().empty();
  if (_bannerBound || _interstitialBound || _rewardedBound) network.AddListener(this);
  if (_interstitialBound) _interstitialLoadTimer = kQueue;

  const host::AdNetworkConfiguration config = network.Configuration();
  std::string code = config.countryCode;
  // Upper-casing first makes the match independent of case, and searching for substrings accepts
  // two-letter, three-letter and full-name forms.
  std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  _isInChina = code.find("CN") != std::string::npos || code.find("CHN") != std::string::npos ||
               code.find("CHINA") != std::string::npos;
  host::Log::Info("CountryCode: " + code + " isInChina=" + (_isInChina ? "True" : "False"));

  // Consent already given settles the question, whatever dialog state the configuration reports.
  if (network.HasUserConsent()) {
    _needGdprDialog = false;
    return;
  }
  _needGdprDialog = config.consentDialogState == host::ConsentDialogState::Applies;
  host::Log::Info("ConsentDialogState: " + std::string(host::ConsentDialogStateName(config.consentDialogState)));
}

bool AdService::Bound(host::AdFormat format) const {
  switch (format) {
    case host::AdFormat::Interstitial: return _interstitialBound;
    case host::AdFormat::Rewarded: return _rewardedBound;
    case host::AdFormat::Banner: return _bannerBound;
  }
  return false;
}

void AdService::ManualUpdate() {
  // A start that gave up waiting finishes once the network is up.
  if (_started && !_finished && _device.network && _device.network->IsInitialized()) FinishStart();
  // The keys are made in FinishStart, so past this line the network is known to exist.
  if (!_adKeys) return;
  const float dt = UnscaledDelta();

  // One countdown per frame, the rewarded one first: while it is queued or
  // loading the interstitial's stands still.
  if (QueuedOrLoading(_rewardedLoadTimer)) {
    if (_rewardedLoadTimer > 0) {
      _rewardedLoadTimer -= dt;
      if (_rewardedLoadTimer <= 0) LoadRewardedInternal();
    }
  } else if (Queued(_interstitialLoadTimer)) {
    _interstitialLoadTimer -= dt;
    if (_interstitialLoadTimer <= 0) LoadInterstitialInternal();
  }

  _loadStateCheckTimer -= dt;
  // This poll takes a slot from loading to loaded: a ready ad clears its failure count and parks
  // the timer at kMax. It runs at intervals, so the change can lag behind the network by up to one
  // interval.
  if (_loadStateCheckTimer <= 0) {
    host::AdNetwork& network = *_device.network;
    const std::string rewarded = _adKeys->RewardedAdUnitId();
    if (Loading(_rewardedLoadTimer) && !rewarded.empty() && network.IsAdReady(host::AdFormat::Rewarded, rewarded)) {
      _rewardedLoadFailCount = 0;
      _rewardedLoadTimer = kMax;
    }
    const std::string interstitial = _adKeys->InterstitialAdUnitId();
    if (Loading(_interstitialLoadTimer) && !interstitial.empty() &&
        network.IsAdReady(host::AdFormat::Interstitial, interstitial)) {
      _interstitialLoadFailCount = 0;
      _interstitialLoadTimer = kMax;
    }
    _loadStateCheckTimer = checkLoadStateInterval;
  }

  // The request stays pending until the keys exist and name a banner unit.
  if (_bannerDisableRequested && !_adKeys->BannerAdUnitId().empty()) {
    _device.network->HideBanner(_adKeys->BannerAdUnitId());
    _bannerDisableRequested = false;
  }
}

void AdService::LoadInterstitialInternal() {
  if (NetworkReachable()) {
    _device.network->LoadAd(host::AdFormat::Interstitial, _adKeys->InterstitialAdUnitId());
    // Zero lies in the loading range, so the countdown stops and the ready poll takes over.
    _interstitialLoadTimer = 0;
    host::Log::Info("LoadInterstitial");
  } else {
    // Being offline does not lengthen the wait: the count goes to 0, ApplyLoadFailure raises it to
    // 1, and each retry comes 2 seconds later. It also forgets earlier network failures.
    _interstitialLoadFailCount = 0;
    ApplyLoadFailure(_interstitialLoadFailCount, _interstitialLoadTimer, "Interstitial");
  }
}

void AdService::LoadRewardedInternal() {
  host::Log::Info("LoadRewardedInternal");
  if (NetworkReachable()) {
    _device.network->LoadAd(host::AdFormat::Rewarded, _adKeys->RewardedAdUnitId());
    _rewardedLoadTimer = 0;
    host::Log::Info("LoadRewarded");
  } else {
    // As for the interstitial, an offline attempt resets the backoff to 2 seconds.
    _rewardedLoadFailCount = 0;
    ApplyLoadFailure(_rewardedLoadFailCount, _rewardedLoadTimer, "Rewarded");
  }
}

void AdService::ApplyLoadFailure(int& count, float& timer, std::string_view label) {
  count += 1;
  // The wait doubles with each failure in a row: 2, 4, 8 seconds for counts 1, 2, 3. The exponent
  // is capped at kMaxBackoffPower, while the count itself keeps growing.
  timer = std::pow(2.f, static_cast<float>(std::min(count, kMaxBackoffPower)));
  host::Log::Info(host::Format("{0} Load Failed: {1} t={2}", label, count, timer));
}

void AdService::LoadRewarded() {
  const bool loading = Loading(_rewardedLoadTimer);
  const bool ready = RewardedReady();
  host::Log::Info(host::Format("LoadRewarded: {0} {1} T={2}", loading, ready, _rewardedLoadTimer));
  if (ready || loading) return;
  // This just queues the load; ManualUpdate sends the request when the timer runs out. A retry
  // already waiting has its remaining time replaced by kQueue.
  _rewardedLoadTimer = kQueue;
}

host::Routine AdService::CoShowInterstitial() {
  // A second call during an ad ends at once and leaves the running ad's result flags untouched.
  if (_playing) co_return;
  _playing = false;
  _lastAdShown = false;
  if (_adKeys && !_adKeys->InterstitialAdUnitId().empty() && InterstitialReady()) {
    // Set before ShowAd, so that a callback arriving during that call can clear it. Set
    // afterwards, it would undo the callback and leave the wait running.
    _playing = true;
    _device.network->ShowAd(host::AdFormat::Interstitial, _adKeys->InterstitialAdUnitId(), "");
    host::Routine wait = CoWaitAd();
    // The show routine resumes after the nested wait has finished.
    co_yield std::move(wait);
  }
  SetEmergencyButtonShown(false);
}

host::Routine AdService::CoShowRewarded() {
  if (_playing) co_return;
  _playing = false;
  _lastAdShown = false;
  // The reward flag is cleared even when no ad is ready, so a caller cannot read the previous ad's
  // reward as a new one.
  _lastRewardedReceived = false;
  if (_adKeys && !_adKeys->RewardedAdUnitId().empty() && RewardedReady()) {
    _playing = true;
    _device.network->ShowAd(host::AdFormat::Rewarded, _adKeys->RewardedAdUnitId(), "");
    host::Routine wait = CoWaitAd();
    co_yield std::move(wait);
  }
  SetEmergencyButtonShown(false);
}

host::Routine AdService::CoWaitAd() {
  float elapsed = 0;
  // The wait ends when an ad is hidden, fails to display or is skipped with the emergency button,
  // as each of these clears the flag.
  while (_playing) {
    elapsed += UnscaledDelta();
    // Once the limit has passed this runs every frame, and SetEmergencyButtonShown ignores calls
    // that change nothing. Real time is counted, so a paused game still gets the button.
    if (elapsed >= emergencyNextButtonWaitTime) SetEmergencyButtonShown(true);
    co_yield nullptr;
  }
}

void AdService::SetEmergencyButtonShown(bool shown) {
  if (host::Button* button = emergencyNextButton.Get()) {
    if (button->Object().ActiveSelf() != shown) button->Object().SetActive(shown);
  }
}

void AdService::OnEmergencyNextButtonClick() {
  // Skipping counts as an ad shown but grants no reward. The load timers are left to the network
  // callbacks.
  _playing = false;
  _lastAdShown = true;
  SetEmergencyButtonShown(false);
}

// A failed banner load is ignored here; the two full-screen formats each back off with their own
// count and timer.
void AdService::OnAdLoadFailed(host::AdFormat format, std::string_view, const host::AdError&) {
  if (!Bound(format)) return;
  if (format == host::AdFormat::Interstitial) {
    ApplyLoadFailure(_interstitialLoadFailCount, _interstitialLoadTimer, "Interstitial");
  } else if (format == host::AdFormat::Rewarded) {
    ApplyLoadFailure(_rewardedLoadFailCount, _rewardedLoadTimer, "Rewarded");
  }
}

void AdService::OnAdDisplayFailed(host::AdFormat format, const host::AdInfo&, const host::AdError&) {
  if (!Bound(format)) return;
  if (format == host::AdFormat::Interstitial) {
    if (_analytics) _analytics->ErrorEvent("AddService.InterstitialDisplayFailed");
    // Ends the wait while the last-shown flag stays false, so the caller can tell a failed display
    // from a closed ad.
    _playing = false;
    _interstitialLoadTimer = kQueue;
  } else if (format == host::AdFormat::Rewarded) {
    if (_analytics) _analytics->ErrorEvent("AddService.RewardedDisplayFailed");
    _playing = false;
    // Marks the slot as empty. A new ad is queued at once if no reward was received; otherwise the
    // slot stays empty until the next LoadRewarded.
    _rewardedLoadTimer = -kMax;
    if (!_lastRewardedReceived) LoadRewarded();
  }
}

void AdService::OnAdHidden(host::AdFormat format, const host::AdInfo&) {
  if (!Bound(format)) return;
  if (format == host::AdFormat::Interstitial) {
    _playing = false;
    _lastAdShown = true;
    // The interstitial has been used up, so the next one is queued right away.
    _interstitialLoadTimer = kQueue;
  } else if (format == host::AdFormat::Rewarded) {
    _playing = false;
    _rewardedLoadTimer = -kMax;
    // A rewarded ad closed early is reloaded so that the player can try again. After a reward, the
    // next load waits for a request.
    if (!_lastRewardedReceived) LoadRewarded();
    _lastAdShown = true;
  }
}

void AdService::OnRewardReceived(const host::AdInfo&) {
  // The reward is recorded separately from closing, so it holds for the current ad until the next
  // rewarded show clears it.
  if (_rewardedBound) _lastRewardedReceived = true;
}

void AdService::OnAdRevenuePaid(host::AdFormat format, const host::AdInfo& info) {
  // Written as a negated comparison so that a NaN revenue is rejected along with zero and negative
  // amounts.
  if (!Bound(format) || !(info.revenue > 0) || !_analytics) return;
  _analytics->CustomEvent("cv_revenue", {{"placement", std::string(host::AdFormatName(format))}, {"revenue", info.revenue}});
}

void AdService::ShowMediationDebugger() {
  if (_device.network) _device.network->ShowMediationDebugger();
}

int AdService::ConversionValue(int interstitialCount, int rewardedCount) {
  // A rewarded ad weighs 1.4 interstitials. With 5 interstitials and 10 rewarded ads the value is
  // 19; with 10 and 40 it would be 66 and is cut to 63.
  const double value = std::round(rewardedCount * 1.4 + interstitialCount);
  return static_cast<int>(std::min<double>(value, kMaxConversionValue));
}

bool AdService::ParseUtc(std::string_view text, double& secondsSinceEpoch) {
  // The copy gives sscanf the terminating null that a string view lacks, and bounds the text it
  // scans.
  const std::string copy(text.substr(0, 40));
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  char sep = 0, tail = 0;
  const int n = std::sscanf(copy.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%c", &y, &mo, &d, &sep, &h, &mi, &s, &tail);
  // Seven fields mean a time without suffix, eight mean one more character, which must be Z.
  // Fractions of a second and numeric offsets are therefore refused, since the result is taken as
  // UTC.
  if (n < 7 || (sep != 'T' && sep != ' ') || (n == 8 && tail != 'Z')) return false;
  // Second 60 is accepted to allow for a leap second. On any refusal the output is left unchanged.
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60 || h < 0 || mi < 0 || s < 0) return false;
  secondsSinceEpoch = static_cast<double>(DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d))) *
                          kSecondsPerDay + h * 3600.0 + mi * 60.0 + s;
  return true;
}

void AdService::TryUpdateConversionValue(int interstitialCount, int rewardedCount, std::string_view firstOpenTimeStr) {
  // Without an install tracker key or a tracker device nothing is computed or sent.
  if (!_adKeys || _adKeys->InstallTrackerApiKey().empty() || !_device.installTracker) return;
  double firstOpen = 0;
  if (!ParseUtc(firstOpenTimeStr, firstOpen)) return;
  host::HostContext* context = host::HostContext::TryCurrent();
  if (!context) return;
  const double now =
      std::chrono::duration<double>(context->Wall().Now().time_since_epoch()).count();
  // At 86399 seconds after the first open the value is still sent; at 86400 it no longer is. A
  // first open later than the current clock gives a negative difference and passes.
  if (!(now - firstOpen < kSecondsPerDay)) return;
  const int value = ConversionValue(interstitialCount, rewardedCount);
  _device.installTracker->UpdateConversionValue(value);
  host::Log::Info(host::Format("Update ConversionValue: {0}", value));
}

}  // namespace corvel::hypercasual
