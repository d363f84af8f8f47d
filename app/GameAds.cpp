/*
 * Extends a game installer so that the services left by its own wiring end up inside ones that
 * also run ads from a local network. Stored settings are applied to the network first and the
 * command line's after them; the ad service's timings are then adjusted in place. All of this
 * waits until the installer's wire function runs, and a host context must be current by then.
 */
#include "app/GameAds.h"

#include "engine/core/context.h"
#include "engine/core/storage.h"
#include "frame/GameWiring.h"
#include "platform/log.h"
#include "services/AdBootServices.h"
#include "services/AdKeysDrawfight.h"
#include "services/LocalAdScreenView.h"
#include "services/LocalServices.h"

namespace app {

namespace {

// The network's dice are the device's own, apart from the game's generator:
// a run plays the same fights whatever the ads do, only later.
constexpr std::uint64_t kAdDiceSalt = 0xad5eed5ad5eed5ull;

host::LocalAdNetworkSettings StoredNetworkSettings(const std::string& option) {
  host::LocalAdNetworkSettings settings;
  std::string error;
  if (host::Storage* storage = host::CurrentStorage()) {
    const std::string stored = storage->GetString(kLocalAdNetworkSetting);
    if (!settings.Apply(stored, error)) {
      host::Log::Error(std::string("[GameAds] settings.json \"") + kLocalAdNetworkSetting + "\": " + error +
                       " (the rest is left at its defaults)");
    }
  }
  if (!settings.Apply(option, error)) host::Log::Error("[GameAds] --ads: " + error);
  return settings;
}

void ApplyServiceSettings(corvel::hypercasual::AdService& service) {
  host::Storage* storage = host::CurrentStorage();
  if (!storage) return;
  auto read = [storage](const char* key, float& field) {
    const float value = storage->GetFloat(key, field);
    // Negative values, NaN and anything from a million up are dropped, and the service keeps its
    // own timing.
    if (value >= 0 && value < 1e6f) field = value;
  };
  read("AdService.emergencyNextButtonWaitTime", service.emergencyNextButtonWaitTime);
  read("AdService.checkLoadStateInterval", service.checkLoadStateInterval);
  read("AdService.sdkWaitTimeout", service.sdkWaitTimeout);
}

}  // namespace

drawfight::GameInstaller WithLocalAds(drawfight::GameInstaller install, std::string adsOption, std::uint64_t seed) {
  // Copied out first, because the lambda below replaces install.wire and still has to call the
  // earlier function.
  auto wire = install.wire;
  install.wire = [wire, adsOption, seed](drawfight::GameWiring& wiring) {
    if (wire) wire(wiring);
    corvel::AdKeys::Register([] { return std::make_unique<corvel::AdKeysDrawfight>(); });
    std::shared_ptr<drawfight::BootServices> inner = wiring.services;
    if (!inner) inner = std::make_shared<drawfight::LocalServices>();
    // The XOR with a fixed constant starts the ads from a number that differs from the run's seed,
    // yet is the same whenever that seed is used again.
    auto ads = std::make_shared<drawfight::AdBootServices>(inner, StoredNetworkSettings(adsOption), seed ^ kAdDiceSalt);
    ApplyServiceSettings(ads->Service());
    wiring.services = ads;
    host::SceneObject& object = host::HostContext::Current().scene.CreateObject("LocalAds");
    object.AddComponent<drawfight::LocalAdScreenView>().Build(ads);
  };
  return install;
}

}  // namespace app
