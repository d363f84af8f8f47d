#pragma once
// Interstitial pacing: how long since the last ad break, and the interval of
// the ad-readiness polling. Lives as long as Data; never saved.
#include "engine/core/time.h"

namespace drawfight {

struct Data;

class AdData {
 public:
  /// Starts the pacing clock at the current wall-clock time.
  AdData();

  /// When the last interstitial or rewarded ad ended (or the boot time).
  host::WallClock::TimePoint _interstitialTime;
  /// Real seconds accumulated since the last ad-readiness check.
  float checkTime = 0;
  /// Real seconds between ad-readiness checks.
  float checkDuration = 5;

  /// Whether an interstitial is due now: more wall-clock seconds than the
  /// user's interval have passed since `_interstitialTime` (strictly more).
  /// The first interval of a fresh install is `firstTimeInterstitialDuration`.
  bool IsShowInterstitial(const Data& data) const;
  /// After an interstitial: restart the clock, count it, save the user record.
  void OnInterstitialAdEnd(Data& data);
  /// After a rewarded ad: restart the clock only (no count, no save).
  void OnRewardedAdEnd();
};

}  // namespace drawfight
