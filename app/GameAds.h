#pragma once
// The game's own advertising in a run: the ad service over the local ad
// network, drawn by the game. The network's settings come from the stored
// setting "LocalAdNetwork" (settings.json, "name=value,…"), then from the
// command line's --ads on top; the ad service's timings from the settings
// "AdService.emergencyNextButtonWaitTime", "AdService.checkLoadStateInterval"
// and "AdService.sdkWaitTimeout" (seconds).
#include <cstdint>
#include <string>

#include "frame/GameSession.h"

namespace app {

/// The setting that holds the local network's settings.
inline constexpr const char* kLocalAdNetworkSetting = "LocalAdNetwork";

/// `install` with the advertising put in after its own wiring. `adsOption`
/// has been checked (LocalAdNetworkSettings::Apply); the network's dice
/// start from `seed`.
drawfight::GameInstaller WithLocalAds(drawfight::GameInstaller install, std::string adsOption, std::uint64_t seed);

}  // namespace app
