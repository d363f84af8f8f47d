// The ad service over a network the test drives by hand: load states and
// the doubling retry, one countdown per frame, readiness by poll, the
// emergency button, the rewarded outcomes and who gets paid.
#include <gtest/gtest.h>

#include <map>

#include "services/AdService.h"
#include "services/AdKeys.h"
#include "services/RewardedAdOffer.h"
#include "engine/ui/ui.h"
#include "platform/log.h"
#include "records/Data.h"
#include "tests/support/DataFolderScope.h"
#include "tests/support/SteppingFixture.h"
#include "util/ManualCoroutine.h"

namespace {

using corvel::hypercasual::AdService;
using host::AdFormat;

constexpr float kFrame = 1.f / 60.f;

// A network whose answers the test gives.
class HandNetwork final : public host::AdNetwork {
 public:
  void SetSdkKey(std::string_view) override {}
  void Initialize() override {}
  bool IsInitialized() const override { return initialized; }
  host::AdNetworkConfiguration Configuration() const override { return {country, consent}; }
  void SetHasUserConsent(bool c) override { userConsent = c; }
  bool HasUserConsent() const override { return userConsent; }
  // A load is only counted and gets no answer. It stays in progress until the test reports a
  // failure or marks the format ready.
  void LoadAd(AdFormat format, std::string_view) override { ++loads[format]; }
  // A format that was never set counts as not ready; at() alone would throw for it.
  bool IsAdReady(AdFormat format, std::string_view) const override { return ready.count(format) && ready.at(format); }
  void ShowAd(AdFormat format, std::string_view, std::string_view) override {
    ++shows[format];
    // Showing uses the advertisement up. It then stays open until the test reports it hidden or
    // failed.
    ready[format] = false;
  }
  void CreateBanner(std::string_view, host::BannerPosition) override {}
  void SetBannerBackgroundColor(std::string_view, glm::vec4) override {}
  void ShowBanner(std::string_view) override {}
  void HideBanner(std::string_view) override { ++bannerHides; }
  void ShowMediationDebugger() override {}
  void Update(double) override {}

  // Lets a test call the listener's callbacks at a moment of its choice, as the network would.
  template <typename F>
  void Tell(F&& f) { Notify(std::forward<F>(f)); }

  bool initialized = true;
  bool userConsent = false;
  std::string country = "US";
  host::ConsentDialogState consent = host::ConsentDialogState::DoesNotApply;
  std::map<AdFormat, bool> ready;
  std::map<AdFormat, int> loads, shows;
  int bannerHides = 0;
};

// Services whose ads are the service under test.
struct Forward final : drawfight::BootServices {
  // Keeps only a reference, so the service has to outlive this object and any routine that runs
  // through it.
  explicit Forward(AdService& service) : s(service) {}
  AdService& s;
  void ManualStart(drawfight::Data&, const TestGroupCallback&) override {}
  bool InterstitialReady() const override { return s.InterstitialReady(); }
  bool RewardedReady() const override { return s.RewardedReady(); }
  void LoadRewarded() override { s.LoadRewarded(); }
  bool BannerEnabled() const override { return false; }
  void SetBannerEnabled(bool) override {}
  host::Routine CoShowInterstitial() override { return s.CoShowInterstitial(); }
  void OnInterstitialAdEnd() override {}
  host::Routine CoShowRewarded(std::string_view) override { return s.CoShowRewarded(); }
  bool LastRewardedReceived() const override { return s.LastRewardedReceived(); }
  bool NetworkReachable() const override { return true; }
  void OnLevelStart(drawfight::Data&, bool) override {}
  void OnLevelEnd(drawfight::Data&, bool) override {}
  void OnLevelFail(drawfight::Data&, bool) override {}
  void PlaySe(std::string_view) override {}
  void VibrateWeak() override {}
};

class AdServiceTest : public testing_support::SteppingFixture {
 protected:
  // The members, the service among them, are built before this body runs. The key class still
  // comes in time, because the service takes its keys when it starts and not when it is
  // constructed.
  AdServiceTest() {
    corvel::AdKeys::Register([] {
      return std::make_unique<corvel::AdKeysManual>("sdk", "inter", "reward", "banner", "tracker");
    });
    host::Log::SetEnabled(false);
  }
  ~AdServiceTest() override { corvel::AdKeys::Register({}); }

