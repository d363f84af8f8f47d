// Whole levels through the real loop: won by the built-in player, lost by a
// fall, the end sequences, and the same run twice.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/GameParts.h"
#include "frame/MainManager.h"
#include "engine/core/storage.h"
#include "stroke/InputScript.h"
#include "tests/frame/game_fixture.h"

namespace drawfight::testing {
namespace {

// The game's own HUD, except that the reward window notes the save file as
// it opens.
class RewardWatchingHud final : public LevelHud {
 public:
  RewardWatchingHud(std::unique_ptr<LevelHud> hud, std::function<void()> onReward)
      : hud_(std::move(hud)), onReward_(std::move(onReward)) {}
  void StartLevel(Data& data) override { hud_->StartLevel(data); }
  void StartSkillPreview(Data& data) override { hud_->StartSkillPreview(data); }
  host::Routine CoStartSkillPreview(Data& data) override { return hud_->CoStartSkillPreview(data); }
  void EndSkillPreview(Data& data) override { hud_->EndSkillPreview(data); }
  bool RetryClicked() const override { return hud_->RetryClicked(); }
  bool SettingsClicked() const override { return hud_->SettingsClicked(); }
  void PlayHit(Data& data, const AttackData& attack) override { hud_->PlayHit(data, attack); }
  void DamagePlayer(Data& data) override { hud_->DamagePlayer(data); }
  host::Routine CoClearLevel(Data& data) override { return hud_->CoClearLevel(data); }
  host::Routine CoFailLevel(Data& data) override { return hud_->CoFailLevel(data); }
  void OnOpenRewardSkill() override {
    onReward_();
    hud_->OnOpenRewardSkill();
  }
  host::Routine CoOpenRewardSkill(Data& data) override { return hud_->CoOpenRewardSkill(data); }
  host::Routine CoOpenSettingWindow(Data& data) override { return hud_->CoOpenSettingWindow(data); }
  host::Routine CoOpenNetworkErrorWindow(Data& data) override { return hud_->CoOpenNetworkErrorWindow(data); }
  std::optional<glm::vec2> ControlScreenPoint(std::string_view name) const override {
    return hud_->ControlScreenPoint(name);
  }
  bool HasControls() const override { return hud_->HasControls(); }

