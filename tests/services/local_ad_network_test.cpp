// The local ad network: what a load, a show and a close give with its
// settings, on a clock and dice the test controls.
#include <gtest/gtest.h>

#include <deque>

#include "platform/ads/local_ad_network.h"
#include "platform/log.h"
#include "services/ScalabilityAdWrapper.h"
#include "services/AdKeys.h"

namespace {

using host::AdFormat;
using host::LocalAdNetwork;
using host::LocalAdNetworkSettings;

// Turns the network's callbacks into short lines of text in the order they arrive, so a test can
// ask for an event by its wording. Revenue is also added up as a number.
struct Recorder final : host::AdNetworkListener {
  std::vector<std::string> seen;
  void OnInitialized(const host::AdNetworkConfiguration&) override { seen.push_back("initialized"); }
  void OnAdLoaded(AdFormat f, const host::AdInfo&) override { seen.push_back("loaded " + Name(f)); }
  void OnAdLoadFailed(AdFormat f, std::string_view, const host::AdError& e) override {
    // The code is part of the line because it tells an empty fill (204) from a network error
    // (-1009).
    seen.push_back("load failed " + Name(f) + " " + std::to_string(e.code));
  }
  void OnAdDisplayed(AdFormat f, const host::AdInfo&) override { seen.push_back("displayed " + Name(f)); }
  void OnAdDisplayFailed(AdFormat f, const host::AdInfo&, const host::AdError&) override {
    seen.push_back("display failed " + Name(f));
  }
  void OnAdHidden(AdFormat f, const host::AdInfo&) override { seen.push_back("hidden " + Name(f)); }
  void OnAdRevenuePaid(AdFormat f, const host::AdInfo& i) override {
    seen.push_back("revenue " + Name(f));
    revenue += i.revenue;
  }
  void OnRewardReceived(const host::AdInfo&) override { seen.push_back("reward"); }
  static std::string Name(AdFormat f) { return std::string(host::AdFormatName(f)); }
  // Compares whole lines, so a failed load can never pass for a loaded one.
  bool Saw(const std::string& what) const { return std::find(seen.begin(), seen.end(), what) != seen.end(); }
  double revenue = 0;
};

// A network on fixed dice: each draw takes the next number (then 0.5).
struct Fixture {
  // The dice function reads rolls through this, so rolls is declared before the network and is
  // ready before the network can draw. The listener is added in the body, when events has been
  // built too.
  explicit Fixture(LocalAdNetworkSettings settings, std::deque<double> dice = {})
      : rolls(std::move(dice)), network(std::move(settings), [this] {
          if (rolls.empty()) return 0.5;
          const double r = rolls.front();
          rolls.pop_front();
          return r;
        }) {
    network.AddListener(&events);
    network.Initialize();
    // Gives the network one second to initialise before a test asks it for anything.
    Run(1.0);
  }
  void Run(double seconds, double step = 1.0 / 60.0) {
    // The small margin absorbs rounding in the summed steps, which could otherwise add one update
    // too many at the end.
    for (double t = 0; t < seconds - 1e-9; t += step) network.Update(step);
  }
  void Load(AdFormat format) {
    network.LoadAd(format, "unit");
    // Runs slightly past the latency, so the load has been answered when this returns.
    Run(network.Settings().latency + 0.05);
  }
  std::deque<double> rolls;
  LocalAdNetwork network;
  Recorder events;
};

TEST(LocalAdNetwork, LoadsAnswerAfterTheLatencyWithFillOrAFailure) {
  // A load rolls first for a network error and then for fill. In the half fill cases 0.9 passes
  // the first roll, after which 0.2 is below 0.5 and fills while 0.7 does not. In the last case
  // 0.1 is below 0.3, so the load fails at once.
  struct Case {
    const char* name;
    const char* settings;
    std::deque<double> dice;
    bool ready;
    const char* event;
  };
  const Case cases[] = {
      {"filled", "fill=1", {}, true, "loaded interstitial"},
      {"no fill", "fill=0", {}, false, "load failed interstitial 204"},
      {"half fill, low roll", "fill=0.5", {0.9, 0.2}, true, "loaded interstitial"},
      {"half fill, high roll", "fill=0.5", {0.9, 0.7}, false, "load failed interstitial 204"},
      {"network error", "load-error=0.3", {0.1}, false, "load failed interstitial -1009"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LocalAdNetworkSettings settings;
    std::string error;
    // The latency is fixed at 2 s for each case, so there is no answer after 1.9 s and there must
    // be one after 2.1 s.
    ASSERT_TRUE(settings.Apply(std::string(c.settings) + ",latency=2", error)) << error;
    Fixture f(settings, c.dice);
    f.network.LoadAd(AdFormat::Interstitial, "unit");
    f.Run(1.9);
    EXPECT_FALSE(f.network.IsAdReady(AdFormat::Interstitial, "unit")) << "still loading";
    f.Run(0.2);
    EXPECT_EQ(f.network.IsAdReady(AdFormat::Interstitial, "unit"), c.ready);
    EXPECT_TRUE(f.events.Saw(c.event));
  }
}

TEST(LocalAdNetwork, AnInterstitialCountsDownThenItsCloseButtonEndsIt) {
  // The default settings and dice that give 0.5 make both the load and the display succeed.
  Fixture f({});
  f.Load(AdFormat::Interstitial);
  f.network.ShowAd(AdFormat::Interstitial, "unit", "");
  f.Run(0.1);
  ASSERT_TRUE(f.network.Screen().showing);
  EXPECT_TRUE(f.events.Saw("displayed interstitial"));
  EXPECT_TRUE(f.events.Saw("revenue interstitial"));
  EXPECT_FALSE(f.network.Screen().closeShown);
  // The request is made 0.1 s into the ad, while the close button is still hidden, and must have
  // no effect.
  f.network.Close();
  f.Run(0.1);
  EXPECT_TRUE(f.network.Screen().showing) << "no close before the countdown";
  // About 5.2 s after the show the countdown is over. The ad stays up until Close is called again.
  f.Run(5.0);
  EXPECT_TRUE(f.network.Screen().closeShown);
  f.network.Close();
  f.Run(0.1);
  EXPECT_FALSE(f.network.Screen().showing);
  EXPECT_TRUE(f.events.Saw("hidden interstitial"));
  // Showing an ad uses it up, so another show needs another load.
  EXPECT_FALSE(f.network.IsAdReady(AdFormat::Interstitial, "unit")) << "shown once";
}

TEST(LocalAdNetwork, ARewardedClipPaysOnlyAtItsEnd) {
  for (bool early : {false, true}) {
    SCOPED_TRACE(early ? "closed at 10 s" : "watched");
    Fixture f({});
    f.Load(AdFormat::Rewarded);
    f.network.ShowAd(AdFormat::Rewarded, "unit", "growth_hp");
    // The clip may be closed at 10 s, but its reward is earned only by 15.1 s. The hidden event
    // comes either way, so it says nothing about the reward.
    f.Run(early ? 10.0 : 15.1);
    f.network.Close();
    f.Run(0.1);
    EXPECT_EQ(f.events.Saw("reward"), !early);
    EXPECT_TRUE(f.events.Saw("hidden rewarded"));
  }
}

TEST(LocalAdNetwork, DisplayFailuresAndHangs) {
  LocalAdNetworkSettings settings;
  settings.displayFail = 0.2;
  settings.hang = 0.2;
  // One roll decides the display. Below 0.2 it fails, from 0.2 up to 0.4, the sum of both chances,
  // it hangs, and from 0.4 on the ad appears. The three rolls land in one range each.
  for (double roll : {0.1, 0.3, 0.6}) {
    SCOPED_TRACE(roll);
    Fixture f(settings);
    f.Load(AdFormat::Interstitial);
    // Set only after the load, which would otherwise use up the roll meant for the show.
    f.rolls = {roll};
    f.network.ShowAd(AdFormat::Interstitial, "unit", "");
    f.Run(6.0);
    EXPECT_EQ(f.events.Saw("display failed interstitial"), roll < 0.2);
    EXPECT_EQ(f.network.Hung(), roll >= 0.2 && roll < 0.4);
    // Six seconds pass without a Close, so an ad that did appear must still be on the screen.
    EXPECT_EQ(f.network.Screen().showing, roll >= 0.4);
  }
}

TEST(LocalAdNetwork, ShowingWhatIsNotLoadedFailsAndASecondLoadWhileLoadingIsRefused) {
  Fixture f({});
  // Nothing has been loaded, so the caller must get a display failure, not silence.
  f.network.ShowAd(AdFormat::Rewarded, "unit", "");
  f.Run(0.1);
  EXPECT_TRUE(f.events.Saw("display failed rewarded"));
  f.network.LoadAd(AdFormat::Rewarded, "unit");
  {
    // The refused load logs an error. It is expected here and counted, and the block keeps that
    // allowance to this one call.
    host::ScopedExpectErrors quiet;
    f.network.LoadAd(AdFormat::Rewarded, "unit");
    EXPECT_EQ(quiet.Count(), 1);
  }
  // The refused request must not appear in the tally either.
  EXPECT_EQ(f.network.Tally().loads, 1);
}

TEST(LocalAdNetwork, TheBannerPaysAnImpressionEveryRefresh) {
  LocalAdNetworkSettings settings;
  settings.bannerRefresh = 30;
  Fixture f(settings);
  f.network.CreateBanner("banner", host::BannerPosition::BottomCenter);
  f.network.ShowBanner("banner");
  // Impressions fall at the start, at 30 s and at 60 s, which makes three in 61 s. Steps of half a
  // second are fine enough for this and save updates.
  f.Run(61.0, 0.5);
  EXPECT_EQ(f.network.Tally().bannerImpressions, 3);
  f.network.HideBanner("banner");
  // Two more refreshes would fall in this time if a hidden banner still paid.
  f.Run(61.0, 0.5);
  EXPECT_EQ(f.network.Tally().bannerImpressions, 3);
}

TEST(LocalAdNetwork, SettingsTextIsCheckedEntryByEntry) {
  struct Case {
    const char* text;
    bool ok;
  };
  // The refused texts cover a chance above 1, a value that is not a number, a negative time, an
  // unknown name, a name without a value and an unknown word.
  const Case cases[] = {
      {"fill=0.5,latency=2,close-early=0.2", true},
      {"country=cn,consent=applies", true},
      {"", true},
      {"fill=1.5", false},
      {"fill=abc", false},
      {"latency=-1", false},
      {"colour=red", false},
      {"fill", false},
      {"consent=maybe", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LocalAdNetworkSettings settings;
    std::string error;
    EXPECT_EQ(settings.Apply(c.text, error), c.ok) << error;
    // A refusal has to say why, so an empty message counts as a failure.
    if (!c.ok) EXPECT_FALSE(error.empty());
  }
  LocalAdNetworkSettings settings;
  std::string error;
  ASSERT_TRUE(settings.Apply("fill=0.5,latency=2,close-early=0.2", error));
  EXPECT_DOUBLE_EQ(settings.fill, 0.5);
  EXPECT_DOUBLE_EQ(settings.latency, 2);
  EXPECT_DOUBLE_EQ(settings.closeEarly, 0.2);
}

TEST(ScalabilityAdWrapper, TheBannerShowsOnceAfterTheNetworkStartsAndEveryRevenueReachesAttribution) {
  host::Log::SetEnabled(false);
  // The registration is shared by the whole process, which is why the test clears it again in its
  // last line.
  corvel::AdKeys::Register(
      [] { return std::make_unique<corvel::AdKeysManual>("sdk", "inter", "reward", "banner", ""); });
  LocalAdNetworkSettings settings;
  settings.initSeconds = 1;
  LocalAdNetwork network(settings, [] { return 0.5; });
  host::LocalAttribution attribution;
  // One attribution object is passed for both roles, so its counters show everything the wrapper
  // sends to either.
  corvel::ScalabilityAdWrapper wrapper(network, &attribution, &attribution);
  wrapper.bannerEnabled = true;
  wrapper.Start();
  EXPECT_EQ(attribution.starts, 0) << "the manual keys have no attribution token: not started";
  EXPECT_EQ(attribution.connects, 0) << "no install-tracker key";
  // 30 steps are half a second, less than the one second of initialisation, so no banner may
  // appear yet. The 60 steps after that bring the total to 1.5 s.
  for (int i = 0; i < 30; ++i) {
    wrapper.ManualUpdate();
    network.Update(1.0 / 60.0);
  }
  EXPECT_FALSE(wrapper.BannerInitComplete());
  EXPECT_FALSE(network.Screen().bannerShown);
  for (int i = 0; i < 60; ++i) {
    wrapper.ManualUpdate();
    network.Update(1.0 / 60.0);
  }
  EXPECT_TRUE(wrapper.AdSdkInitComplete());
  EXPECT_TRUE(network.Screen().bannerShown);
  EXPECT_EQ(network.Screen().bannerColor, glm::vec4(1, 1, 1, 0.8f));
  EXPECT_EQ(attribution.revenueRecords, 1) << "the banner's first impression";
  EXPECT_EQ(attribution.last.currency, "USD");
  // A zero revenue still reaches attribution.
  network.MutableSettings().revenueInterstitial = 0;
  // From here on only the network is stepped and not the wrapper, so the second record has to come
  // through the network's own revenue callback.
  network.LoadAd(AdFormat::Interstitial, "inter");
  // One and a half seconds for the load to be answered before the show.
  for (int i = 0; i < 90; ++i) network.Update(1.0 / 60.0);
  network.ShowAd(AdFormat::Interstitial, "inter", "");
  network.Update(1.0 / 60.0);
  EXPECT_EQ(attribution.revenueRecords, 2);
  corvel::AdKeys::Register({});
}

}  // namespace
