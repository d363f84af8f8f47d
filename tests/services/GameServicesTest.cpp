/*
 * Runs GameServices on a fake six-voice sound device and a fresh data folder, with LocalServices
 * behind it. Each test reports level or interface events or changes the shared Data, steps the
 * services by whole frames, and then reads the outcome from the playing voices, the list of
 * started clips or the analytics file. Requested sounds start in ManualUpdate and not at the call,
 * so a test has to step a frame before it looks.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/core/context.h"
#include "engine/core/storage.h"
#include "records/Data.h"
#include "services/GameServices.h"
#include "services/LocalServices.h"
#include "tests/services/FakeAudio.h"
#include "tests/support/SteppingFixture.h"

namespace {

using drawfight::GameServices;

// The shipped services on a fake sound device, with a fresh data folder.
class GameServicesTest : public ::testing::Test {
 protected:
  // A sound missing from this table does not resolve to a path, so a test of a new effect has to
  // add its clip here first.
  GameServicesTest()
      : audio_(std::make_shared<services_test::FakeAudio>(
            6, std::map<std::string, double>{{"Sounds/Damage", 0.2}, {"Sounds/Whoosh", 0.4}, {"Sounds/Coin", 0.3},
                                             {"Sounds/BgmStart", 8.0}, {"Sounds/BgmLevel", 8.0},
                                             {"Sounds/WindowPop", 0.2}, {"Sounds/ButtonClick", 0.1},
                                             {"Sounds/Purchase", 0.5}, {"Sounds/SkillStart", 0.3}})),
        inner_(std::make_shared<drawfight::LocalServices>()) {
    data_ = std::make_unique<drawfight::Data>([](std::string_view) { return true; });
    // The resolver keeps a raw pointer to the fake device; audio_ is declared before services_ and
    // so outlives it.
    services_ = std::make_unique<GameServices>(inner_, audio_, host::CreateNullHaptics(), audio_->Resolve());
    services_->ManualStart(*data_, {});
  }
  ~GameServicesTest() override {
    // The services go first, while the data, the device and the host context they were started
    // with still exist.
    services_.reset();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) services_->ManualUpdate(1.0 / 60.0);
  }
  // A bool adds 0 or 1 to the sum. The 6 has to match the voice count given to the fake device in
  // the constructor.
  int PlayingVoices() const {
    int n = 0;
    for (int i = 0; i < 6; ++i) n += audio_->IsPlaying(i);
    return n;
  }

  // Members are built in the order they stand: the storage_ initializer writes through context_
  // and takes its path from dir_, so both have to come before it.
  host::ScopedHostContext context_;
  testing_support::TempDir dir_;
  // The stored files of the test's own game context.
  host::Storage& storage_ = *(context_->storage = std::make_shared<host::Storage>(dir_.Path()));
  std::shared_ptr<services_test::FakeAudio> audio_;
  std::shared_ptr<drawfight::LocalServices> inner_;
  std::unique_ptr<drawfight::Data> data_;
  std::unique_ptr<GameServices> services_;
};

TEST_F(GameServicesTest, MusicFollowsTheLevelAndTheSwitchSilencesEverything) {
  services_->OnLevelStart(*data_, true);
  Frames(2);
  EXPECT_EQ(services_->Sound().BgmName(), "BgmStart") << "the start screen's demonstration runs";
  data_->level.tutorial = false;
  // 70 frames are about 1.17 s, time for the change from the start screen's music to the level's.
  Frames(70);
  EXPECT_EQ(services_->Sound().BgmName(), "BgmLevel");
  services_->PlaySe("Damage");
  services_->OnGameEvent(drawfight::game_event::kStrokeReleased, {});
  Frames(1);
  // Three also means that the start screen's music has ended by now, since its voice would make a
  // fourth.
  EXPECT_EQ(PlayingVoices(), 3) << "the hit, the whoosh and the music";
  // Two effects sound, yet the inner services count only one.
  EXPECT_EQ(inner_->soundsPlayed, 1);

  // The switch is a plain field of Data and no call announces it; the services have to notice it
  // in their next update.
  data_->user.sound = false;
  Frames(1);
  EXPECT_EQ(PlayingVoices(), 0) << "everything stops in the frame the switch goes off";
  services_->PlaySe("Damage");
  services_->OnGameEvent(drawfight::game_event::kCoins, {});
  // Half a second shows that the requests made while the sound was off are dropped, not held back
  // and started late.
  Frames(30);
  EXPECT_EQ(PlayingVoices(), 0);

  data_->user.sound = true;
  Frames(60);
  EXPECT_EQ(services_->Sound().BgmName(), "BgmLevel") << "the music comes back with the switch";
}

// The interface's events sound as the fight's do: a window pops open, a
// close is a click, a purchase and an unlocked skill ring the till.
TEST_F(GameServicesTest, InterfaceEventsPlayTheirSounds) {
  // The unlock comes two frames after the growth, while the 0.5 s Purchase clip may still run, so
  // these rows also show that a repeated effect starts again.
  const struct {
    std::string_view event;
    nlohmann::ordered_json fields;
    std::string clip;
  } cases[] = {
      {drawfight::game_event::kWindowOpen, {{"window", "settings"}}, "Sounds/WindowPop"},
      {drawfight::game_event::kWindowClose, {{"window", "settings"}}, "Sounds/ButtonClick"},
      {drawfight::game_event::kGrowth, {{"stat", "hp"}}, "Sounds/Purchase"},
      {drawfight::game_event::kSkillUnlocked, {{"skill", "x"}}, "Sounds/Purchase"},
      {drawfight::game_event::kSkillStart, {{"fighter", "player"}}, "Sounds/SkillStart"},
  };
  for (const auto& c : cases) {
    audio_->played.clear();
    services_->OnGameEvent(c.event, c.fields);
    Frames(2);  // clips load on the next update
    // The whole list is compared, so a second effect or a piece of music started along with the
    // expected clip would fail the case too.
    EXPECT_EQ(audio_->played, std::vector<std::string>{c.clip}) << c.event;
  }
  data_->user.sound = false;
  Frames(1);
  // Cleared after the frame in which the switch takes effect, so that only the window's event can
  // add to the list.
  audio_->played.clear();
  services_->OnGameEvent(drawfight::game_event::kWindowOpen, {{"window", "settings"}});
  Frames(2);
  EXPECT_TRUE(audio_->played.empty()) << "the sound switch silences the interface too";
}

TEST_F(GameServicesTest, LevelEventsReachTheAnalyticsLog) {
  services_->OnLevelStart(*data_, true);
  Frames(30);
  services_->OnLevelFail(*data_, true);
  services_->OnLevelStart(*data_, true);
  services_->OnLevelEnd(*data_, true);
  Frames(1);
  // The file is read while the services are still alive, so each line has to be written out by the
  // end of the frame and not at shutdown.
  std::ifstream in(dir_.Path() / drawfight::JsonLinesAnalytics::kFileName);
  std::vector<std::string> events;
  for (std::string line; std::getline(in, line);) {
    const auto json = nlohmann::json::parse(line);
    // Lines without an "event" field are passed over; a line that is not JSON makes parse throw
    // and fails the test.
    if (json.contains("event")) events.push_back(json["event"].get<std::string>());
  }
  // app_open comes from the ManualStart in the fixture, not from this test. A failed level is
  // logged with the cv_ prefix, a started or finished one without it.
  EXPECT_EQ(events, (std::vector<std::string>{"app_open", "level_start", "cv_level_fail", "level_start", "level_end"}));
}

}  // namespace
