#pragma once
// What boot and the level loop ask of the platform services: test groups,
// ad readiness and the interstitial break, the banner switch, network
// reachability, level analytics, sound and vibration. The game boots with
// the system service (SystemService), which keeps its own part (test groups,
// reports, play time, resolution, review prompt) and forwards the rest to a
// platform side; LocalServices is the local implementation of that side the
// game ships (no network service, no ads shown).
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "services/AdViewer.h"

#include "records/Data.h"
#include "engine/core/routine.h"
#include "progression/test_group_values.h"

namespace drawfight {

/// How a rewarded advertisement ended: only `Watched` earns the reward.
enum class RewardedOutcome { Watched, Skipped, Failed };

class BootServices {
 public:
  virtual ~BootServices() = default;

  /// Starts the services with the user's test entries. `onTestGroupAssign`
  /// is called synchronously, with the drawn values, when the device has not
  /// been given its test groups yet.
  using TestGroupCallback = std::function<void(const progression::TestGroupValues&)>;
  virtual void ManualStart(Data& data, const TestGroupCallback& onTestGroupAssign) = 0;

  virtual bool InterstitialReady() const = 0;
  virtual bool RewardedReady() const = 0;
  virtual void LoadRewarded() = 0;
  /// The banner switch of the ad wrapper.
  virtual bool BannerEnabled() const = 0;
  virtual void SetBannerEnabled(bool enabled) = 0;
  /// Shows an interstitial; ends when it has been closed.
  virtual host::Routine CoShowInterstitial() = 0;
  virtual void OnInterstitialAdEnd() = 0;
  /// Shows a rewarded advertisement; ends when it has closed (at once when
  /// none is ready). `placement` names the offer in the trace ("growth_hp",
  /// "reward_skill"). Pay the reward only when LastRewardedReceived.
  virtual host::Routine CoShowRewarded(std::string_view placement = {});
  /// After every rewarded advertisement, whatever its outcome.
  virtual void OnRewardedAdEnd() {}
  /// The last show ended with the advertisement seen (closed, or skipped
  /// with the emergency button); false when none was shown.
  virtual bool LastAdShown() const { return false; }
  /// The last rewarded advertisement paid its reward.
  virtual bool LastRewardedReceived() const { return false; }
  /// An advertisement is on screen.
  virtual bool AdPlaying() const { return false; }
  /// Asks for the banner to be hidden.
  virtual void HideBanner() {}
  /// The controls of the advertisement on screen (the built-in player
  /// presses them); null when the ads are not the game's own.
  virtual AdViewer* Viewer() { return nullptr; }

  /// CoShowRewarded with how it ended written to `outcome` before the routine
  /// ends: Watched (pay the reward), Skipped (seen, closed early) or Failed
  /// (none shown). The services must outlive the routine.
  host::Routine CoShowRewardedOutcome(std::shared_ptr<RewardedOutcome> outcome, std::string placement = {});

  /// False only when the platform reports no network connection at all.
  virtual bool NetworkReachable() const = 0;

  /// Level analytics.
  virtual void OnLevelStart(Data& data, bool analytics) = 0;
  virtual void OnLevelEnd(Data& data, bool analytics) = 0;
  virtual void OnLevelFail(Data& data, bool analytics) = 0;

  /// A sound effect by name ("Damage", "ClearLevel", "FailLevel").
  virtual void PlaySe(std::string_view name) = 0;
  /// A weak vibration.
  virtual void VibrateWeak() = 0;
};

}  // namespace drawfight
