/*
 * Plays out the local advertisement breaks: an interstitial ends at once as not shown, and a
 * rewarded one reads readiness and outcome only after its frames have passed.
 */
#include "services/LocalServices.h"

namespace drawfight {

host::Routine LocalServices::CoShowInterstitial() {
  _lastShown = false;
  co_return;
}

host::Routine LocalServices::CoShowRewarded(std::string_view) {
  _lastShown = _lastReceived = false;
  for (int frame = 0; frame < rewardedFrames; ++frame) co_yield nullptr;
  _lastShown = rewardedReady && rewardedOutcome != RewardedOutcome::Failed;
  _lastReceived = rewardedReady && rewardedOutcome == RewardedOutcome::Watched;
}

}  // namespace drawfight
