// The whole game as the program plays it (real stage, cameras, level
// interface and active-ragdoll fighters on the physics world), headless on
// the virtual clock: the built-in player clears levels, the same seed plays
// the same run, and the skill markers sit on the fighter's limbs.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <sstream>

#include "app/GameParts.h"
#include "fighters/ActiveRagdollRig.h"
#include "fighters/Enemy.h"
#include "fighters/Player.h"
#include "frame/LevelRig.h"
#include "frame/LevelUtil.h"
#include "engine/ui/rect_transform.h"
#include "stroke/PlayerSkillUi.h"
#include "tests/support/SteppingFixture.h"

namespace drawfight::testing {
namespace {

struct WholeRun {
  std::string text;
  int exitCode = 0;
};

WholeRun PlayWholeGame(int levels, std::uint64_t seed) {
  testing_support::TempDir dir;
  GameOptions options;
  options.autoplay = true;
  options.levels = levels;
  options.dataDir = dir.Path().string();
  std::ostringstream out;
  WholeRun run;
  run.exitCode = RunHeadlessGame(options, seed, out, app::WholeGame());
  run.text = out.str();
  return run;
}

int CountWord(const std::string& text, const std::string& word) {
  int count = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
  return count;
}

TEST(WholeGame, AutoplayClearsLevelsAndTheSameSeedPlaysTheSameRun) {
  const WholeRun first = PlayWholeGame(3, 7);
  EXPECT_EQ(first.exitCode, 0) << first.text;
  // Three level lines and the summary; no level ran into the frame limit.
  EXPECT_EQ(std::count(first.text.begin(), first.text.end(), '\n'), 4) << first.text;
  EXPECT_EQ(CountWord(first.text, "unfinished"), 0) << first.text;
  EXPECT_GE(CountWord(first.text, " cleared "), 2) << first.text;

  const WholeRun second = PlayWholeGame(3, 7);
  EXPECT_EQ(second.text, first.text);
}

// Six levels through the real interface (seed 1 takes its first reward skill
// after level 4 and buys its first growth level on level 6's start screen):
// the built-in player does both by pressing buttons, and the same seed
// repeats it event for event.
TEST(WholeGame, LevelsBuyGrowthAndUnlockARewardSkillThroughTheInterface) {
  auto play = [](const testing_support::TempDir& dir) {
    GameOptions options;
    options.autoplay = true;
    options.firstLevel = 1;
    options.lastLevel = 6;
    options.dataDir = dir.Path().string();
    options.tracePath = (dir.Path() / "trace.jsonl").string();
    std::ostringstream out;
    EXPECT_EQ(RunHeadlessGame(options, 1, out, app::WholeGame()), 0) << out.str();
    std::ifstream trace(options.tracePath);
    return std::string(std::istreambuf_iterator<char>(trace), {});
  };
  testing_support::TempDir firstDir, secondDir;
  const std::string first = play(firstDir);
  EXPECT_GE(CountWord(first, "\"event\":\"growth\""), 1);
  EXPECT_GE(CountWord(first, "\"event\":\"skill_unlocked\""), 1);
  EXPECT_GE(CountWord(first, "\"event\":\"reward_progress\""), 4);
  EXPECT_GE(CountWord(first, "\"window_open\""), 4);

  const std::string saved = [&] {
    std::ifstream file(firstDir.Path() / "SaveData" / "UserData" / "user_data.txt");
    return std::string(std::istreambuf_iterator<char>(file), {});
  }();
  EXPECT_NE(saved.find("逆ローリングキック"), std::string::npos) << "the unlocked skill is owned";
  EXPECT_EQ(saved.find("\"playerHpLevel\":1,"), std::string::npos) << "a raised hit-point level is saved";

  EXPECT_EQ(play(secondDir), first);
}

class WholeGameFrames : public ::testing::Test {
 protected:
  ~WholeGameFrames() override { session.reset(); }
  void Boot() {
    GameOptions options;
    options.autoplay = true;
    options.dataDir = dir.Path().string();
    session = BootGame(*context, options, app::WholeGame());
  }
  void Frame() {
    session->BeforeFrame(loop);
    loop.RunFrame();
    session->AfterFrame();
  }
  Data& D() { return *session->Record(); }

  testing_support::TempDir dir;
  host::ScopedHostContext context;
  host::FrameLoop loop{*context};
  std::unique_ptr<GameSession> session;
};

TEST_F(WholeGameFrames, FightersAreActiveRagdollsAndTheMarkersSitOnTheirLimbs) {
  Boot();
  // Past the set-up and into the fight.
  for (int frame = 0; frame < 120; ++frame) Frame();
  Player* player = D().level.player.Get();
  ASSERT_NE(player, nullptr);
  ASSERT_NE(dynamic_cast<ActiveRagdollRig*>(player->rig.get()), nullptr);
  ASSERT_NE(D().level.enemy.Get(), nullptr);
  EXPECT_NE(dynamic_cast<ActiveRagdollRig*>(D().level.enemy->rig.get()), nullptr);

  // Where the stroke capture sees a limb on the screen, its marker is drawn
  // (within a few pixels: the camera may follow the fighters a little after
  // the markers took their places; a marker ring is about 60 pixels wide).
  LevelRig* rig = LevelUtil::Rig(D());
  ASSERT_NE(rig, nullptr);
  constexpr float kFewPixels = 8.f;
  int placed = 0;
  for (const host::Ref<PlayerSkillUi>& marker : LevelUtil::SkillMarkers(*player)) {
    if (!marker || !marker->target) continue;
    const host::RectTransform* rect = marker->Object().GetComponent<host::RectTransform>();
    ASSERT_NE(rect, nullptr);
    const glm::vec2 limb = rig->WorldToScreen(marker->target->Position());
    EXPECT_NEAR(rect->ScreenPosition().x, limb.x, kFewPixels) << static_cast<int>(marker->boneType);
    EXPECT_NEAR(rect->ScreenPosition().y, limb.y, kFewPixels) << static_cast<int>(marker->boneType);
    ++placed;
  }
  EXPECT_EQ(placed, 4);  // both hands, both feet
}

}  // namespace
}  // namespace drawfight::testing
