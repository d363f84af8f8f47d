// The windows: the settings window's switches, credit panel and closing, the
// pause it owns, the network error window, and a press on the gear that must
// not also be a stroke.
#include <gtest/gtest.h>

#include "engine/core/device.h"
#include "engine/core/frame_loop.h"
#include "input/InputManager.h"
#include "tests/ui/AroundTheFightFixture.h"
#include "ui/LevelUi.h"
#include "ui/LevelUiHud.h"
#include "ui/UiSettingWindow.h"
#include "util/ManualCoroutine.h"
#include "util/TimeUtil.h"

namespace {

using drawfight::UiSettingWindow;

class UiWindowsTest : public ui_test::AroundTheFightFixture {
 protected:
  // The first step runs on creation, so the window already exists when it is looked up. The
  // routine is kept in the member, since destroying it would abandon the window; a second call
  // replaces the routine held before.
  UiSettingWindow* OpenSettings(drawfight::LevelUi& ui) {
    window = std::make_unique<util::ManualCoroutine>(ui.CoOpenSettingWindow(data), true);
    return ui.windowRoot->GetComponentInChildren<UiSettingWindow>();
  }
  /// Steps the game frame and the window routine, as the level does.
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      // The routine goes before the frame: a click flag set by the test ends with the frame, and a
      // window stepped afterwards would miss it.
      if (window && !window->Finished()) window->MoveNext();
      StepFrames(1);
    }
  }
  // The result is dereferenced unchecked, so the window holding the control has to be open.
  template <typename T>
  T& Control(drawfight::LevelUi& ui) {
    return *ui.windowRoot->GetComponentInChildren<T>();
  }
  std::unique_ptr<util::ManualCoroutine> window;
};

TEST_F(UiWindowsTest, TheSettingsWindowStopsTheGamePopsInOverRealTimeAndCloses) {
  drawfight::LevelUi& ui = StartHud();
  Time().timeScale = 1.f;
  UiSettingWindow* settings = OpenSettings(ui);
  ASSERT_NE(settings, nullptr);
  EXPECT_FLOAT_EQ(Time().timeScale, 0.f);
  host::SceneObject& root = *settings->Object().FindPath("Root");
  // 20 frames are a third of a second of real time, while scaled time stands at 0. A pop-in
  // running on scaled time would not reach full size here.
  Step(20);
  EXPECT_FLOAT_EQ(root.LocalScale().x, 1.f) << "popped in although the game is stopped";
  Click(*settings->Object().FindPath("Root/CloseButton")->GetComponent<drawfight::UiButton>());
  Step(2);
  EXPECT_TRUE(window->Finished());
  EXPECT_EQ(ui.windowRoot->ChildCount(), 0u) << "the window is destroyed";
  EXPECT_FLOAT_EQ(Time().timeScale, 1.f);
}

TEST_F(UiWindowsTest, SwitchesFlipSaveAndCollapseTheCredits) {
  drawfight::LevelUi& ui = StartHud();
  // Vibration starts off so that the first click switches it on, the one direction that must also
  // vibrate.
  data.user.vibration = false;
  OpenSettings(ui);
  Step(15);
  auto& vibration = Control<drawfight::UiSettingVibrationButton>(ui);
  auto& sound = Control<drawfight::UiSettingSoundButton>(ui);
  auto& credit = Control<drawfight::UiCreditButton>(ui);
  // Labels are compared whole, trailing spaces included, and the two vibration texts do not end in
  // the same number of them.
  EXPECT_EQ(vibration._text->text, "震动:关    ");
  // The count is taken beforehand, so the checks measure only what the clicks add.
  const int vibrations = services().vibrations;

  // The credits are opened first, to give the vibration switch something to collapse.
  Click(credit);
  Step(1);
  EXPECT_TRUE(credit.Expanded());
  Click(vibration);
  Step(1);
  EXPECT_TRUE(data.user.vibration);
  EXPECT_EQ(vibration._text->text, "震动:开   ");
  EXPECT_EQ(services().vibrations, vibrations + 1) << "switching vibration on gives one weak vibration";
  EXPECT_FALSE(credit.Expanded()) << "a switch collapses the credits";
  Click(vibration);
  Step(1);
  EXPECT_EQ(services().vibrations, vibrations + 1) << "switching it off gives none";

  Click(sound);
  Step(1);
  EXPECT_FALSE(data.user.sound);
  EXPECT_EQ(sound._text->text, "声音:关");
  EXPECT_EQ(sound._iconImage->sprite, "Sprites/Ui/SoundOff");
  // The record is loaded afresh while the window is still open, so each switch must have saved by
  // itself and not on closing. Vibration was clicked on and off again, hence false.
  const progression::UserData stored = progression::UserData::Load([](std::string_view) { return true; });
  EXPECT_FALSE(stored.sound);
  EXPECT_FALSE(stored.vibration);
}

