#pragma once
// The local services the game ships (no network service behind them): no
// test groups are drawn, no ad is ever ready (an interstitial break ends at
// once; a rewarded one, when one is set ready, ends as `rewardedOutcome`
// after `rewardedFrames`), the network is always reachable, sound and
// vibration are counted but not played, level analytics are counted.
#include "services/BootServices.h"

namespace drawfight {

class LocalServices final : public BootServices {
 public:
  void ManualStart(Data&, const TestGroupCallback&) override {}
  bool InterstitialReady() const override { return interstitialReady; }
  bool RewardedReady() const override { return rewardedReady; }
  void LoadRewarded() override { ++rewardedLoads; }
  bool BannerEnabled() const override { return bannerEnabled; }
  void SetBannerEnabled(bool enabled) override { bannerEnabled = enabled; }
  host::Routine CoShowInterstitial() override;
  /// Ends after `rewardedFrames` frames with `rewardedOutcome` (when an ad
  /// is ready, else `Failed`).
  host::Routine CoShowRewarded(std::string_view placement) override;
  bool LastAdShown() const override { return _lastShown; }
  bool LastRewardedReceived() const override { return _lastReceived; }
  void OnRewardedAdEnd() override { ++rewardedShown; }
  void OnInterstitialAdEnd() override { ++interstitialsShown; }
  bool NetworkReachable() const override { return networkReachable; }
  void OnLevelStart(Data&, bool) override { ++levelStarts; }
  void OnLevelEnd(Data&, bool) override { ++levelEnds; }
  void OnLevelFail(Data&, bool) override { ++levelFails; }
  void PlaySe(std::string_view) override { ++soundsPlayed; }
  void VibrateWeak() override { ++vibrations; }

  bool interstitialReady = false;
  bool rewardedReady = false;
  bool bannerEnabled = false;
  bool networkReachable = true;
  RewardedOutcome rewardedOutcome = RewardedOutcome::Watched;
  int rewardedFrames = 0;  ///< frames a rewarded advertisement stays up
  int rewardedShown = 0;
  int rewardedLoads = 0;
  int interstitialsShown = 0;
  int levelStarts = 0;
  int levelEnds = 0;
  int levelFails = 0;
  int soundsPlayed = 0;
  int vibrations = 0;

 private:
  bool _lastShown = false;
  bool _lastReceived = false;
};

}  // namespace drawfight
