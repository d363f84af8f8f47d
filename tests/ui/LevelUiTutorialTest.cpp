// The start screen's demonstration: which skill it picks, and the stroke the
// finger draws from the limb; the touch indicator under a held pointer.
#include <gtest/gtest.h>

#include "stroke/SkillTrigger.h"
#include "tests/ui/AroundTheFightFixture.h"
#include "ui/LevelUi.h"
#include "ui/LevelUiTutorial.h"
#include "ui/UiCursor.h"
#include "util/ResourcesUtil.h"

namespace {

using drawfight::LevelUiTutorial;

class LevelUiTutorialTest : public ui_test::AroundTheFightFixture {};

// ChooseSkill both reads and changes the user record: it takes the demonstrated skill out of the
// owned ones, clears the forced name and stores its choice as the previous name. The table checks
// the filter, and the loop checks those side effects for every row.
TEST_F(LevelUiTutorialTest, TheChoiceNeverRepeatsAnUnforcedSkill) {
  struct Case {
    const char* name;
    int level;
    std::vector<std::string> owned;
    std::string previous;
    std::string forced;
    std::optional<std::string> want;
  };
  const Case cases[] = {
      {"level 1 skips the run, the back jump and the last one", 1, {"走る", "バックジャンプ", "ためパンチ"}, "ためパンチ", "", std::nullopt},
      {"level 1 with one left", 1, {"走る", "バックジャンプ", "ためパンチ"}, "", "", "ためパンチ"},
      {"the only skill, shown last time", 5, {"ためパンチ"}, "ためパンチ", "", std::nullopt},
      {"a forced skill", 5, {"ためパンチ", "アッパー"}, "ためパンチ", "アッパー", "アッパー"},
      {"a forced skill equal to the last is used up", 5, {"ためパンチ", "アッパー"}, "アッパー", "アッパー", "ためパンチ"},
      {"no skills", 3, {}, "", "", std::nullopt},
  };
  // All four user fields are written anew for each row, because the call before has changed the
  // previous and the forced name; a field left out here would carry over into the next case.
  for (const Case& c : cases) {
    data.user.level = c.level;
    data.user.skillNames = c.owned;
    data.user.prevPreviewSkillName = c.previous;
    data.user.forcePreviewSkillName = c.forced;
    // The number callback answers 0 and the name callback accepts everything, so no chance enters
    // and the result depends on data.user alone. In the row where アッパー is both forced and
    // previous, アッパー is passed over and ためパンチ is left.
    const std::optional<std::string> chosen = LevelUiTutorial::ChooseSkill(
        data.user, [](int) { return 0; }, [](const std::string&) { return true; });
    EXPECT_EQ(chosen, c.want) << c.name;
    // The forced name is gone after the call even when it was not the one chosen, so it cannot
    // force a later demonstration.
    EXPECT_TRUE(data.user.forcePreviewSkillName.empty()) << c.name;
    if (chosen) EXPECT_EQ(data.user.prevPreviewSkillName, *chosen) << c.name;
  }
}

TEST_F(LevelUiTutorialTest, TheStrokeStartsAtTheLimbAndIsMirroredFacingLeft) {
  drawfight::SkillTrigger trigger;
  trigger.skillSearchInputs = {{0.f, 0.f, 0.f}, {1.f, 0.5f, 0.f}, {2.f, 1.f, 0.f}};
  const glm::vec3 limb{3.f, 1.f, 0.f};
  // The last argument is the facing. The last input (2, 1, 0) is an offset from the limb (3, 1,
  // 0): facing right it ends at 3 + 2 = 5, facing left at 3 - 2 = 1, and the height 1 + 1 = 2 is
  // the same for both.
  const std::vector<glm::vec3> right = LevelUiTutorial::StrokeWorldPoints(limb, trigger, 1);
  const std::vector<glm::vec3> left = LevelUiTutorial::StrokeWorldPoints(limb, trigger, -1);
  EXPECT_EQ(right.front(), limb);
  EXPECT_EQ(right.back(), glm::vec3(5.f, 2.f, 0.f));
  EXPECT_EQ(left.back(), glm::vec3(1.f, 2.f, 0.f));
  // Two seconds a stroke: half of it shows after one second.
  EXPECT_EQ(LevelUiTutorial::PointsShown(1.f, 40), 20);
  EXPECT_EQ(LevelUiTutorial::PointsShown(0.f, 40), 0);
}

TEST_F(LevelUiTutorialTest, AnOwnedSkillIsDemonstratedOnTheStartScreen) {
  drawfight::LevelUi& ui = StartHud();
  data.user.level = 2;
  // Passing true runs the routine's first step on creation, which is why the tutorial can be
  // looked up on the next line without a frame in between.
  util::ManualCoroutine preview(ui.CoStartSkillPreview(data), true);
  LevelUiTutorial* tutorial = ui.startLevelRoot->GetComponentInChildren<LevelUiTutorial>();
  ASSERT_NE(tutorial, nullptr);
  EXPECT_FALSE(tutorial->SkillKey().empty());
  EXPECT_EQ(data.user.prevPreviewSkillName, tutorial->SkillKey());
  data.input.pointerDown = true;
  EXPECT_FALSE(preview.MoveNext()) << "the first press ends the demonstration";
}

}  // namespace

namespace {

class UiCursorTest : public ui_test::AroundTheFightFixture {};

TEST_F(UiCursorTest, AFingerFollowsAHeldPointerLiftedFirstThenPressing) {
  drawfight::LevelUi& ui = StartHud();
  host::SceneObject* object = util::ResourcesUtil::Instantiate("LevelUi/UiCursor", ui.windowRoot->Parent());
  ASSERT_NE(object, nullptr);
  auto& cursor = *object->GetComponent<drawfight::UiCursor>();
  cursor.Initialize(data);
  EXPECT_FALSE(cursor._root->ActiveSelf()) << "shown only in the editor";
  // The editor flag is read in Initialize, so the cursor is initialized a second time after the
  // flag is set.
  data.game.editorMode = true;
  cursor.Initialize(data);
  host::UiImage& up = *cursor._pointerUpImage;
  host::UiImage& down = *cursor._pointerDownImage;

  data.input.pointerPosition = {200.f, 300.f, 0.f};
  // The test sets the input flags itself. The press flag is taken back after one frame, or the
  // following frames would read as further presses.
  data.input.justPointerDown = true;
  StepFrames(1);
  data.input.justPointerDown = false;
  EXPECT_TRUE(up.Object().ActiveSelf());
  EXPECT_FALSE(down.Object().ActiveSelf());
  const glm::vec2 at = up.Object().GetComponent<host::RectTransform>()->ScreenPosition();
  EXPECT_NEAR(at.x, 200.f, 1.f);
  EXPECT_NEAR(at.y, 300.f, 1.f);
  // With the frame before, 16 frames of 1/60 s have passed since the press, about 0.27 s and so
  // beyond the 0.2 s after which the images change over.
  StepFrames(15);
  EXPECT_FALSE(up.Object().ActiveSelf());
  EXPECT_TRUE(down.Object().ActiveSelf()) << "pressing after 0.2 s";
  data.input.justPointerUp = true;
  StepFrames(1);
  EXPECT_FALSE(down.Object().ActiveSelf());
}

}  // namespace