 private:
  std::unique_ptr<LevelHud> hud_;
  std::function<void()> onReward_;
};

class GameScenario : public GameFixture {};

TEST_F(GameScenario, LastEnemysKnockOutClearsSavesAndStartsTheNextLevel) {
  GameOptions options;
  options.autoplay = true;
  Boot(options);
  std::string savedAtReward;
  GameWiring& wiring = session->Main().wiring;
  wiring.makeHud = [&, makeHud = wiring.makeHud](Data& data, Level& level) {
    return std::make_unique<RewardWatchingHud>(makeHud(data, level), [&] { savedAtReward = SavedText(); });
  };
  RunUntilPlaying();
  TheEnemy().hp = 1.f;      // the built-in player's first hit knocks it out
  ThePlayer().hp = 1000.f;  // and the opponent's hits meanwhile do not end the level first
  ASSERT_TRUE(RunUntil([&] { return EventsOf(game_event::kLevelStart).size() >= 2; }, 60 * 60));

  const auto knockOuts = EventsOf(game_event::kKnockOut);
  const auto cleared = EventsOf(game_event::kLevelCleared);
  ASSERT_EQ(cleared.size(), 1u);
  ASSERT_FALSE(knockOuts.empty());
  EXPECT_EQ(knockOuts.front().fields["fighter"], "Enemy_1");
  EXPECT_LE(knockOuts.front().frame, cleared.front().frame);
  EXPECT_EQ(cleared.front().fields["level"], 1);
  EXPECT_EQ(EventsOf(game_event::kLevelStart)[1].fields["level"], 2);
  EXPECT_EQ(D().user.level, 2);
  // Neither level's parse is kept once its level object exists.
  EXPECT_FALSE(context->resources.IsCached("Levels/Level_01"));
  EXPECT_FALSE(context->resources.IsCached("Levels/Level_02"));
  EXPECT_GE(D().user.coin, 100);
  // Saved before the reward window opens: closing the game there keeps the level.
  EXPECT_NE(savedAtReward.find("\"level\":2"), std::string::npos) << savedAtReward;
  EXPECT_NE(SavedText().find("\"coin\":" + std::to_string(D().user.coin)), std::string::npos);

  // The next level's fighters touch for real: the old level, destroyed at
  // the end of the frame the new one was made in, left it its contacts.
  const size_t hitsBefore = EventsOf(game_event::kHit).size();
  EXPECT_TRUE(RunUntil([&] { return EventsOf(game_event::kHit).size() > hitsBefore; }, 60 * 30));
}

TEST_F(GameScenario, FallingOffTheStageFailsTheLevel) {
  Boot();
  RunUntilPlaying();
  ThePlayer().rig->PlaceBody({40.f, 2.f, 0.f});  // beyond the end of the road
  ASSERT_TRUE(RunUntil([&] { return !EventsOf(game_event::kLevelFailed).empty(); }, 600));
  EXPECT_TRUE(ThePlayer().killed);
  ASSERT_TRUE(RunUntil([&] { return EventsOf(game_event::kLevelStart).size() >= 2; }, 600));
  EXPECT_EQ(EventsOf(game_event::kLevelStart)[1].fields["level"], 1) << "a failed level is played again";
  EXPECT_EQ(D().user.level, 1);
  EXPECT_NE(SavedText().find("\"level\":1"), std::string::npos);
}

TEST_F(GameScenario, EndSequencesDropTheHitsTheirPhysicsFinds) {
  struct Case {
    const char* name;
    bool cleared;
  };
  for (const Case& c : {Case{"clear", true}, Case{"fail", false}}) {
    SCOPED_TRACE(c.name);
    events.clear();
    session.reset();
    Boot();
    RunUntilPlaying();
    (c.cleared ? D().level.cleared : D().level.failed) = true;
    Frame();  // the end sequence's banner begins
    for (int i = 0; i < 10; ++i) {
      D().level.playerAttacks.push_back(Hit(ThePlayer(), TheEnemy()));
      D().level.enemyAttacks.push_back(Hit(TheEnemy(), ThePlayer(), 1.0));
      Frame();
      EXPECT_TRUE(D().level.playerAttacks.empty());
      EXPECT_TRUE(D().level.enemyAttacks.empty());
    }
  }
}

TEST_F(GameScenario, OneHitPerFrameWhateverTheContacts) {
  GameOptions options;
  options.autoplay = true;
  Boot(options);
  // How many contacts (both sides) were pending after each physics step of a frame.
  std::map<std::int64_t, size_t> pending;
  GameWiring& wiring = session->Main().wiring;
  auto simulate = wiring.simulatePhysics;
  wiring.simulatePhysics = [&, simulate](float seconds) {
    simulate(seconds);
    size_t& most = pending[context->time.frameCount];
    most = std::max(most, D().level.playerAttacks.size() + D().level.enemyAttacks.size());
  };
  // Until some frame was crowded, so the rule is tested where it matters.
  auto crowdedFrames = [&] {
    int n = 0;
    for (const auto& [frame, count] : pending) n += count >= 2;
    return n;
  };
  RunUntil([&] { return EventsOf(game_event::kHit).size() >= 8 && crowdedFrames() > 0; }, 60 * 240);

  std::map<std::int64_t, int> hitsByFrame;
  for (const StampedEvent& e : EventsOf(game_event::kHit)) ++hitsByFrame[e.frame];
  EXPECT_GT(crowdedFrames(), 0) << "no frame had several contacts at once";
  for (const auto& [frame, hits] : hitsByFrame) EXPECT_EQ(hits, 1) << "frame " << frame;
}

TEST(HeadlessRun, SameSeedSameLines) {
  auto run = [](std::uint64_t seed) {
    testing_support::TempDir dir;
    GameOptions options;
    options.autoplay = true;
    options.levels = 3;
    options.dataDir = dir.Path().string();
    std::ostringstream out;
    EXPECT_EQ(RunHeadlessGame(options, seed, out, app::WholeGame()), 0);
    return out.str();
  };
  const std::string first = run(7);
  EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 4) << first;  // three levels and the summary
  EXPECT_EQ(run(7), first);
}

// A run stops after the last level's end sequence, so the clear it reports
// is also in the save file the next run starts from.
TEST(HeadlessRun, TheLastLevelOfARunIsSaved) {
  testing_support::TempDir dir;
  GameOptions options;
  options.autoplay = true;
  ASSERT_FALSE(ParseLevelRange("1-1", options));
  options.dataDir = dir.Path().string();
  std::ostringstream out;
  ASSERT_EQ(RunHeadlessGame(options, 7, out, app::WholeGame()), 0);
  ASSERT_NE(out.str().find("level 1 cleared"), std::string::npos) << out.str();
  std::ifstream save(dir.Path() / "SaveData" / "UserData" / "user_data.txt");
  std::stringstream text;
  text << save.rdbuf();
  EXPECT_NE(text.str().find("\"level\":2,"), std::string::npos) << text.str();
}

// Plays one level headless, with the built-in player or with a script, and
// gives the level's report line and what the finger did.
struct OneLevel {
  std::string line;
  InputScript input;
};
OneLevel PlayOneLevel(bool autoplay, const InputScript* script) {
  testing_support::TempDir dir;
  host::HostContext::Options contextOptions;
  contextOptions.seed = 11;
  contextOptions.virtualClock = true;  // as a headless run: the recording replays exactly
  host::ScopedHostContext context(contextOptions);
  host::FrameLoop loop(*context);
  InputRecorder recorder(*context);
  std::unique_ptr<InputScriptPlayer> player;
  if (script) player = std::make_unique<InputScriptPlayer>(*script);
  GameOptions options;
  options.autoplay = autoplay;
  options.seed = 11;
  options.levels = 1;
  options.dataDir = dir.Path().string();
  OneLevel result;
  {
    std::unique_ptr<GameSession> session = BootGame(*context, options, app::WholeGame());
    for (int frame = 0; frame < 60 * 120 && !session->Finished(); ++frame) {
      if (player) player->BeforeFrame(loop, *context);
      session->BeforeFrame(loop);
      loop.RunFrame();
      session->AfterFrame();
    }
    if (!session->Report().Lines().empty()) result.line = LevelReport::Format(session->Report().Lines().front());
  }
  result.input = recorder.Script();
  return result;
}

// A recording replays the level exactly: the recorded points are the
// points the built-in player gave, to the last bit (a point scaled to the
// same screen size and back once came back a bit off, and the fight went
// another way within seconds).
TEST(HeadlessRun, RecordedFingerPlaysTheSameLevelAgain) {
  const OneLevel played = PlayOneLevel(true, nullptr);
  ASSERT_FALSE(played.line.empty());
  ASSERT_FALSE(played.input.events.empty());
  EXPECT_EQ(PlayOneLevel(false, &played.input).line, played.line);
}

}  // namespace
}  // namespace drawfight::testing
