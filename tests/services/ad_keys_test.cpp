// The keys: settings of settings.json with the build's defaults, never
// written into a log line.
#include <gtest/gtest.h>

#include "engine/core/context.h"
#include "engine/core/storage.h"
#include "platform/ads/ad_network.h"
#include "platform/log.h"
#include "services/AdKeysDrawfight.h"
#include "tests/support/SteppingFixture.h"

namespace {

using corvel::AdKeysDrawfight;

TEST(AdKeys, TheGamesKeysAreSettingsWithTheBuildsDefaults) {
  testing_support::TempDir dir;
  host::ScopedHostContext context;
  context->storage = std::make_shared<host::Storage>(dir.Path());
  host::Storage& storage = *context->storage;
  // Created once and used for both halves of the test: it looks settings up at each call, so
  // values stored later are seen too.
  const AdKeysDrawfight keys;
  EXPECT_EQ(keys.AdSdkKey(), AdKeysDrawfight::kAdSdkKey);
  // The comparison above holds for any constant, even a truncated one, so the length is checked as
  // well.
  EXPECT_EQ(keys.AdSdkKey().size(), 86u);
  EXPECT_EQ(keys.InterstitialAdUnitId(), AdKeysDrawfight::kInterstitialAdUnitId);
  EXPECT_EQ(keys.RewardedAdUnitId().size(), 16u);
  EXPECT_EQ(keys.BannerAdUnitId(), AdKeysDrawfight::kBannerAdUnitId);
  EXPECT_EQ(keys.AttributionAppToken().size(), 12u);
  EXPECT_TRUE(keys.InstallTrackerApiKey().empty()) << "install tracking is off by default";
  // A stored default would go on winning over a changed default in a later build.
  EXPECT_FALSE(storage.HasKey(AdKeysDrawfight::kAdSdkKeySetting)) << "reading a key stores nothing";

  storage.SetString(AdKeysDrawfight::kRewardedAdUnitIdSetting, "00000000000000aa");
  // A missing setting falls back to the default, but a stored empty one is returned as it is.
  storage.SetString(AdKeysDrawfight::kBannerAdUnitIdSetting, "");
  EXPECT_EQ(keys.RewardedAdUnitId(), "00000000000000aa");
  EXPECT_EQ(keys.BannerAdUnitId(), "") << "an empty setting switches the banner off";
}

TEST(AdKeys, WithoutAKeyClassEveryKeyIsEmptyAndAnErrorIsLogged) {
  corvel::AdKeys::Register({});
  // Has to exist before Instantiate, whose error it counts.
  host::ScopedExpectErrors errors;
  const std::unique_ptr<corvel::AdKeys> keys = corvel::AdKeys::Instantiate();
  EXPECT_EQ(errors.Count(), 1);
  // Instantiate still returns an object, so callers can ask for keys without checking for null.
  EXPECT_TRUE(keys->AdSdkKey().empty());
  EXPECT_TRUE(keys->InterstitialAdUnitId().empty());
}

TEST(AdKeys, AMaskedKeyTellsKeysApartWithoutShowingThem) {
  const std::string key(AdKeysDrawfight::kInterstitialAdUnitId);
  const std::string masked = host::MaskedKey(key);
  // The first four characters may not appear anywhere in the mask, not just at its start.
  EXPECT_EQ(masked.find(key.substr(0, 4)), std::string::npos);
  EXPECT_NE(masked, host::MaskedKey(AdKeysDrawfight::kRewardedAdUnitId));
  // The same key gives the same mask each time, so log lines about one key can be matched.
  EXPECT_EQ(masked, host::MaskedKey(key));
}

}  // namespace
