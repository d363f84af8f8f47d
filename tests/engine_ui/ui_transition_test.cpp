// Canvas groups (alpha, finger pass-through, switched-off controls), the safe
// area, and the transition routines that open and close windows over a
// paused game.
#include <gtest/gtest.h>

#include "tests/engine_scene/FakeRenderer.h"
#include "tests/engine_ui/ui_fixture.h"

namespace {

using host::SceneObject;

// Taps and stepped frames run against a canvas with a full-screen button at the back and a window
// in front that has a CanvasGroup and a button of its own; the tests read which click counter
// rose, what alpha is drawn, and whether the window is still active. The transition tests reuse
// that scene and start routines on a RoutineRunner. Starting a routine already runs its first
// part, so a test can check or tap before it steps a frame. The easing test needs no scene at all.
class UiGroupTest : public testing_support::UiFixture {
 protected:
  SceneObject* canvas = nullptr;
  // Borrowed from the scene: window, inside and Group() must not be used once a test has destroyed
  // the window.
  SceneObject* window = nullptr;
  host::Button* below = nullptr;
  host::Button* inside = nullptr;
  int belowClicks = 0, insideClicks = 0;

  // A full-screen button under a window with a group and a button of its own.
  void SetUp() override {
    UiFixture::SetUp();
    canvas = FromJson(R"({"name":"Canvas","components":[{"type":"RectTransform"},{"type":"Canvas"}],
      "children":[
        {"name":"Back","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
           {"type":"Image"},{"type":"Button"}]},
        {"name":"Window","components":[{"type":"RectTransform","sizeDelta":[400,400]},{"type":"Image"},
           {"type":"CanvasGroup","alpha":0.5}],
         "children":[{"name":"Ok","components":[{"type":"RectTransform","sizeDelta":[100,60]},{"type":"Image"},
           {"type":"Button"}]}]}]})");
    window = canvas->FindPath("Window");
    below = canvas->FindPath("Back")->GetComponent<host::Button>();
    inside = canvas->FindPath("Window/Ok")->GetComponent<host::Button>();
    below->AddListener([this] { ++belowClicks; });
    inside->AddListener([this] { ++insideClicks; });
  }
  host::CanvasGroup& Group() { return *window->GetComponent<host::CanvasGroup>(); }
};

TEST_F(UiGroupTest, GroupsDecideWhetherTheFingerStopsAndWhetherControlsAct) {
  struct Case {
    const char* what;
    bool interactable, blocksRaycasts;
    int inside, below;
  };
  // The tap at (360, 640) lies on both buttons, so the two counts tell where it ended: in Ok, in
  // neither because the window caught it, or in Back behind the window.
  const Case cases[] = {
      {"an open window", true, true, 1, 0},
      {"a window fading in: it catches the touch, its button does not act", false, true, 0, 0},
      {"a window fading out: the touch goes through to the game's button", false, false, 0, 1},
  };
  for (const Case& c : cases) {
    Group().interactable = c.interactable;
    Group().blocksRaycasts = c.blocksRaycasts;
    // The fixture lives through the whole loop, so without this each row would add to the counts
    // of the row before.
    insideClicks = belowClicks = 0;
    Tap(360, 640);
    EXPECT_EQ(insideClicks, c.inside) << c.what;
    EXPECT_EQ(belowClicks, c.below) << c.what;
  }
}

TEST_F(UiGroupTest, NestedGroupAlphasMultiplyIntoWhatIsDrawn) {
  testing_support::FakeRenderer gpu;
  host::RegisterRenderComponents(Host().registry);
  host::SceneRenderer scene(Host(), gpu);
  host::UiRenderer ui(Host(), scene);
  // Ok now has a group inside the window's group of 0.5, so its image is drawn at 0.5 * 0.5 =
  // 0.25.
  window->FindChild("Ok")->AddComponent<host::CanvasGroup>().alpha = 0.5f;
  host::RenderFrame frame;
  ui.AppendOverlay(frame);
  // The items come back to front: Back outside both groups, then Window, then Ok.
  ASSERT_EQ(frame.overlay.size(), 3u);
  EXPECT_FLOAT_EQ(frame.overlay[0].color.a, 1.0f);
  EXPECT_FLOAT_EQ(frame.overlay[1].color.a, 0.5f);
  EXPECT_FLOAT_EQ(frame.overlay[2].color.a, 0.25f);

  Group().alpha = 0.0f;  // an invisible window adds nothing
  // AppendOverlay adds to what the frame holds, so the three earlier items have to go before the
  // count below means anything.
  frame.Clear();
  ui.AppendOverlay(frame);
  EXPECT_EQ(frame.overlay.size(), 1u);
}

TEST_F(UiGroupTest, TheSafeAreaKeepsItsContentOffTheNotch) {
  // A phone with a 90-pixel notch at the top and a 60-pixel bar at the bottom.
  host::Screen::Of(Host()).safeArea = {0, 60, 720, 1280 - 60 - 90};
  // TopBar hangs from its parent's top edge by anchor and pivot, so its own top shows where the
  // area ends: 60 + 1130 = 1190, which is 1280 - 90.
  SceneObject* safe = FromJson(R"({"name":"Safe","components":[{"type":"RectTransform"},{"type":"SafeArea"}],
      "children":[{"name":"TopBar","components":[{"type":"RectTransform","anchorMin":[0,1],"anchorMax":[1,1],
        "pivot":[0.5,1],"sizeDelta":[0,100]}]}]})");
  safe->SetParent(canvas, false);
  host::ApplyLayout(*canvas);
  const glm::vec4 bar = safe->FindChild("TopBar")->GetComponent<host::RectTransform>()->ScreenRect();
  EXPECT_FLOAT_EQ(bar.y + bar.w, 1280.0f - 90.0f);
  EXPECT_FLOAT_EQ(safe->GetComponent<host::RectTransform>()->ScreenRect().y, 60.0f);

  host::Screen::Of(Host()).safeArea = {0, 0, -1, -1};  // no notch reported: the whole screen
  // The rectangles follow a changed safe area only when the layout is applied again.
  host::ApplyLayout(*canvas);
  EXPECT_EQ(safe->GetComponent<host::RectTransform>()->ScreenRect(), glm::vec4(0, 0, 720, 1280));
}

