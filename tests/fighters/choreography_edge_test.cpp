// The choreographies' own edge cases: strokes too short to follow, strokes
// drawn the other way, and the figures a stroke's length decides.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fight_fixture.h"

namespace drawfight::testing {
namespace {

/// Performs `key` with the player's stroke `inputs` (world orientation,
/// relative to its first point) drawn from the right foot, as the skill turn
/// does once the skill is chosen.
void Perform(FightFixture& f, const std::string& key, std::vector<glm::vec3> inputs) {
  f.player->skillInputs = std::move(inputs);
  f.data.level.justPointerDownBoneType = BoneType::RightFoot;
  f.player->coSkill = util::StartRoutine(f.player->CoPlaySkill(f.data, f.player->skill->GetSkill(key)));
}

std::vector<glm::vec3> Line(glm::vec3 from, glm::vec3 to, int points) {
  std::vector<glm::vec3> out;
  for (int i = 0; i < points; ++i) out.push_back(from + (to - from) * (static_cast<float>(i) / (points - 1)));
  return out;
}

class TooShortToFollow : public ::testing::TestWithParam<const char*> {};

// A stroke that resamples to fewer than two points: no division by zero
// points (an endless animator speed), no read past the end of the fall.
TEST_P(TooShortToFollow, StillPlaysAndEndsWithEverythingFinite) {
  for (const std::vector<glm::vec3>& stroke : {std::vector<glm::vec3>{}, std::vector<glm::vec3>{{0.f, 0.f, 0.f}}}) {
    FightFixture f(-2.f, 6.f);
    f.Steps(5);
    Perform(f, GetParam(), stroke);
    int frames = 0;
    while (f.player->coSkill && frames < 600) {
      const float speed = f.PlayerRig().Animator()->speed;
      const glm::vec3 p = f.PlayerRig().BodyPosition();
      ASSERT_TRUE(std::isfinite(speed) && std::isfinite(p.x) && std::isfinite(p.y)) << "frame " << frames;
      f.Step();
      ++frames;
    }
    EXPECT_FALSE(f.player->coSkill) << "ends";
    EXPECT_GT(frames, 10) << "the animation still plays";
    EXPECT_FLOAT_EQ(f.PlayerRig().Animator()->speed, 1.f);
  }
}

INSTANTIATE_TEST_SUITE_P(PathSkills, TooShortToFollow,
                         ::testing::Values("逆ローリングキック", "ジャンプ地面パンチ", "ためパンチ", "旋風脚"));

TEST(RollingKick, StretchesTheFirstThirdOfASecondOverTheRoll) {
  FightFixture f(-2.f, 6.f);
  Perform(f, "逆ローリングキック", Line({0, 0, 0}, {2.25f, 0, 0}, 10));  // resamples to 10 points
  ASSERT_EQ(f.player->skill->worldInputs.size(), 10u);
  EXPECT_NEAR(f.PlayerRig().Animator()->speed, 0.33333334f / (10 * 0.02f), 1e-4f);
}

TEST(Run, DrawnOnlyBackwardsStaysPutAndStillPushesForward) {
  FightFixture f(-2.f, 6.f);
  f.Steps(5);
  const float startX = f.PlayerRig().BodyPosition().x;
  Perform(f, "走る", Line({0, 0, 0}, {-2.f, 0, 0}, 9));
  int frames = 0;
  while (f.player->coSkill && frames++ < 120) {
    if (f.PlayerRig().Velocity().x > 1.f) break;  // the push
    EXPECT_NEAR(f.PlayerRig().BodyPosition().x, startX, 0.05f) << "moved along a backward stroke";
    f.Step();
  }
  EXPECT_GT(f.PlayerRig().Velocity().x, 4.f) << "the push goes the way the fighter faces";
}

TEST(BackJump, PushesTheWayTheStrokeGoesNotTheWayTheFighterFaces) {
  FightFixture f(2.f, -2.f);  // the player stands right of the enemy: faces -x
  f.player->TurnTowards(-1, true, 1.f);
  f.Steps(5);
  Perform(f, "バックジャンプ", Line({0, 0, 0}, {1.5f, 0, 0}, 7));
  ASSERT_EQ(f.player->direction, -1);
  float fastest = 0.f;
  for (int i = 0; i < 120 && f.player->coSkill; ++i) {
    f.Step();
    fastest = std::max(fastest, f.PlayerRig().Velocity().x);
  }
  EXPECT_GT(fastest, 4.f) << "pushed towards +x";
}

TEST(ChargePunch, IgnoresTheStrokeBehindItsStart) {
  // Drawn back 1 unit first, then forward 1: only the forward part ahead of
  // the start is thrust along, so the fist never goes behind the start.
  std::vector<glm::vec3> stroke = Line({0, 0, 0}, {-1.f, 0, 0}, 5);
  for (const glm::vec3& p : Line({-1.f, 0, 0}, {1.f, 0, 0}, 9)) stroke.push_back(p);
  FightFixture f(-2.f, 6.f);
  f.Steps(5);
  const float startX = f.PlayerRig().BodyPosition().x;
  Perform(f, "ためパンチ", stroke);
  float leftmost = startX;
  for (int i = 0; i < 300 && f.player->coSkill; ++i) {
    f.Step();
    if (f.PlayerRig().IsKinematic()) leftmost = std::min(leftmost, f.PlayerRig().BodyPosition().x);
  }
  EXPECT_GT(leftmost, startX - 0.6f) << "the thrust stays ahead of the start (less the punch's own offset)";
}

}  // namespace
}  // namespace drawfight::testing

namespace drawfight::testing {
namespace {

TEST(SkillTurn, TheDebugListIsUsedOnlyInEditorModeAndTheEnemysOwnSkillIsNotThePlayers) {
  FightFixture f(-2.f, 6.f);
  f.player->debugSkillNames = {"ダブルパンチ", "アッパー"};
  const SkillTrigger run = f.Trigger("Run");

  // Outside editor mode the stroke is recognised; the list is never read.
  f.StartPlayerSkill(run);
  EXPECT_EQ(f.player->skill->skillData->animationName, "走る");
  EXPECT_EQ(f.player->debugSkillNameIndex, 0);
  EXPECT_EQ(f.player->skillCount, 1);
  f.StepUntil([&] { return !f.player->coSkill; }, 600);

  // In editor mode the list wins; the enemy-only skill has no master row, so
  // nothing is performed and it does not count.
  f.data.game.editorMode = true;
  f.StartPlayerSkill(run);
  EXPECT_FALSE(f.player->coSkill && !f.player->coSkill->Finished());
  EXPECT_EQ(f.player->skillCount, 1);
  EXPECT_EQ(f.player->debugSkillNameIndex, 1);
  f.player->coSkill.reset();
  f.StartPlayerSkill(run);
  EXPECT_EQ(f.player->skill->skillData->animationName, "アッパー");
  EXPECT_EQ(f.player->skillCount, 2);
  EXPECT_TRUE(f.player->recordedStrokes.empty()) << "strokes are recorded only with a debug manager present";
}

}  // namespace
}  // namespace drawfight::testing