// While the window is open the time scale stays 0, and a request made meanwhile is only
// remembered. Opened at 0.1 with a later request for 1, closing gives 1; without that request
// closing gives back 0.1.
TEST_F(UiWindowsTest, TheWindowOwnsThePauseAndGivesBackWhatTheGameWouldHave) {
  struct Case {
    const char* name;
    float before;
    bool laterRequest;  // a hit's slow motion ends behind the window
    float after;
  };
  for (const Case c : {Case{"slow motion ending behind the window", 0.1f, true, 1.f},
                       Case{"slow motion still running", 0.1f, false, 0.1f}, Case{"normal play", 1.f, false, 1.f}}) {
    drawfight::LevelUi& ui = StartHud();
    util::TimeUtil::SetTimeScale(c.before);
    UiSettingWindow* settings = OpenSettings(ui);
    // This request arrives while the window holds the pause: it must not set the game moving now,
    // yet it must decide the scale after closing.
    if (c.laterRequest) util::TimeUtil::SetTimeScale(1.f);
    EXPECT_FLOAT_EQ(Time().timeScale, 0.f) << c.name << ": nothing else changes the time scale";
    Step(15);  // the pop-in
    Click(*settings->Object().FindPath("Root/CloseButton")->GetComponent<drawfight::UiButton>());
    Step(2);
    EXPECT_FLOAT_EQ(Time().timeScale, c.after) << c.name;
    // The HUD is destroyed at once, so that the next case's StartHud does not build a second one
    // beside it.
    Scene().DestroyImmediate(ui.Object());
  }
  drawfight::LevelUi& ui = StartHud();
  util::TimeUtil::SetTimeScale(1.f);
  OpenSettings(ui);
  // Dropping the routine destroys it where it is suspended, without running the rest of its body,
  // so the pause has to be released by that destruction and not by a line at the end.
  window.reset();  // the level ended under the window
  EXPECT_FLOAT_EQ(Time().timeScale, 1.f) << "an abandoned window lets go of the pause";
}

TEST_F(UiWindowsTest, TheBackKeyOpensTheSettingsInALevelAndClosesThemAgain) {
  drawfight::LevelUi& ui = StartHud();
  host::Device& device = host::Device::Of(Host());
  // Asked once before the press, to show that the later true comes from the back key.
  EXPECT_FALSE(Hud().SettingsClicked());
  device.backPresses = 1;
  EXPECT_TRUE(Hud().SettingsClicked()) << "the back key opens the settings during a level";
  EXPECT_EQ(device.backPresses, 0) << "the press is taken";
  OpenSettings(ui);
  Step(15);
  device.backPresses = 1;
  // With a window open the query must leave the press uncounted for; if it took it, the window's
  // routine would find nothing in the next step and stay open.
  EXPECT_FALSE(Hud().SettingsClicked()) << "with a window open the press is the window's";
  Step(2);
  EXPECT_TRUE(window->Finished()) << "the back key closes the open window";
  EXPECT_FLOAT_EQ(Time().timeScale, 1.f);
}

TEST_F(UiWindowsTest, LosingFocusPausesTheLevelBehindTheSettings) {
  StartHud();
  host::NotifyFocus(Host(), false);
  StepFrames(1);
  // Asking uses the loss up: the second query is false although the focus has not come back yet.
  EXPECT_TRUE(Hud().SettingsClicked());
  EXPECT_FALSE(Hud().SettingsClicked()) << "once per loss";
  host::NotifyFocus(Host(), true);
}

TEST_F(UiWindowsTest, TheNetworkErrorWindowStaysUntilTheNetworkIsBack) {
  drawfight::LevelUi& ui = StartHud();
  // The routine ends within its first step, so the caller waits no frame when there is a network.
  util::ManualCoroutine none(ui.CoOpenNetworkErrorWindow(data, true), true);
  EXPECT_TRUE(none.Finished()) << "not created while a network is reachable";
  services().networkReachable = false;
  window = std::make_unique<util::ManualCoroutine>(ui.CoOpenNetworkErrorWindow(data, false), true);
  // Two seconds of frames without a network must not close the window; no button is clicked, so
  // its end below comes from the network's return alone.
  Step(120);
  EXPECT_FALSE(window->Finished());
  EXPECT_EQ(ui.windowRoot->ChildCount(), 1u);
  services().networkReachable = true;
  Step(3);
  EXPECT_TRUE(window->Finished());
}

TEST_F(UiWindowsTest, APressOnTheGearIsNotAStroke) {
  drawfight::LevelUi& ui = StartHud();
  host::SceneObject& input = Scene().CreateObject("Input");
  drawfight::InputManager& manager = input.AddComponent<drawfight::InputManager>();
  manager.Initialize(data);
  // A real frame loop is used here, because the point under test is how a queued pointer event is
  // shared between the interface and the input manager.
  host::FrameLoop loop(Host());
  auto press = [&](glm::vec2 at) {
    // Down and up are queued together, so the whole tap falls into a single frame.
    for (auto kind : {host::PointerEvent::Kind::Down, host::PointerEvent::Kind::Up}) {
      host::PointerEvent event;
      event.kind = kind;
      event.x = at.x;
      event.y = at.y;
      loop.QueuePointerEvent(event);
    }
  };
  bool sawDown = false, gearClicked = false;
  // The flags are sampled inside the frame, after the updates, and latched with "or", since they
  // may be over again by the time RunFrame returns.
  Host().hooks.afterUpdate.push_back([&](float) {
    sawDown = sawDown || data.input.justPointerDown;
    gearClicked = gearClicked || ui.settingButton->justClicked;
  });

  const glm::vec4 gear = ui.settingButton->_root->GetComponent<host::RectTransform>()->ScreenRect();
  // The screen rectangle holds x, y, width and height, so this is the gear's centre.
  press({gear.x + 0.5f * gear.z, gear.y + 0.5f * gear.w});
  loop.RunFrame();
  EXPECT_TRUE(gearClicked);
  EXPECT_FALSE(sawDown) << "the press belongs to the gear";
  EXPECT_FALSE(data.input.pointerDown);

  press({360.f, 640.f});  // the middle of the screen, on the fight
  loop.RunFrame();
  EXPECT_TRUE(sawDown) << "a press on the game is the game's";
}

}  // namespace