  // The routine takes its first step at once. With the network up, that step already starts the
  // service, so a test can read the load timers right after this call.
  void Start() {
    start = std::make_unique<util::ManualCoroutine>(service.CoStart(&analytics), true);
  }
  /// One frame of real time `seconds` for the service.
  void Tick(float seconds = kFrame) {
    SetFrameTime(seconds, seconds);
    // The start routine is stepped before the update and left alone once it has finished.
    if (start && !start->Finished()) start->MoveNext();
    service.ManualUpdate();
  }
  void Seconds(float seconds) {
    // The slack keeps float rounding from adding a frame: one second is 60 ticks.
    for (float t = 0; t < seconds - 1e-4f; t += kFrame) Tick();
  }
  void FailLoad(AdFormat format) {
    network.Tell([format](host::AdNetworkListener& l) { l.OnAdLoadFailed(format, "", {204, "no fill"}); });
  }
  void Hidden(AdFormat format) {
    network.Tell([format](host::AdNetworkListener& l) { l.OnAdHidden(format, {}); });
  }

  // The network, the device and the log come before the service that holds pointers to them, so
  // they are destroyed after it.
  HandNetwork network;
  host::LocalAttribution device;
  corvel::AdEventLog analytics;
  // Reachable is declared further down, so the callable may be used only once construction is
  // over. It reads the flag at each call, so a test can change it at any time.
  AdService service{{&network, &device, &device, [this] { return reachable; }}};
  std::unique_ptr<util::ManualCoroutine> start;
  bool reachable = true;
};

TEST_F(AdServiceTest, StartQueuesTheInterstitialAndLeavesTheRewardedIdle) {
  Start();
  // The load timer doubles as the state: kQueue means a load goes out at the next update, 0 that
  // one is in progress, a positive value counts down to a retry, and -kLimit or less is idle.
  EXPECT_FLOAT_EQ(service.InterstitialLoadTimer(), AdService::kQueue);
  EXPECT_LE(service.RewardedLoadTimer(), -AdService::kLimit);
  Tick();
  EXPECT_EQ(network.loads[AdFormat::Interstitial], 1);
  EXPECT_FLOAT_EQ(service.InterstitialLoadTimer(), 0.f) << "loading";
  EXPECT_EQ(network.loads[AdFormat::Rewarded], 0);
  EXPECT_FALSE(device.advertiserTracking);
}

TEST_F(AdServiceTest, FailuresDoubleTheRetryDelayUpTo64SecondsAndAReadyPollResetsIt) {
  struct Case {
    const char* name;
    int failures;
    bool readyBetween;  // a ready poll after the first three failures
    std::vector<float> delays;
  };
  // Each failure in a row doubles the delay, starting at 2 s. The sixth gives 64 s and the seventh
  // stays there instead of 128 s. A ready poll clears the count, so the fourth failure of the last
  // row starts again at 2 s.
  const Case cases[] = {
      {"one failure", 1, false, {2}},
      {"three in a row", 3, false, {2, 4, 8}},
      {"seven in a row stop at 64", 7, false, {2, 4, 8, 16, 32, 64, 64}},
      {"ready poll resets the count", 4, true, {2, 4, 8, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets its own network and service, because the failure count would otherwise carry
    // over.
    HandNetwork net;
    AdService s({&net, nullptr, nullptr, {}});
    util::ManualCoroutine run(s.CoStart(nullptr), true);
    for (int i = 0; i < c.failures; ++i) {
      if (c.readyBetween && i == 3) {
        net.ready[AdFormat::Interstitial] = true;
        SetFrameTime(kFrame, 9.f);  // the 8 s retry goes out and the poll finds it ready
        s.ManualUpdate();
        ASSERT_TRUE(s.InterstitialReady());
        EXPECT_EQ(s.InterstitialLoadFailCount(), 0);
        net.ready[AdFormat::Interstitial] = false;
      }
      // The service counts the reports themselves, so failures can follow each other without a new
      // load between them.
      net.Tell([](host::AdNetworkListener& l) { l.OnAdLoadFailed(AdFormat::Interstitial, "", {}); });
      EXPECT_FLOAT_EQ(s.InterstitialLoadTimer(), c.delays[static_cast<size_t>(i)]) << "failure " << i + 1;
    }
  }
}

TEST_F(AdServiceTest, TheRetryGoesOutWhenItsDelayHasRunDown) {
  Start();
  Tick();
  FailLoad(AdFormat::Interstitial);
  // Just short of the 2 s delay; with the 0.2 s below, 2.1 s have passed and the retry is out.
  Seconds(1.9f);
  EXPECT_EQ(network.loads[AdFormat::Interstitial], 1);
  Seconds(0.2f);
  EXPECT_EQ(network.loads[AdFormat::Interstitial], 2);
}

TEST_F(AdServiceTest, WithoutNetworkNoLoadIsAskedAndTheRetryStaysAtTwoSeconds) {
  reachable = false;
  Start();
  for (int round = 0; round < 3; ++round) {
    // Each try that comes due finds no network and sets the next 2 s later.
    float before = service.InterstitialLoadTimer();
    int frames = 0;
    // The timer falls from frame to frame, so a rise means that a try came due and set a new
    // delay. The limit of 200 frames, about 3.3 s, is longer than that delay and keeps a failing
    // test from looping forever.
    while (service.InterstitialLoadTimer() <= before && frames++ < 200) {
      before = service.InterstitialLoadTimer();
      Tick();
    }
    EXPECT_FLOAT_EQ(service.InterstitialLoadTimer(), 2.f) << "round " << round;
    // The count stays at 1 over the rounds; if it grew, the delay would double as it does for real
    // load failures.
    EXPECT_EQ(service.InterstitialLoadFailCount(), 1);
  }
  EXPECT_EQ(network.loads[AdFormat::Interstitial], 0);
}

TEST_F(AdServiceTest, ReadinessIsLearnedOnlyByThePoll) {
  Start();
  Tick();
  network.ready[AdFormat::Interstitial] = true;
  network.Tell([](host::AdNetworkListener& l) { l.OnAdLoaded(AdFormat::Interstitial, {}); });
  // The network has reported the load and is ready, yet the service does not take that report as
  // readiness.
  EXPECT_FALSE(service.InterstitialReady());
  Seconds(1.1f);
  EXPECT_TRUE(service.InterstitialReady());
}

TEST_F(AdServiceTest, ARewardedLoadHoldsTheInterstitialCountdownStill) {
  Start();
  Tick();
  FailLoad(AdFormat::Interstitial);  // 2 s to the next try
  service.LoadRewarded();
  Tick();
  EXPECT_EQ(network.loads[AdFormat::Rewarded], 1);
  // Read once the rewarded load has gone out. That load never gets an answer here, so it holds the
  // countdown for the full 3 s, well past the 2 s retry.
  const float before = service.InterstitialLoadTimer();
  Seconds(3.f);
  EXPECT_FLOAT_EQ(service.InterstitialLoadTimer(), before) << "the rewarded ad is loading";
  EXPECT_EQ(network.loads[AdFormat::Interstitial], 1);
}

TEST_F(AdServiceTest, LoadRewardedCutsALongRetryShort) {
  Start();
  service.LoadRewarded();
  Tick();
  // Six reports take the delay through 2, 4, 8, 16 and 32 to 64 s.
  for (int i = 0; i < 6; ++i) FailLoad(AdFormat::Rewarded);
  EXPECT_FLOAT_EQ(service.RewardedLoadTimer(), 64.f);
  // A waiting retry is replaced by a load at the next update, so the player need not sit out the
  // 64 s.
  service.LoadRewarded();
  Tick();
  EXPECT_EQ(network.loads[AdFormat::Rewarded], 2);
  service.LoadRewarded();  // loading: nothing more
  Tick();
  EXPECT_EQ(network.loads[AdFormat::Rewarded], 2);
}

TEST_F(AdServiceTest, AShowWithNothingReadyOrWhilePlayingEndsAtOnce) {
  Start();
  // The routine ends in its first step, so a caller that waits for it goes on without delay.
  util::ManualCoroutine none(service.CoShowInterstitial(), true);
  EXPECT_TRUE(none.Finished());
  EXPECT_FALSE(service.LastAdShown());
  EXPECT_EQ(network.shows[AdFormat::Interstitial], 0);

  Tick();
  network.ready[AdFormat::Interstitial] = true;
  // Long enough for the poll to come round and find the advertisement ready.
  Seconds(1.1f);
  util::ManualCoroutine first(service.CoShowInterstitial(), true);
  ASSERT_TRUE(service.Playing());
  // The second request ends at once but leaves the first show running, and the network is asked to
  // show only once.
  util::ManualCoroutine second(service.CoShowInterstitial(), true);
  EXPECT_TRUE(second.Finished());
  EXPECT_EQ(network.shows[AdFormat::Interstitial], 1);
  Hidden(AdFormat::Interstitial);
  // The report changes the service's state; the waiting routine sees it at its next step.
  first.MoveNext();
  EXPECT_TRUE(first.Finished());
  EXPECT_TRUE(service.LastAdShown());
  EXPECT_FLOAT_EQ(service.InterstitialLoadTimer(), AdService::kQueue) << "reloaded";
}

TEST_F(AdServiceTest, TheEmergencyButtonShowsAfterFiveSecondsAndItsClickCountsAsShown) {
  host::RegisterUiComponents(Host().registry);
  host::SceneObject& object = Scene().CreateObject("EmergencyNextButton");
  // Set before Start, which hides the button. The scene owns it and the service only borrows the
  // pointer.
  service.emergencyNextButton = &object.AddComponent<host::Button>();
  Start();
  EXPECT_FALSE(object.ActiveSelf()) << "hidden at start";
  Tick();
  network.ready[AdFormat::Interstitial] = true;
  Seconds(1.1f);
  util::ManualCoroutine show(service.CoShowInterstitial(), true);
  // The advertisement never comes back.
  for (float t = 0; t < 4.9f; t += kFrame) {
    Tick();
    show.MoveNext();
  }
  EXPECT_FALSE(object.ActiveSelf());
  // Twelve more frames add 0.2 s to the 4.9 s above and so pass the five-second mark.
  for (int i = 0; i < 12; ++i) {
    Tick();
    show.MoveNext();
  }
  ASSERT_TRUE(object.ActiveSelf());
  service.emergencyNextButton->Click();
  // The click ends the show without any word from the network, so the game goes on even if the
  // advertisement never reports back.
  EXPECT_FALSE(service.Playing());
  EXPECT_TRUE(service.LastAdShown());
  EXPECT_FALSE(object.ActiveSelf());
  show.MoveNext();
  EXPECT_TRUE(show.Finished());
}

// Payment follows the received reward and not the fact that an advertisement was shown: one closed
// early counts as shown but pays nothing. After a finished one the service stays idle until asked,
// while the other two outcomes queue a reload.
TEST_F(AdServiceTest, OnlyAFinishedRewardedAdPaysItsOffer) {
  enum class Outcome { Finished, ClosedEarly, DisplayFailed };
  struct Case {
    const char* name;
    Outcome outcome;
    bool received, shown, paid;
    bool reloadQueued;
  };
  const Case cases[] = {
      {"watched to the end", Outcome::Finished, true, true, true, false},
      {"closed before the reward", Outcome::ClosedEarly, false, true, false, true},
      {"failed to display", Outcome::DisplayFailed, false, false, false, true},
  };
  testing_support::DataFolderScope folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HandNetwork net;
    corvel::AdEventLog log;
    AdService s({&net, nullptr, nullptr, {}});
    util::ManualCoroutine run(s.CoStart(&log), true);
    s.LoadRewarded();
    net.ready[AdFormat::Rewarded] = true;
    SetFrameTime(kFrame, kFrame);
    s.ManualUpdate();
    // The first update sends the load; this one covers 2 s, so the poll comes due and finds the
    // advertisement ready.
    SetFrameTime(kFrame, 2.f);
    s.ManualUpdate();
    ASSERT_TRUE(s.RewardedReady());

    // The offer's routine over services that forward to the service.
    auto services = std::make_shared<Forward>(s);
    drawfight::Data data;
    int paid = 0;
    // The first step of the offer already asks for the show, which is why the service is playing
    // on the next line.
    util::ManualCoroutine offer(drawfight::CoWatchRewarded(services, data, "growth_hp", [&paid](drawfight::Data&) { ++paid; }),
                                true);
    ASSERT_TRUE(s.Playing());
    if (c.outcome == Outcome::Finished) {
      // The reward is reported before the close, because the close is what ends the show.
      net.Tell([](host::AdNetworkListener& l) { l.OnRewardReceived({}); });
      net.Tell([](host::AdNetworkListener& l) { l.OnAdHidden(AdFormat::Rewarded, {}); });
    } else if (c.outcome == Outcome::ClosedEarly) {
      net.Tell([](host::AdNetworkListener& l) { l.OnAdHidden(AdFormat::Rewarded, {}); });
    } else {
      net.Tell([](host::AdNetworkListener& l) { l.OnAdDisplayFailed(AdFormat::Rewarded, {}, {}); });
    }
    offer.MoveNext();
    EXPECT_TRUE(offer.Finished());
    EXPECT_EQ(s.LastRewardedReceived(), c.received);
    EXPECT_EQ(s.LastAdShown(), c.shown);
    EXPECT_EQ(paid, c.paid ? 1 : 0);
    // Exact comparison works because the timer is set to the constant and no update has run since.
    EXPECT_EQ(s.RewardedLoadTimer() == AdService::kQueue, c.reloadQueued);
    if (!c.reloadQueued) EXPECT_LE(s.RewardedLoadTimer(), -AdService::kLimit) << "idle until asked";
    // Only a failed display sends this event; the empty check has to come first, since back() on
    // an empty list is undefined.
    const bool errorSent = !log.events.empty() && log.events.back().name == "AddService.RewardedDisplayFailed";
    EXPECT_EQ(errorSent, c.outcome == Outcome::DisplayFailed);
  }
}

TEST_F(AdServiceTest, RevenueGoesToAnalyticsOnlyAboveZero) {
  Start();
  host::AdInfo paid;
  paid.revenue = 0.02;
  network.Tell([&](host::AdNetworkListener& l) { l.OnAdRevenuePaid(AdFormat::Rewarded, paid); });
  paid.revenue = 0;
  network.Tell([&](host::AdNetworkListener& l) { l.OnAdRevenuePaid(AdFormat::Banner, paid); });
  // Two reports give one event, so the one with zero revenue left no trace.
  ASSERT_EQ(analytics.events.size(), 1u);
  const corvel::AdEventLog::Event& e = analytics.events[0];
  EXPECT_EQ(e.name, "cv_revenue");
  ASSERT_EQ(e.parameters.size(), 2u);
  EXPECT_EQ(e.parameters[0].name, "placement");
  EXPECT_EQ(std::get<std::string>(e.parameters[0].value), "rewarded");
  EXPECT_EQ(e.parameters[1].name, "revenue");
  EXPECT_DOUBLE_EQ(std::get<double>(e.parameters[1].value), 0.02);
}

TEST_F(AdServiceTest, CountryCodeAndConsentAreReadAtStart) {
  // Lower case on purpose: the country check has to accept it. Both values are set before Start,
  // which reads them.
  network.country = "cn";
  network.consent = host::ConsentDialogState::Applies;
  Start();
  EXPECT_TRUE(service.IsInChina());
  EXPECT_TRUE(service.NeedGdprDialog());
}

TEST_F(AdServiceTest, ANetworkThatDoesNotStartHoldsTheStartOnlyUntilTheTimeout) {
  network.initialized = false;
  service.sdkWaitTimeout = 2;
  Start();
  Seconds(1.f);
  EXPECT_FALSE(start->Finished());
  Seconds(1.1f);
  // After 2.1 s the wait is given up and the routine ends, but the service itself has not started
  // and has no keys yet.
  EXPECT_TRUE(start->Finished()) << "the services' start goes on";
  EXPECT_EQ(service.Keys(), nullptr);
  network.initialized = true;
  // The start routine is over, so the late start has to come from ManualUpdate; the load then goes
  // out one tick later.
  Tick();
  ASSERT_NE(service.Keys(), nullptr) << "the service starts once the network is up";
  Tick();
  EXPECT_EQ(network.loads[AdFormat::Interstitial], 1);
}

TEST_F(AdServiceTest, HideBannerIsCarriedOutByTheNextUpdate) {
  Start();
  // Only notes the wish; the network hears of it in the next ManualUpdate.
  service.HideBanner();
  EXPECT_EQ(network.bannerHides, 0);
  Tick();
  EXPECT_EQ(network.bannerHides, 1);
}

TEST_F(AdServiceTest, ConversionValueWithinTheFirstDay) {
  EXPECT_EQ(AdService::ConversionValue(2, 3), 6);
  // The result is capped at 63.
  EXPECT_EQ(AdService::ConversionValue(0, 100), 63);
  Start();
  Tick();
  double now = 0;
  ASSERT_TRUE(AdService::ParseUtc("2020-01-01T00:00:00Z", now));
  // Sets the wall clock to one hour after the parsed date. The first install date below is then an
  // hour old, the second two days and an hour.
  auto wall = std::make_unique<host::ManualWallClock>(
      host::WallClock::TimePoint(std::chrono::duration_cast<host::WallClock::TimePoint::duration>(
          std::chrono::duration<double>(now + 3600))));
  Host().SetWallClock(std::move(wall));
  service.TryUpdateConversionValue(2, 3, "2020-01-01T00:00:00");
  EXPECT_EQ(device.conversionValue, 6);
  // Reset to a value that the calls below would overwrite if they sent anything.
  device.conversionValue = -1;
  service.TryUpdateConversionValue(2, 3, "2019-12-30T00:00:00");
  EXPECT_EQ(device.conversionValue, -1) << "after the first day";
  service.TryUpdateConversionValue(2, 3, "not a date");
  EXPECT_EQ(device.conversionValue, -1);
}

}  // namespace
