// Where interface rectangles end up: the canvas scaler on other screens,
// anchors and pivots, rows, columns and grids; and the routine runner that
// plays interface animations.
#include <gtest/gtest.h>

#include "tests/engine_ui/ui_fixture.h"

namespace {

using host::SceneObject;

// The two ratios of screen to reference are blended by their logarithms, with match as the weight
// of the height. For 1440 x 1280 they are 2 and 1, so a match of 0.5 gives 2 to the power 0.5,
// about 1.414, where a plain average would give 1.5. At 0 or 1 only one ratio counts: a width of
// 1080 gives 1080 / 720 = 1.5.
TEST(CanvasScaleTest, ReferenceScreensOfOtherShapesAndSizes) {
  struct Case {
    glm::vec2 screen;
    float match;
    float scale;
  };
  const Case cases[] = {
      {{720, 1280}, 0.5f, 1.0f},     // the reference itself
      {{1440, 2560}, 0.5f, 2.0f},    // a denser phone of the same shape
      {{1080, 1280}, 0.0f, 1.5f},    // wider, matching the width
      {{1080, 1280}, 1.0f, 1.0f},    // wider, matching the height
      {{1440, 1280}, 0.5f, 1.41421356f},  // halfway on the log scale: sqrt(2 * 1)
      {{0, 1280}, 0.5f, 1.0f},       // a minimised window does not divide by zero
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(host::CanvasScaleFactor(c.screen, {720, 1280}, c.match), c.scale, 1e-4f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
}

class UiLayoutTest : public testing_support::UiFixture {
 protected:
  SceneObject* canvas = nullptr;
  void SetUp() override {
    // The base set-up registers the interface components, which the canvas template below needs.
    UiFixture::SetUp();
    canvas = FromJson(R"({"name":"Canvas","components":[{"type":"RectTransform"},{"type":"Canvas"}]})");
  }
  SceneObject* Child(SceneObject* parent, const std::string& json) {
    SceneObject* o = FromJson(json);
    o->SetParent(parent, false);
    return o;
  }
  // The vector holds left, bottom, width and height in screen pixels, with y growing upwards.
  static glm::vec4 RectOf(SceneObject* o) { return o->GetComponent<host::RectTransform>()->ScreenRect(); }
  // Runs the layout groups directly, so these tests need no frame between building and measuring.
  void Lay() { host::ApplyLayout(*canvas); }
};

TEST_F(UiLayoutTest, AnchorsStretchWithTheScreenAndPivotsPlaceTheRectangle) {
  // A top bar stretched across the width, 120 high, 40 below the top edge.
  SceneObject* bar = Child(canvas, R"({"name":"Bar","components":[{"type":"RectTransform","anchorMin":[0,1],
      "anchorMax":[1,1],"pivot":[0.5,1],"anchoredPosition":[0,-40],"sizeDelta":[-20,120]}]})");
  // The size delta of -20 takes 10 from each side, leaving 700 of 720. The pivot is on the top
  // edge, so the top lies at 1280 - 40 = 1240 and the bottom 120 lower, at 1120.
  EXPECT_EQ(RectOf(bar), glm::vec4(10, 1280 - 40 - 120, 700, 120));
  // On a screen twice as dense everything doubles.
  host::Screen::Of(Host()).size = {1440, 2560};
  // No layout call comes before this: a rectangle is worked out from the current screen size when
  // it is asked for.
  EXPECT_EQ(RectOf(bar), glm::vec4(20, 2560 - 80 - 240, 1400, 240));
  // A screen point set through the pivot comes back.
  auto* rect = bar->GetComponent<host::RectTransform>();
  rect->SetScreenPosition({700, 2000});
  EXPECT_NEAR(rect->ScreenPosition().x, 700.0f, 1e-3f);
  EXPECT_NEAR(rect->ScreenPosition().y, 2000.0f, 1e-3f);
}

TEST_F(UiLayoutTest, ARowPlacesItsChildrenLeftToRightWithPaddingAndSpacing) {
  SceneObject* row = Child(canvas, R"({"name":"Row","components":[{"type":"RectTransform","sizeDelta":[500,100]},
      {"type":"HorizontalLayoutGroup","padding":[10,10,5,5],"spacing":20,"childAlignment":3}]})");
  for (float w : {50.0f, 80.0f, 40.0f}) {
    Child(row, R"({"name":"Item","components":[{"type":"RectTransform","sizeDelta":[)" + std::to_string(w) +
                   ",30]}]}");
  }
  Child(row, R"({"name":"Hidden","active":false,"components":[{"type":"RectTransform","sizeDelta":[999,30]}]})");
  Lay();
  const glm::vec4 r = RectOf(row);
  // Starting after the left padding of 10, each item adds its width and the spacing of 20: 10 + 50
  // + 20 = 80, then 80 + 80 + 20 = 180.
  const float lefts[] = {10, 80, 180};
  for (int i = 0; i < 3; ++i) {
    const glm::vec4 c = RectOf(&row->Child(i));
    EXPECT_FLOAT_EQ(c.x - r.x, lefts[i]) << "item " << i;
    // The row is 100 high and the item 30, with equal padding above and below, so (100 - 30) / 2 =
    // 35 remain under it.
    EXPECT_FLOAT_EQ(c.y - r.y, 35.0f) << "middle-left alignment centres the item vertically";
  }
  // Three widths, two gaps of 20 and 20 of side padding make 230; the height is 30 plus 10 of
  // padding. The inactive child, 999 wide, adds neither its width nor another gap.
  EXPECT_EQ(row->GetComponent<host::LayoutGroup>()->PreferredSize(), glm::vec2(50 + 80 + 40 + 40 + 20, 40));
}

