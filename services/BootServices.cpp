/*
 * Supplies the default rewarded show, which ends at once, and a wrapper that waits for a show and
 * then folds the service's last-show flags into one outcome.
 */
#include "services/BootServices.h"

namespace drawfight {

host::Routine BootServices::CoShowRewarded(std::string_view) { co_return; }

host::Routine BootServices::CoShowRewardedOutcome(std::shared_ptr<RewardedOutcome> outcome, std::string placement) {
  host::Routine show = CoShowRewarded(placement);
  co_yield std::move(show);
  if (outcome) {
    *outcome = LastRewardedReceived() ? RewardedOutcome::Watched
               : LastAdShown()        ? RewardedOutcome::Skipped
                                      : RewardedOutcome::Failed;
  }
}

}  // namespace drawfight
