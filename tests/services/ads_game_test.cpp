// Whole headless runs with the game's own advertising: interstitials come
// at the user's pacing and are counted in the save only when shown; with no
// fill there are none; the same seed plays the same run.
#include <gtest/gtest.h>

#include "app/GameAds.h"
#include "app/GameParts.h"
#include "engine/core/storage.h"
#include "frame/GameSession.h"
#include "progression/user_data.h"
#include "tests/support/SteppingFixture.h"

namespace drawfight::testing {
namespace {

// What one run leaves behind once its session and folder are gone: the events whose type starts
// with ad_, in arrival order, the closing report, and the raw bytes of the save file.
struct AdRun {
  std::vector<StampedEvent> ads;
  std::string report;
  std::string save;
};

// Boots the whole game on autoplay and steps it until it finishes. The game, the context and the
// ad network all get seed 3, so two calls can differ only through the settings text and the level
// count.
AdRun PlayWithAds(const std::string& ads, int levels) {
  // Declared before the context and the session, so it is destroyed after both of them.
  testing_support::TempDir dir;
  host::HostContext::Options contextOptions;
  contextOptions.seed = 3;
  host::ScopedHostContext context(contextOptions);
  host::FrameLoop loop(*context);
  GameOptions options;
  options.autoplay = true;
  options.seed = 3;
  options.levels = levels;
  options.dataDir = dir.Path().string();
  AdRun run;
  {
    std::unique_ptr<GameSession> session = BootGame(*context, options, app::WithLocalAds(app::WholeGame(), ads, 3));
    session->Events().Listen([&run](const StampedEvent& e) {
      // rfind with start position 0 can match only at the very beginning, which makes this a
      // prefix test.
      if (e.type.rfind("ad_", 0) == 0) run.ads.push_back(e);
    });
    // The cap is 36,000 frames, ten minutes at 60 frames a second, so a session that never
    // finishes cannot hang the test.
    for (int frame = 0; frame < 60 * 60 * 10 && !session->Finished(); ++frame) {
      session->BeforeFrame(loop);
      loop.RunFrame();
      session->AfterFrame();
    }
    run.report = session->Report().Text();
    // Read while the session is still alive, so the tests see what play itself has stored and
    // nothing written on shutdown.
    run.save = context->storage->ReadFile(progression::UserData::kSavePath).bytes;
  }
  return run;
}

int Count(const AdRun& run, const std::string& type, const std::string& kind) {
  int n = 0;
  // An event without a kind reads as an empty string and so is not counted for a named kind.
  for (const StampedEvent& e : run.ads) n += e.type == type && e.fields.value("kind", "") == kind;
  return n;
}

TEST(AdsInAWholeRun, InterstitialsComeAtThePacingAndEachShownOneIsCounted) {
  const AdRun run = PlayWithAds("fill=1,rewarded-offer=0", 5);
  const int shown = Count(run, "ad_shown", "interstitial");
  ASSERT_GT(shown, 0) << run.report;
  // The comma after the number ends it, so a count of 1 cannot match a stored 12.
  EXPECT_NE(run.save.find("\"interstitialCount\":" + std::to_string(shown) + ","), std::string::npos) << run.save;
  // Real time (the wall clock of a headless run) from an interstitial's end
  // to the next one is more than the 30 s interval.
  double lastClosed = -1;
  for (const StampedEvent& e : run.ads) {
    if (e.fields.value("kind", "") != "interstitial") continue;
    if (e.type == "ad_closed") lastClosed = e.realTime;
    if (e.type == "ad_shown") {
      // Before the first close lastClosed is -1 and is raised to 0, so the first interstitial is
      // measured from the start of the clock and must also wait more than 30 s.
      EXPECT_GT(e.realTime - std::max(lastClosed, 0.0), 30.0);
    }
  }
  EXPECT_EQ(Count(run, "ad_shown", "banner"), 1);
}

TEST(AdsInAWholeRun, WithNoFillNoInterstitialIsShownOrCounted) {
  const AdRun run = PlayWithAds("fill=0", 3);
  EXPECT_EQ(Count(run, "ad_shown", "interstitial"), 0);
  EXPECT_NE(run.save.find("\"interstitialCount\":0,"), std::string::npos);
}

TEST(AdsInAWholeRun, AnAdvertisementThatNeverComesBackIsSkippedWithTheEmergencyButton) {
  const AdRun run = PlayWithAds("hang=1,rewarded-offer=0", 4);
  int skipped = 0;
  for (const StampedEvent& e : run.ads) skipped += e.type == "ad_skipped";
  ASSERT_GT(skipped, 0) << run.report;
  EXPECT_EQ(Count(run, "ad_shown", "interstitial"), 0) << "nothing was ever drawn";
  EXPECT_NE(run.save.find("\"interstitialCount\":" + std::to_string(skipped) + ","), std::string::npos)
      << "a skip counts as seen";
}

TEST(AdsInAWholeRun, TheSameSeedPlaysTheSameAdsAndLevels) {
  // The fractional chances leave the outcomes to the dice, so equal runs show that the rolls
  // repeat too.
  const AdRun a = PlayWithAds("fill=0.7,rewarded-offer=1,close-early=0.5,display-fail=0.2", 3);
  const AdRun b = PlayWithAds("fill=0.7,rewarded-offer=1,close-early=0.5,display-fail=0.2", 3);
  EXPECT_EQ(a.report, b.report);
  // Stops here on a mismatch, since the loop indexes both lists by the length of the first.
  ASSERT_EQ(a.ads.size(), b.ads.size());
  for (size_t i = 0; i < a.ads.size(); ++i) {
    // Events are compared by frame number and fields; their real time is left out.
    EXPECT_EQ(a.ads[i].frame, b.ads[i].frame);
    EXPECT_EQ(a.ads[i].fields, b.ads[i].fields);
  }
}

}  // namespace
}  // namespace drawfight::testing
