/*
 * Checks how SoundManager shares out channels, fades music and caches clips, on a fake device
 * whose time moves only when the test moves it. Run steps the manager and then the device by the
 * same frame, so a clip's end can be worked out from its length. Effects use voices 0 to 3 and
 * music voices 4 and 5; the tests read these voices, the gains and the unloaded clips directly
 * from the fake.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.h"
#include "services/SoundManager.h"
#include "tests/services/FakeAudio.h"

namespace {

using drawfight::SoundManager;
using services_test::FakeAudio;

constexpr float kFrame = 1.f / 60.f;

// Four effect channels and two music channels on a fake device.
class SoundManagerTest : public ::testing::Test {
 protected:
  SoundManagerTest() : audio_(6, Lengths()), sound_(audio_, audio_.Resolve(), Settings()) {}

  // "Text" resolves to a path but its negative length makes LoadClip fail, while a name that is
  // not listed already fails to resolve. The two ways of failing can thus be tested apart.
  static std::map<std::string, double> Lengths() {
    return {{"Sounds/Damage", 0.2},  {"Sounds/A", 1.0},      {"Sounds/B", 0.5},      {"Sounds/C", 2.0},
            {"Sounds/D", 0.8},       {"Sounds/E", 0.3},      {"Sounds/Loop", 1.0},   {"Sounds/MusicA", 4.0},
            {"Sounds/MusicB", 4.0}, {"Sounds/Text", -1}};
  }
  static SoundManager::Settings Settings() {
    SoundManager::Settings s;
    // Smaller than the number of effect channels, so a third clip is enough to force an eviction
    // and four playing clips exceed the limit.
    s.clipCacheSize = 2;
    return s;
  }
  // Runs the manager and the device for `seconds` in frames.
  void Run(float seconds) {
    // The slack of 1e-4 absorbs the rounding of the summed float: Run(kFrame) is exactly one frame
    // and Run(0.1f) six, not seven.
    for (float t = 0; t < seconds - 1e-4f; t += kFrame) {
      sound_.ManualUpdate(kFrame);
      audio_.Advance(kFrame);
    }
  }

  // Declared before sound_, which is built from it and whose resolver points to it.
  FakeAudio audio_;
  SoundManager sound_;
};

// Plays and channels belong together by position, so both lists of a row need the same length.
struct ChannelCase {
  const char* what;
  std::vector<std::string> plays;  ///< one per frame; "~X" plays X as a loop
  std::vector<int> channels;       ///< the index each play returns
};

TEST_F(SoundManagerTest, EffectsChooseTheirChannel) {
  // In the second row the plays start a frame apart with 1.0, 0.5, 2.0 and 0.8 s to run, so B on
  // channel 1 ends first and E takes its place. In the last row C is the longest clip, but it is
  // the only one that does not loop, so D replaces it on channel 3.
  const ChannelCase cases[] = {
      {"the same effect restarts its channel", {"Damage", "Damage", "Damage", "Damage", "Damage"}, {0, 0, 0, 0, 0}},
      {"a fifth effect replaces the one that ends first", {"A", "B", "C", "D", "E"}, {0, 1, 2, 3, 1}},
      {"the same name wins over a free channel", {"A", "B", "A"}, {0, 1, 0}},
      {"loops everywhere: refused", {"~Loop", "~A", "~B", "~C", "D"}, {0, 1, 2, 3, SoundManager::kRefused}},
      {"loops are never the oldest", {"~Loop", "~A", "~B", "C", "D"}, {0, 1, 2, 3, 3}},
  };
  for (const ChannelCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Empties the channels between rows, so that each row counts from channel 0 again.
    sound_.StopAll(true);
    Run(kFrame);
    std::vector<int> got;
    for (const std::string& play : c.plays) {
      const bool loop = play[0] == '~';
      got.push_back(sound_.PlaySe(loop ? play.substr(1) : play, 0, loop));
      // The frame between plays lets each one start on the device and gives them different ending
      // times.
      Run(kFrame);
    }
    EXPECT_EQ(got, c.channels);
  }
}

TEST_F(SoundManagerTest, RefusesMutedAndSilentPlays) {
  EXPECT_EQ(sound_.PlaySe("A", -80), SoundManager::kRefused) << "-80 dB is silence";
  // One decibel above the limit is played, and on channel 0, so the refused play before it took no
  // channel.
  EXPECT_EQ(sound_.PlaySe("A", -79), 0);
  sound_.SetMasterVolume(-40);
  // Neither value is silent alone, but -40 and -40 make -80 dB, which is the limit.
  EXPECT_EQ(sound_.PlaySe("B", -40), SoundManager::kRefused) << "master and volume add up";
  // The master volume is restored first, so that the last refusal can come only from muting.
  sound_.SetMasterVolume(0);
  sound_.SetMuted(true);
  EXPECT_EQ(sound_.PlaySe("B"), SoundManager::kRefused);
}

TEST_F(SoundManagerTest, MutingStopsEverythingAtOnce) {
  // After the name, as the tests here use them, come the volume in dB, the loop, the fade-out, the
  // fade-in and the overlap in seconds, and a last flag.
  sound_.PlayBgm("MusicA", 0, true, 0, 0, 0, true);
  sound_.PlaySe("A");
  sound_.PlaySe("Loop", 0, true);
  Run(0.1f);
  ASSERT_TRUE(sound_.BgmPlaying());
  sound_.SetMuted(true);
  sound_.StopAll(true);
  // No frame runs between StopAll and this check, so the voices have to stop within the call
  // itself.
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(audio_.IsPlaying(i)) << "voice " << i;
  EXPECT_FALSE(sound_.BgmPlaying());
  sound_.PlayBgm("MusicB");
  Run(0.5f);
  EXPECT_FALSE(sound_.BgmPlaying()) << "no music starts while muted";
}

// The new music starts at fadeOut minus overlap and the old one stops at fadeOut: 2 s with 0.5 s
// of overlap gives 1.5 s and 2 s. With both equal, the new music starts at once.
struct FadeCase {
  float fadeOut, overlap;
  float newStarts;  ///< s after the change
  float oldStops;   ///< s after the change
};

TEST_F(SoundManagerTest, MusicCrossFadesOnTime) {
  const FadeCase cases[] = {{1.f, 0.5f, 0.5f, 1.f}, {1.f, 0.f, 1.f, 1.f}, {0.5f, 0.5f, 0.f, 0.5f}, {2.f, 0.5f, 1.5f, 2.f}};
  for (const FadeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "fade out " << c.fadeOut << " s, overlap " << c.overlap << " s");
    sound_.StopAll(true);
    sound_.PlayBgm("MusicA", 0, true, 0, 0, 0, false);
    Run(0.2f);
    // The next index is 0 or 1 and the current music is on the other one: with next at 1, the old
    // voice is 4 and the new one 5. Both are worked out before MusicB is requested, and again for
    // each row, because the channels change roles from one piece to the next.
    const int oldVoice = 4 + (1 - sound_.NextBgmChannelIndex());
    const int newVoice = 4 + sound_.NextBgmChannelIndex();
    ASSERT_TRUE(audio_.IsPlaying(oldVoice));
    sound_.PlayBgm("MusicB", 0, true, c.fadeOut, 0, c.overlap, false);
    // -1 stands for not seen yet. If a start or stop never comes, it stays and lies well outside
    // the tolerance below.
    float started = -1, stopped = -1;
    // The voices are looked at before the frame runs, so t is the time that has already passed
    // since the change. 3 s cover the longest fade of 2 s.
    for (float t = 0; t < 3.f; t += kFrame) {
      if (started < 0 && audio_.IsPlaying(newVoice)) started = t;
      if (stopped < 0 && !audio_.IsPlaying(oldVoice)) stopped = t;
      Run(kFrame);
    }
    EXPECT_NEAR(started, c.newStarts, 2.5f * kFrame);
    EXPECT_NEAR(stopped, c.oldStops, 2.5f * kFrame);
    EXPECT_EQ(sound_.BgmName(), "MusicB");
  }
}

TEST_F(SoundManagerTest, MusicFadesInToItsLevel) {
  sound_.PlayBgm("MusicA", -6, true, 0, 1.f, 0, false);
  Run(0.5f);
  const float halfway = audio_.gains[4];
  Run(1.f);
  // The comparison is in linear gain: halfway through the 1 s fade, less than half of the final
  // gain is reached. At 1.5 s the fade is over and the gain has to match the requested level.
  EXPECT_LT(halfway, drawfight::FromDecibel(-6) * 0.5f);
  EXPECT_NEAR(audio_.gains[4], drawfight::FromDecibel(-6), 1e-4f);
}

TEST_F(SoundManagerTest, ReservedMusicWaitsForTheCurrentOneToEnd) {
  // Not looped, since the reserved music waits for an end that a loop never reaches. MusicA lasts
  // 4 s: the first check is at 2.1 s, the second at 4.3 s.
  sound_.PlayBgm("MusicA", 0, false, 0, 0, 0, false);
  Run(0.1f);
  sound_.ReserveBgm("MusicB", 0, true, 0, false);
  Run(2.f);
  EXPECT_FALSE(audio_.IsPlaying(5)) << "MusicA still plays";
  Run(2.2f);
  EXPECT_TRUE(audio_.IsPlaying(5));
  // MusicA was started without a loop, so this answer can only be about MusicB.
  EXPECT_TRUE(sound_.BgmLooping());
}

TEST_F(SoundManagerTest, CacheEvictsTheLeastRecentlyRequestedUnusedClip) {
  // Cache size 2: each clip plays out, then counts as unreferenced.
  for (const char* name : {"A", "B"}) {
    sound_.PlaySe(name);
    Run(1.1f);
  }
  sound_.Preload("A");  // A is requested again: B is now the least recent
  // The order of requests is now C, A, B with room for two, so B has to go.
  sound_.PlaySe("C");
  Run(kFrame);
  EXPECT_EQ(audio_.unloaded, (std::vector<std::string>{"Sounds/B"}));
  EXPECT_EQ(sound_.Clips().Ranking(), (std::vector<std::string>{"C", "A"}));
  // The order becomes B, C, A. C lasts 2 s and still plays, while A finished long ago and can be
  // unloaded.
  sound_.PlaySe("B");  // loads B again; A is the least recent now
  Run(kFrame);
  EXPECT_EQ(audio_.unloaded, (std::vector<std::string>{"Sounds/B", "Sounds/A"}));
  // The loads are A, B, C and B again; the Preload of A found it still in the cache and loaded
  // nothing.
  EXPECT_EQ(audio_.loads, 4);
}

TEST_F(SoundManagerTest, CacheKeepsClipsInUse) {
  sound_.PlaySe("Loop", 0, true);
  sound_.PlaySe("A");
  sound_.PlaySe("B");
  sound_.PlaySe("C");
  Run(kFrame);
  EXPECT_TRUE(audio_.unloaded.empty()) << "every clip is referenced by a playing channel";
  // The size of 2 is no hard limit: clips in use stay loaded beyond it.
  EXPECT_EQ(sound_.Clips().Count(), 4);
}

TEST_F(SoundManagerTest, UnloadableClipsLogOnceAndPlayNothing) {
  const std::pair<const char*, const char*> cases[] = {{"Nope", "can't load asset name=Nope"},
                                                        {"Text", "the asset is not AudioClip type="}};
  for (const auto& [name, message] : cases) {
    SCOPED_TRACE(name);
    std::vector<std::string> errors;
    // The listener writes into this round's list by reference, so it has to be removed before the
    // round ends.
    const int id = host::Log::AddListener([&](const host::LogMessage& m) {
      if (m.level == host::LogLevel::Error) errors.push_back(m.text);
    });
    sound_.PlaySe(name);
    Run(0.1f);
    // The second request of the same name has to be remembered as a failure: it plays nothing and
    // adds no second error.
    sound_.PlaySe(name);
    Run(0.1f);
    host::Log::RemoveListener(id);
    // Stops the test here if the list is empty, since the next line reads its first entry.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(message), std::string::npos) << errors[0];
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(audio_.IsPlaying(i));
  }
}

TEST_F(SoundManagerTest, PauseHoldsEffectsWhereTheyStand) {
  sound_.PlaySe("A");
  Run(0.5f);
  sound_.SetPaused(true);
  // Manager and device both go on being stepped. Without the hold, A with its 1.0 s would end
  // during these 2 s; with it, A stands at 0.5 s and the 0.6 s below carry it past its end.
  Run(2.f);
  EXPECT_TRUE(audio_.paused);
  EXPECT_TRUE(sound_.SeChannel(0).Busy()) << "time away does not end the effect";
  sound_.SetPaused(false);
  Run(0.6f);
  EXPECT_FALSE(sound_.SeChannel(0).Busy());
}

}  // namespace
