#pragma once
// An offer paid for by watching a rewarded advertisement (a growth level, a
// reward skill). Only an advertisement that paid its reward pays the offer:
// one closed early, failed or never shown gives nothing.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/routine.h"
#include "records/Data.h"
#include "services/BootServices.h"

namespace drawfight {

/// Shows a rewarded advertisement for `placement` and, when it has closed,
/// restarts the interstitial pacing (the services' and `data.game.ad`'s)
/// and calls `grant` only if the reward was received. Returns at once
/// (nothing paid, nothing restarted) when no rewarded advertisement is ready.
host::Routine CoWatchRewarded(std::shared_ptr<BootServices> services, Data& data, std::string placement,
                              std::function<void(Data&)> grant);

}  // namespace drawfight
