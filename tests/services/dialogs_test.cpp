/*
 * Steps four small interface pieces by hand, with chosen time steps instead of a real clock, and
 * checks what they would show. The connection window decides from the online and offline updates
 * it has been fed, so its history has to be built before it is asked to show. The consent dialog
 * is a coroutine that stops the context's time scale until it is accepted. The reward button must
 * be told that an ad is ready before a press pays, and needs a reset between rewards.
 */
#include <gtest/gtest.h>

#include "engine/core/context.h"
#include "services/GdprDialog.h"
#include "services/Instruction.h"
#include "services/RewardButton.h"
#include "services/NoConnectionWindow.h"
#include "util/ManualCoroutine.h"
#include "util/TimeUtil.h"

namespace {

using corvel::NoConnectionWindow;

TEST(NoConnectionWindowTest, ShowsWhenTheOfflineShareExceedsTheTolerance) {
  // The tolerance is a percentage of all updates. 40 offline of 70 is about 57 and exceeds 50,
  // while 30 of 70 is about 43 and does not. A tolerance of 100 can never be exceeded, and with 0
  // a single offline update in 1001 is enough, so the share must not be rounded down to zero.
  struct Case {
    int tolerance, online, offline;
    bool shows;
  } cases[] = {{50, 30, 40, true}, {50, 40, 30, false}, {100, 0, 500, false}, {0, 1000, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tolerance << " " << c.online << " " << c.offline);
    NoConnectionWindow window;
    window.Init(c.tolerance);
    for (int i = 0; i < c.online; ++i) window.ManualUpdate(1.f / 60.f, true);
    for (int i = 0; i < c.offline; ++i) window.ManualUpdate(1.f / 60.f, false);
    EXPECT_EQ(window.TryShow(false, "en-US"), c.shows);
    EXPECT_FALSE(window.TryShow(true, "en-US")) << "never while online";
  }
}

TEST(NoConnectionWindowTest, ClosesByItselfWhenTheNetworkReturns) {
  NoConnectionWindow window;
  window.Init(0);
  // One offline update and no online one makes the share 100 percent, which exceeds the tolerance
  // of 0.
  window.ManualUpdate(1.f / 60.f, false);
  ASSERT_TRUE(window.TryShow(false, "ja-JP"));
  EXPECT_EQ(window.Text(), "データを読み込めません\n接続を確認してください");
  // Half a second is enough to open the window almost fully; the two seconds online further down
  // are enough to close it.
  for (int i = 0; i < 30; ++i) window.ManualUpdate(1.f / 60.f, false);
  EXPECT_GT(window.Openness(), 0.9f);
  for (int i = 0; i < 120; ++i) window.ManualUpdate(1.f / 60.f, true);
  EXPECT_FALSE(window.Visible());
}

TEST(NoConnectionWindowTest, TextByLanguage) {
  EXPECT_EQ(NoConnectionWindow::TextFor("zh-CN"), "读取数据失败\n请检查您的网络连接状态");
  EXPECT_EQ(NoConnectionWindow::TextFor("zh-Hans-CN"), "读取数据失败\n请检查您的网络连接状态");
  // Sharing the zh prefix is not enough: this tag gets the English text, as does an empty one.
  EXPECT_EQ(NoConnectionWindow::TextFor("zh-TW"), "Can't load data\nCheck your connection");
  EXPECT_EQ(NoConnectionWindow::TextFor(""), "Can't load data\nCheck your connection");
}

// The number reader consumes the terminator with the number and no more, so
// "1.2.3" reads as three numbers (skipping one character too many would lose
// the single-digit minor number).
TEST(NoConnectionWindowTest, VersionNumbersReadInTurn) {
  // Characters before a number are skipped, numbers after the third are ignored, and a part that
  // is not there stays empty. A number too large for an int is held at 2147483647, and reading
  // goes on after it.
  struct Case {
    const char* text;
    std::optional<int> major, minor, patch;
  } cases[] = {{"1.2.3", 1, 2, 3},         {"build 10.0", 10, 0, std::nullopt},
               {"2.10", 2, 10, std::nullopt}, {"v1.2.3-beta4", 1, 2, 3},
               {"", std::nullopt, std::nullopt, std::nullopt}, {"99999999999.1", 2147483647, 1, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<int> major, minor, patch;
    NoConnectionWindow::ExtractVersionNumber(major, minor, patch, c.text);
    EXPECT_EQ(major, c.major);
    EXPECT_EQ(minor, c.minor);
    EXPECT_EQ(patch, c.patch);
  }
  std::optional<int> number;
  // The digits stand at 2 and 3 and the dot at 4, so the next read starts at 5.
  EXPECT_EQ(NoConnectionWindow::ExtractNumber(number, "ab12.x", 0), 5u) << "up to and including the terminator";
  EXPECT_EQ(number, 12);
  // With no terminator to consume, the result is the length of the text.
  EXPECT_EQ(NoConnectionWindow::ExtractNumber(number, "12", 0), 2u);
  EXPECT_EQ(NoConnectionWindow::ExtractNumber(number, "x", 5), 0u) << "a start past the end reads nothing";
  // number held 12 from the call before, so a read that finds nothing must also clear it.
  EXPECT_FALSE(number);
}

TEST(GdprDialogTest, StopsTimeUntilAcceptedAndRestoresTheScaleItFound) {
  host::ScopedHostContext context;
  // An unusual scale, so that a dialog which simply put back 1 would fail at the end.
  util::TimeUtil::SetTimeScale(0.05f);
  // The placeholder appears twice to show that more than the first one is replaced.
  corvel::hypercasual::GdprDialog dialog("Welcome to ${APP_NAME}! ${APP_NAME} asks.", "https://example.invalid/p");
  // The scale is checked before any MoveNext, so the coroutine has to reach its first wait while
  // the stepper is being built.
  util::ManualCoroutine stepper(dialog.CoShow("drawfight"));
  EXPECT_EQ(context->time.timeScale, 0.f);
  EXPECT_EQ(dialog.Message(), "Welcome to drawfight! drawfight asks.");
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(stepper.MoveNext()) << "holds while time stands still";
  dialog.OnClickGdprAccept();
  EXPECT_FALSE(stepper.MoveNext()) << "ends once accepted";
  EXPECT_FLOAT_EQ(context->time.timeScale, 0.05f);
}

}  // namespace

namespace {

using corvel::hypercasual::Instruction;
using corvel::hypercasual::RewardButton;

TEST(RewardButtonTest, GreysOutWhileLoadingAndGivesOneRewardPerPress) {
  RewardButton button;
  button.soundName = "Button";
  int rewards = 0;
  std::vector<std::string> sounds;
  const glm::vec4 base{0.2f, 0.8f, 0.2f, 1.f};
  button.ManualStart([&] { ++rewards; }, false, "", base, glm::vec4(1.f),
                     [&](const std::string& s) { sounds.push_back(s); });
  // A quarter of a second at 360 degrees a second is 90 degrees.
  button.ManualUpdate(false, 0.25f);
  EXPECT_TRUE(button.CurrentLook().loadingIconShown);
  EXPECT_FLOAT_EQ(button.CurrentLook().loadingIconDegrees, 90.f) << "one turn a second";
  EXPECT_EQ(button.CurrentLook().baseColor, button.inactiveColorTint);
  button.OnPointerDown();
  EXPECT_EQ(rewards, 0) << "no ad ready";

  button.ManualUpdate(true, 0.25f);
  EXPECT_EQ(button.CurrentLook().baseColor, base);
  EXPECT_FALSE(button.CurrentLook().loadingIconShown);
  button.OnPointerDown(false);
  EXPECT_EQ(rewards, 0) << "not active in the scene";
  button.OnPointerDown();
  button.OnPointerDown();
  EXPECT_EQ(rewards, 1) << "a second press before Reset gives nothing";
  // A single sound after all these presses shows that the refused ones are silent too.
  EXPECT_EQ(sounds, (std::vector<std::string>{"Button"}));
  button.Reset();
  // A step of zero time passes on that an ad is ready without moving any animation.
  button.ManualUpdate(true, 0.f);
  button.OnPointerDown();
  EXPECT_EQ(rewards, 2);
}

TEST(InstructionTest, FingerSlidesEasingOutAndFades) {
  Instruction hint;
  hint.start = {0, 0};
  hint.end = {100, 0};
  hint.moveDuration = 2;
  hint.Show();
  EXPECT_EQ(hint.FingerPosition(), glm::vec2(0, 0));
  EXPECT_FLOAT_EQ(hint.FingerOpacity(), 1.f);
  // At t = 0.5 the distance left is (1 - t) squared, or 0.25, which puts the finger at 75 of 100.
  // The opacity has the same value.
  hint.ManualUpdate(1.f);  // half way in time: 1 - 0.25 of the way
  EXPECT_NEAR(hint.FingerPosition().x, 75.f, 1e-3f);
  EXPECT_NEAR(hint.FingerOpacity(), 0.25f, 1e-4f);
  // The time wraps at 2 s, so 2.5 s is t = 0.25 of the second slide. 1 - 0.75 squared is 0.4375,
  // which gives x = 43.75.
  hint.ManualUpdate(1.5f);  // 2.5 s: the next slide, a quarter in
  EXPECT_NEAR(hint.FingerPosition().x, 43.75f, 1e-3f);
  // A zero duration would make the share of the slide a division by zero, so the finger has to
  // rest at the start point.
  hint.moveDuration = 0;
  hint.ManualUpdate(1.f);
  EXPECT_EQ(hint.FingerPosition(), glm::vec2(0, 0)) << "no NaN for a slide of no length";
}

}  // namespace