TEST_F(UiLayoutTest, AColumnRunsFromTheTopAndCanShareItsHeight) {
  SceneObject* column = Child(canvas, R"({"name":"Column","components":[{"type":"RectTransform","sizeDelta":[200,320]},
      {"type":"VerticalLayoutGroup","spacing":10,"childControlHeight":true,"childControlWidth":true,
       "childForceExpandWidth":true}]})");
  for (int i = 0; i < 3; ++i) Child(column, R"({"name":"Item","components":[{"type":"RectTransform"}]})");
  Lay();
  const glm::vec4 r = RectOf(column);
  for (int i = 0; i < 3; ++i) {
    const glm::vec4 c = RectOf(&column->Child(i));
    // Two gaps of 10 leave 300 of the 320 units, so each child gets 100, and the width is the
    // column's full 200.
    EXPECT_FLOAT_EQ(c.w, 100.0f);
    EXPECT_FLOAT_EQ(c.z, 200.0f);
    // Measures from the column's top edge down to the child's top edge, since y grows upwards.
    // Each step is one height plus one gap, 100 + 10.
    EXPECT_FLOAT_EQ(r.y + r.w - (c.y + c.w), 110.0f * static_cast<float>(i)) << "item " << i;
  }
}

TEST_F(UiLayoutTest, AGridFillsRowsFromTheTopLeftAndAFitterSizesItsContent) {
  SceneObject* grid = Child(canvas, R"({"name":"Grid","components":[{"type":"RectTransform","sizeDelta":[330,10]},
      {"type":"GridLayoutGroup","cellSize":[100,50],"spacing":[10,5]},
      {"type":"ContentSizeFitter","verticalFit":2}]})");
  for (int i = 0; i < 7; ++i) Child(grid, R"({"name":"Cell","components":[{"type":"RectTransform"}]})");
  Lay();
  const glm::vec4 r = RectOf(grid);
  // Three cells and two gaps take 320 of the 330 units, and a fourth would need 430. The fitter
  // then replaces the height of 10 from the template with the 160 that three rows need.
  EXPECT_FLOAT_EQ(r.w, 3 * 50 + 2 * 5) << "three columns fit 330 units: seven cells make three rows";
  // The seventh cell is alone in the third row, so it touches both the left and the bottom edge of
  // the fitted grid.
  const glm::vec4 last = RectOf(&grid->Child(6));
  EXPECT_FLOAT_EQ(last.x, r.x);
  EXPECT_FLOAT_EQ(last.y, r.y);
  const glm::vec4 third = RectOf(&grid->Child(2));
  EXPECT_FLOAT_EQ(third.x - r.x, 220.0f);
  EXPECT_FLOAT_EQ(r.y + r.w - (third.y + third.w), 0.0f);
}

class RoutineRunnerTest : public testing_support::UiFixture {};

// Counts once when started and once after the wait. The counter is held by reference across the
// suspension, so it must outlive the routine; the wait is copied.
host::Routine CoCount(int& steps, float wait) {
  ++steps;
  co_yield wait;
  ++steps;
}

TEST_F(RoutineRunnerTest, WaitsOnUnscaledTimeSoInterfaceAnimationsPlayOverAPausedGame) {
  SceneObject& o = Scene().CreateObject("Banner");
  auto& runner = host::RoutineRunner::On(o);
  int steps = 0;
  runner.StartRoutine(CoCount(steps, 0.5f));
  EXPECT_EQ(steps, 1) << "the first step runs at once";
  Time().timeScale = 0.0f;
  // Half a second is 30 frames. Checking after 29 and again after 31 keeps clear of the exact
  // frame, where float rounding could tip the result.
  StepFrames(29);
  EXPECT_EQ(steps, 1);
  StepFrames(2);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(runner.RunningCount(), 0u);
}

TEST_F(RoutineRunnerTest, DeactivatingTheObjectDropsItsRoutines) {
  SceneObject& o = Scene().CreateObject("Banner");
  auto& runner = host::RoutineRunner::On(o);
  int steps = 0;
  runner.StartRoutine(CoCount(steps, 0.1f));
  o.SetActive(false);
  o.SetActive(true);
  // Twenty frames are far more than the wait of 0.1 s, so a routine that had been paused and
  // resumed, not dropped, would have counted a second step.
  StepFrames(20);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(runner.RunningCount(), 0u);
}

}  // namespace
