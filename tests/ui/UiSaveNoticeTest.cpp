// The notice that progress is not being saved: a save into a data folder
// that cannot be written shows it once in the run, over the level and over a
// window that stops the game, without taking the finger; a later failure,
// and the next level, do not bring it back.
#include <gtest/gtest.h>

#include "engine/core/storage.h"
#include "engine/ui/events.h"
#include "engine/ui/rect_transform.h"
#include "platform/log.h"
#include "tests/support/FileBytes.h"
#include "tests/ui/AroundTheFightFixture.h"
#include "ui/LevelUi.h"
#include "ui/UiSaveNotice.h"
#include "util/ManualCoroutine.h"

namespace {

using drawfight::UiSaveNotice;

class UiSaveNoticeTest : public ui_test::AroundTheFightFixture {
 protected:
  /// From now on the run's data folder sits under a plain file, so that
  /// every write fails (whoever runs the tests, unlike file permissions).
  void BreakTheDataFolder() {
    testing_support::WriteBytes(broken.Path() / "file", "in the way");
    host::ScopedExpectErrors errors;
    Host().storage = std::make_shared<host::Storage>(broken.Path() / "file" / "data");
  }
  /// A save of the player's progress, as the level's end makes it.
  bool SaveProgress() {
    host::ScopedExpectErrors errors;
    return data.user.Save();
  }
  /// The run's notice, made with the first level's interface.
  UiSaveNotice& Notice() {
    UiSaveNotice* notice = UiSaveNotice::Ensure(Scene());
    EXPECT_NE(notice, nullptr);
    return *notice;
  }
  static float Seconds(float seconds) { return seconds * 60.f; }

  testing_support::TempDir broken;
};

TEST_F(UiSaveNoticeTest, SavesThatGoThroughShowNothing) {
  StartHud();
  ASSERT_TRUE(data.user.Save());
  StepFrames(30);
  EXPECT_FALSE(Notice().Shown());
  EXPECT_FALSE(Notice().Showing());
}

TEST_F(UiSaveNoticeTest, AFailedSaveShowsTheNoticeOnceOverTheLevelAndItsWindow) {
  drawfight::LevelUi& ui = StartHud();
  UiSaveNotice& notice = Notice();
  BreakTheDataFolder();
  ASSERT_FALSE(SaveProgress());
  StepFrames(1);
  ASSERT_TRUE(notice.Showing()) << "the failed save is told on the level screen";

  // The finger passes through the banner to the game underneath.
  host::SceneObject* banner = notice.Object().FindPath("Canvas/Banner");
  ASSERT_NE(banner, nullptr);
  const glm::vec4 rect = banner->GetComponent<host::RectTransform>()->ScreenRect();
  const glm::vec2 centre(rect.x + 0.5f * rect.z, rect.y + 0.5f * rect.w);
  host::UiGraphic* under = host::UiEventSystem::Raycast(Host(), centre);
  EXPECT_TRUE(under == nullptr || !under->Object().IsDescendantOf(&notice.Object()))
      << "the notice took the finger";

  // A window that stops the game does not hide it nor hold it up: it runs on real time.
  util::ManualCoroutine settings(ui.CoOpenSettingWindow(data), true);
  EXPECT_FLOAT_EQ(Time().timeScale, 0.f);
  StepFrames(static_cast<int>(Seconds(UiSaveNotice::kFadeInSeconds + UiSaveNotice::kHoldSeconds)) - 5);
  EXPECT_TRUE(notice.Showing()) << "gone before it could be read";
  StepFrames(static_cast<int>(Seconds(UiSaveNotice::kFadeOutSeconds)) + 10);
  EXPECT_FALSE(notice.Showing()) << "the notice stays over the game";

  // Later failures of the same run, on this level or the next, stay in the log only.
  ASSERT_FALSE(SaveProgress());
  StepFrames(5);
  EXPECT_FALSE(notice.Showing()) << "shown twice for one level";
  Scene().Destroy(levelObject);
  StepFrames(1);
  host::SceneObject& next = Scene().CreateObject("Level_02");
  drawfight::LevelUiHud nextHud(data, next);
  EXPECT_EQ(&Notice(), &notice) << "each level made a notice of its own";
  ASSERT_FALSE(SaveProgress());
  StepFrames(5);
  EXPECT_FALSE(notice.Showing()) << "shown again on the next level";
  EXPECT_TRUE(notice.Shown());
}

}  // namespace
