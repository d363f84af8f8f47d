#pragma once
// "AdService": keeps one interstitial and one rewarded advertisement loaded
// through the ad network, shows them on request, survives load failures and
// lost networks with a doubling retry delay (2 s up to 64 s), reports
// revenue and display failures to analytics, decides whether a consent
// dialog is needed and whether the player is in China, and offers the
// emergency next button when an advertisement does not come back.
//
// Each type's load state is held in its timer:
//   idle     timer ≤ −1e10 (−kMax)
//   queued   0 < timer < 1e10: seconds until the next load request
//   loading  −1e10 < timer ≤ 0
//   ready    timer > 1e10 (+kMax)
// Readiness is learned only by the poll every checkLoadStateInterval
// seconds. All times are real (unscaled) frame seconds.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "platform/ads/ad_network.h"
#include "platform/ads/attribution.h"
#include "services/AdAnalytics.h"
#include "services/AdKeys.h"

namespace corvel::hypercasual {

/// What the ad service reaches on the device. Not owned; all must outlive it.
struct AdServiceDevice {
  host::AdNetwork* network = nullptr;
  host::InstallTracker* installTracker = nullptr;        ///< may be null: no conversion values
  host::AdvertiserTracking* advertiserTracking = nullptr;  ///< may be null: the step is skipped
  /// False when the device has no network at all; null: always reachable.
  std::function<bool()> networkReachable;
};

class AdService final : public host::AdNetworkListener, public host::Lifetime {
 public:
  static constexpr float kMax = 3.4028235e38f;  ///< the largest single float
  static constexpr float kLimit = 1e10f;        ///< separates idle and ready from countdowns
  static constexpr float kQueue = 0.001f;       ///< a queued request goes out on the next update
  static constexpr int kMaxBackoffPower = 6;    ///< retry delays 2, 4, … 64 s

  /// Seconds an advertisement may play before the emergency button shows.
  float emergencyNextButtonWaitTime = 5;
  /// Seconds between readiness polls.
  float checkLoadStateInterval = 1;
  /// Real seconds the start waits for the ad network; then it goes on
  /// without it (the service's start, analytics among it, is not held up)
  /// and the service starts by itself once the network comes up.
  float sdkWaitTimeout = 10;
  /// The game's emergency next button (hidden at start).
  host::Ref<host::Button> emergencyNextButton;

  explicit AdService(AdServiceDevice device);
  ~AdService() override;
  AdService(const AdService&) = delete;
  AdService& operator=(const AdService&) = delete;

  /// The start routine, run once. `analytics` may be null (no reports).
  host::Routine CoStart(corvel::AdAnalytics* analytics);
  /// Once per frame (nothing until the start has made the keys).
  void ManualUpdate();

  bool InterstitialReady() const { return _interstitialLoadTimer > kLimit; }
  bool RewardedReady() const { return _rewardedLoadTimer > kLimit; }
  /// An advertisement is on screen (shown and not yet hidden, failed or skipped).
  bool Playing() const { return _playing; }
  /// The last show request ended with the advertisement seen (hidden, or skipped).
  bool LastAdShown() const { return _lastAdShown; }
  /// The network paid the reward during the last rewarded show.
  bool LastRewardedReceived() const { return _lastRewardedReceived; }
  bool IsInChina() const { return _isInChina; }
  bool NeedGdprDialog() const { return _needGdprDialog; }
  /// The keys, once the start has passed the network wait; null before.
  const corvel::AdKeys* Keys() const { return _adKeys.get(); }

  /// Asks for a rewarded advertisement (cuts a pending retry delay short).
  void LoadRewarded();
  /// Show routines: end when the advertisement is gone (at once when none is
  /// ready or one is playing); then read LastAdShown / LastRewardedReceived.
  host::Routine CoShowInterstitial();
  host::Routine CoShowRewarded();
  /// Requests that the banner be hidden (done by the next update).
  void HideBanner() { _bannerDisableRequested = true; }
  void ShowMediationDebugger();
  /// Sends the install tracker a conversion value within the first day
  /// after `firstOpenTimeStr` ("yyyy-MM-ddTHH:mm:ss", optional "Z", UTC).
  void TryUpdateConversionValue(int interstitialCount, int rewardedCount, std::string_view firstOpenTimeStr);
  /// The emergency button's click: the advertisement counts as seen.
  void OnEmergencyNextButtonClick();

  // Load state, for tests and the debug screen.
  float InterstitialLoadTimer() const { return _interstitialLoadTimer; }
  float RewardedLoadTimer() const { return _rewardedLoadTimer; }
  int InterstitialLoadFailCount() const { return _interstitialLoadFailCount; }
  int RewardedLoadFailCount() const { return _rewardedLoadFailCount; }

  /// The conversion value for the counts: rewarded × 1.4 + interstitials,
  /// to the nearest integer, at most 63.
  static int ConversionValue(int interstitialCount, int rewardedCount);
  /// Seconds since the epoch (UTC) of "yyyy-MM-ddTHH:mm:ss[Z]" or
  /// "yyyy-MM-dd HH:mm:ss"; false when it is not one.
  static bool ParseUtc(std::string_view text, double& secondsSinceEpoch);

  // The network's events.
  void OnAdLoadFailed(host::AdFormat format, std::string_view adUnitId, const host::AdError& error) override;
  void OnAdDisplayFailed(host::AdFormat format, const host::AdInfo& info, const host::AdError& error) override;
  void OnAdHidden(host::AdFormat format, const host::AdInfo& info) override;
  void OnAdRevenuePaid(host::AdFormat format, const host::AdInfo& info) override;
  void OnRewardReceived(const host::AdInfo& info) override;

 private:
  /// Steps 3 to 9 of the start, once the network is up.
  void FinishStart();
  host::Routine CoWaitAd();
  void LoadInterstitialInternal();
  void LoadRewardedInternal();
  /// Load failed (or no network): count, and queue the next try 2^min(count, 6) s later.
  static void ApplyLoadFailure(int& count, float& timer, std::string_view label);
  bool NetworkReachable() const { return !_device.networkReachable || _device.networkReachable(); }
  void SetEmergencyButtonShown(bool shown);
  bool Bound(host::AdFormat format) const;

  AdServiceDevice _device;
  corvel::AdAnalytics* _analytics = nullptr;
  std::unique_ptr<corvel::AdKeys> _adKeys;
  bool _playing = false;
  bool _lastAdShown = false;
  bool _lastRewardedReceived = false;
  bool _isInChina = false;
  bool _needGdprDialog = false;
  bool _started = false;        // CoStart has run its first step
  bool _finished = false;       // FinishStart has run
  bool _interstitialBound = false, _rewardedBound = false, _bannerBound = false;
  int _interstitialLoadFailCount = 0;
  int _rewardedLoadFailCount = 0;
  float _interstitialLoadTimer = 0;
  float _rewardedLoadTimer = -kMax;
  float _loadStateCheckTimer = 0;
  bool _bannerDisableRequested = false;
};

}  // namespace corvel::hypercasual
