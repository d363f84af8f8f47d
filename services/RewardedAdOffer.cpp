/*
 * Runs one rewarded break from the readiness check to the grant, restarting the ad pacing even
 * when no reward came.
 */
#include "services/RewardedAdOffer.h"

#include "platform/log.h"

namespace drawfight {

// `data` is held by reference across the wait, so it must outlive the routine.
host::Routine CoWatchRewarded(std::shared_ptr<BootServices> services, Data& data, std::string placement,
                              std::function<void(Data&)> grant) {
  if (!services || !services->RewardedReady()) co_return;
  host::Routine show = services->CoShowRewarded(placement);
  co_yield std::move(show);
  services->OnRewardedAdEnd();
  data.game.ad.OnRewardedAdEnd();
  if (!services->LastRewardedReceived()) {
    host::Log::Info("[RewardedAdOffer] " + placement + ": no reward received, nothing granted");
    co_return;
  }
  if (grant) grant(data);
}

}  // namespace drawfight