class UiTransitionTest : public UiGroupTest {
 protected:
  // The runner sits on the canvas, which stays active, so a routine here can outlive the window it
  // hides or loses.
  host::RoutineRunner& Runner() { return host::RoutineRunner::On(*canvas); }
};

TEST_F(UiTransitionTest, AWindowOpensOverAPausedGameAndTakesTouchesOnlyWhenShown) {
  window->SetActive(false);
  // At scale 0 no scaled time passes, so the show can only reach full alpha by counting unscaled
  // time.
  Time().timeScale = 0.0f;
  Runner().StartRoutine(host::CoShow(&Group(), 0.25f));
  EXPECT_TRUE(window->ActiveSelf());
  EXPECT_FLOAT_EQ(Group().alpha, 0.0f) << "a closed window opens from nothing";
  StepFrames(5);
  EXPECT_GT(Group().alpha, 0.0f);
  EXPECT_LT(Group().alpha, 1.0f);
  Tap(360, 640);
  EXPECT_EQ(insideClicks + belowClicks, 0) << "half shown: the touch is caught, nothing acts";
  StepFrames(20);
  EXPECT_FLOAT_EQ(Group().alpha, 1.0f);
  Tap(360, 640);
  EXPECT_EQ(insideClicks, 1);
}

TEST_F(UiTransitionTest, AWindowClosesAtOnceForTheFingerThenFadesAndIsDeactivated) {
  Runner().StartRoutine(host::CoHide(&Group(), 0.2f));
  // Tapped before the 0.2 s fade has run out: the group stops blocking in the routine's first
  // part, not at its end.
  Tap(360, 640);
  EXPECT_EQ(belowClicks, 1);
  StepFrames(15);
  EXPECT_FALSE(window->ActiveSelf());
  EXPECT_FLOAT_EQ(Group().alpha, 0.0f);
  EXPECT_EQ(Runner().RunningCount(), 0u);
}

TEST_F(UiTransitionTest, SlidesAndPopsLandExactlyAndStopWhenTheirTargetIsGone) {
  auto* rect = window->GetComponent<host::RectTransform>();
  Runner().StartRoutine(host::CoSlide(rect, {0, 300}, 0.3f));
  Runner().StartRoutine(host::CoScale(window->FindChild("Ok"), glm::vec3(2.0f), 0.3f));
  float highest = 0.0f;
  for (int i = 0; i < 25; ++i) {
    StepFrames(1);
    // Sampled after each frame, because the overshoot lies between the two ends and the final
    // scale alone would not show it.
    highest = std::max(highest, window->FindChild("Ok")->LocalScale().x);
  }
  // Compared exactly, so the slide has to finish on its target and not merely close to it.
  EXPECT_EQ(rect->anchoredPosition, glm::vec2(0, 300));
  EXPECT_EQ(window->FindChild("Ok")->LocalScale(), glm::vec3(2.0f));
  EXPECT_GT(highest, 2.0f) << "the pop overshoots before it settles";

  // A fade of one second is still under way when the window goes; the runner on the canvas
  // survives, so a count of 0 means the routine itself ended.
  Runner().StartRoutine(host::CoFade(&Group(), 0.0f, 1.0f));
  StepFrames(2);
  Scene().Destroy(*window);
  StepFrames(3);
  EXPECT_EQ(Runner().RunningCount(), 0u);
}

TEST_F(UiTransitionTest, ARoutineThatDeactivatesItsOwnObjectTakesTheOthersWithIt) {
  // This runner belongs to the window, so the hide switches off the very object that both routines
  // run on.
  auto& own = host::RoutineRunner::On(*window);
  own.StartRoutine(host::CoFade(&Group(), 1.0f, 1.0f));
  own.StartRoutine(host::CoHide(&Group(), 0.1f));
  StepFrames(10);
  EXPECT_FALSE(window->ActiveSelf());
  // Active again before the second look: a fade that had only been paused would now move alpha on
  // towards 1.
  window->SetActive(true);
  const float alpha = Group().alpha;
  StepFrames(10);
  EXPECT_FLOAT_EQ(Group().alpha, alpha) << "the fade was dropped with its object";
  EXPECT_EQ(own.RunningCount(), 0u);
}

TEST(EaseFractionTest, EveryCurveRunsFromZeroToOne) {
  for (host::UiEase e : {host::UiEase::Linear, host::UiEase::InCubic, host::UiEase::OutCubic,
                         host::UiEase::InOutCubic, host::UiEase::OutBack}) {
    // Only the ends are checked, since a curve may pass 1 on the way, as the pop in the scale test
    // does.
    EXPECT_NEAR(host::EaseFraction(e, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(host::EaseFraction(e, 1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(host::EaseFraction(e, 2.0f), 1.0f, 1e-6f) << "past the end stays at the end";
  }
}

}  // namespace
