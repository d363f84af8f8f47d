// The interface's finger without GL: who receives down, up, enter, exit and
// click when graphics and canvases overlap, buttons' clicks and tints, and
// scroll views dragged and gliding.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/engine_ui/ui_fixture.h"

namespace {

using host::SceneObject;

// Writes down every notification it gets, as "down", "up", "click", ...
class Recorder : public host::Component, public host::UiPointerHandler {
 public:
  std::vector<std::string> got;
  void OnPointerDown(const host::UiPointerEvent&) override { got.push_back("down"); }
  void OnPointerUp(const host::UiPointerEvent&) override { got.push_back("up"); }
  void OnPointerEnter(const host::UiPointerEvent&) override { got.push_back("enter"); }
  void OnPointerExit(const host::UiPointerEvent&) override { got.push_back("exit"); }
  void OnPointerClick(const host::UiPointerEvent&) override { got.push_back("click"); }
};

class UiPointerTest : public testing_support::UiFixture {
 protected:
  // A 200 x 200 image centred at canvas point (360, 640) on its own canvas.
  SceneObject* Square(const std::string& name, int sortingOrder, bool raycastTarget = true) {
    SceneObject* canvas = FromJson(R"({"name":")" + name + R"(","components":[{"type":"RectTransform"},
        {"type":"Canvas","sortingOrder":)" + std::to_string(sortingOrder) + R"(}],
        "children":[{"name":"Square","components":[{"type":"RectTransform","sizeDelta":[200,200]},
          {"type":"Image","raycastTarget":)" + (raycastTarget ? "true" : "false") + "}]}]}");
    return canvas->FindChild("Square");
  }
  static std::vector<std::string> Of(SceneObject* o) { return o->GetComponent<Recorder>()->got; }
  using Events = std::vector<std::string>;
};

TEST_F(UiPointerTest, TheTopMostRaycastTargetTakesDownUpAndClick) {
  SceneObject* below = Square("Below", 0);
  SceneObject* above = Square("Above", 10);
  SceneObject* ghost = Square("Ghost", 20, /*raycastTarget=*/false);  // on top, but lets the finger through
  for (SceneObject* o : {below, above, ghost}) o->AddComponent<Recorder>();

  Tap(360, 640);
  EXPECT_EQ(Of(above), (Events{"enter", "down", "up", "click"}));
  EXPECT_TRUE(Of(below).empty());
  EXPECT_TRUE(Of(ghost).empty());

  // Within one canvas the graphic drawn later (the later child) is on top.
  SceneObject* canvas = below->Parent();
  SceneObject* cover = FromJson(R"({"name":"Cover","components":[{"type":"RectTransform","sizeDelta":[50,50]},
      {"type":"Image"}]})");
  cover->SetParent(above, false);
  cover->AddComponent<Recorder>();
  Tap(360, 640);
  EXPECT_EQ(Of(cover), (Events{"enter", "down", "up", "click"}));
  EXPECT_EQ(Of(above).size(), 5u) << "the square only hears that the finger left it";
  EXPECT_EQ(Of(above).back(), "exit");
  EXPECT_NE(canvas, nullptr);
}

TEST_F(UiPointerTest, AHandlerUpTheParentsAnswersForAGraphicWithoutOne) {
  SceneObject* square = Square("Canvas", 0);
  square->AddComponent<Recorder>();
  SceneObject* icon = FromJson(R"({"name":"Icon","components":[{"type":"RectTransform","sizeDelta":[40,40]},
      {"type":"Image"}]})");
  icon->SetParent(square, false);
  Tap(360, 640);
  EXPECT_EQ(Of(square), (Events{"enter", "down", "up", "click"}));
}

TEST_F(UiPointerTest, ReleasingElsewhereIsAnUpButNoClick) {
  SceneObject* square = Square("Canvas", 0);
  square->AddComponent<Recorder>();
  Press(360, 640);
  MoveTo(600, 1100);  // off the square (and far enough to count as a drag, which it does not take)
  Release(600, 1100);
  EXPECT_EQ(Of(square), (Events{"enter", "down", "exit", "up"}));
}

TEST_F(UiPointerTest, InactiveObjectsAndMaskedPartsAreNotHit) {
  SceneObject* square = Square("Canvas", 0);
  square->AddComponent<Recorder>();
  square->SetActive(false);
  Tap(360, 640);
  square->SetActive(true);
  EXPECT_TRUE(Of(square).empty());

  // A mask of 100 x 100 around the square's centre hides its outer ring.
  SceneObject* mask = FromJson(R"({"name":"Mask","components":[{"type":"RectTransform","sizeDelta":[100,100]},
      {"type":"RectMask2D"}]})");
  mask->SetParent(square->Parent(), false);
  square->SetParent(mask, false);
  Tap(445, 640);  // inside the square, outside the mask
  EXPECT_TRUE(Of(square).empty());
  Tap(400, 640);
  EXPECT_EQ(Of(square), (Events{"enter", "down", "up", "click"}));
}

// The canvases are kept between pointer events; one added, disabled or
// destroyed between two events of the same frame must count for the second.
TEST_F(UiPointerTest, CanvasesChangedWithinAFrameTakeTheNextEvent) {
  SceneObject* below = Square("Below", 0);
  below->AddComponent<Recorder>();
  SceneObject* above = nullptr;
  struct Step {
    const char* change;
    std::function<void()> apply;
    SceneObject* const* expected;  // the square that gets the press
  };
  SceneObject* none = nullptr;
  const std::vector<Step> steps = {
      {"a canvas added on top", [&] { above = Square("Above", 10); above->AddComponent<Recorder>(); }, &above},
      {"its canvas disabled", [&] { above->Parent()->GetComponent<host::Canvas>()->SetEnabled(false); }, &below},
      {"enabled again", [&] { above->Parent()->GetComponent<host::Canvas>()->SetEnabled(true); }, &above},
      {"destroyed", [&] { Scene().Destroy(*above->Parent()); }, &below},
      {"the last one deactivated", [&] { below->Parent()->SetActive(false); }, &none},
  };
  host::UiEventSystem& events = host::UiEventSystem::Of(Host());
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    // Both events without a frame between them, as several events of one frame.
    events.Handle(Host(), {host::PointerEvent::Kind::Move, 600, 1200});
    step.apply();
    events.Handle(Host(), {host::PointerEvent::Kind::Move, 360, 640});
    host::UiGraphic* hovered = events.Hovered();
    EXPECT_EQ(hovered ? &hovered->Object() : nullptr, *step.expected);
  }
}

TEST_F(UiPointerTest, AButtonCallsItsListenersOnClickAndTintsWhilePressed) {
  SceneObject* square = Square("Canvas", 0);
  auto& button = square->AddComponent<host::Button>();
  int clicks = 0;
  button.AddListener([&] { ++clicks; });
  auto* image = square->GetComponent<host::UiImage>();

  Press(360, 640);
  EXPECT_TRUE(button.Pressed());
  EXPECT_EQ(image->tint, button.pressedColor);
  Release(360, 640);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button.Pressed());

  button.interactable = false;
  Tap(360, 640);
  EXPECT_EQ(clicks, 1) << "a button that is not interactable does not click";
  EXPECT_EQ(image->tint, button.disabledColor);
}

TEST_F(UiPointerTest, ADestroyingListenerDoesNotBreakTheDispatch) {
  SceneObject* square = Square("Canvas", 0);
  auto& button = square->AddComponent<host::Button>();
  SceneObject* canvas = square->Parent();
  button.AddListener([&] { Scene().Destroy(*canvas); });
  Tap(360, 640);
  StepFrames(1);
  EXPECT_EQ(Scene().Find("Canvas"), nullptr);
  Tap(360, 640);  // nothing there any more
  EXPECT_FALSE(host::UiEventSystem::Of(Host()).PointerOverUi());
}

// A vertical list: a 400-unit viewport at the screen's centre showing the top
// of a 1000-unit content.
class ScrollTest : public testing_support::UiFixture {
 protected:
  host::ScrollRect* scroll = nullptr;
  host::RectTransform* content = nullptr;

  void SetUp() override {
    UiFixture::SetUp();
    SceneObject* canvas = FromJson(R"({"name":"Canvas","components":[{"type":"RectTransform"},{"type":"Canvas"}],
      "children":[{"name":"List","components":[{"type":"RectTransform","sizeDelta":[300,400]},
          {"type":"Image"},{"type":"RectMask2D"},
          {"type":"ScrollRect","content":"List/Content","horizontal":false,"vertical":true}],
        "children":[{"name":"Content","components":[{"type":"RectTransform","anchorMin":[0,1],"anchorMax":[1,1],
            "pivot":[0.5,1],"sizeDelta":[0,1000]}]}]}]})");
    scroll = canvas->FindPath("List")->GetComponent<host::ScrollRect>();
    content = canvas->FindPath("List/Content")->GetComponent<host::RectTransform>();
  }
  float Offset() const { return content->anchoredPosition.y; }
  // Drags from (360, y0) to (360, y1) in steps of `step` pixels, one per frame.
  void Drag(float y0, float y1, float step) {
    Press(360, y0);
    const float dir = y1 > y0 ? 1.0f : -1.0f;
    for (float y = y0 + dir * step; dir * (y1 - y) >= 0; y += dir * step) MoveTo(360, y);
  }
};

TEST_F(ScrollTest, ADragMovesTheContentWithTheFingerAlongItsAxisOnly) {
  Drag(500, 700, 10);
  EXPECT_NEAR(Offset(), 200.0f, 0.01f);
  EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0.0f);
  EXPECT_TRUE(scroll->Dragging());
  EXPECT_GT(scroll->NormalizedPosition().y, 0.0f);
}

TEST_F(ScrollTest, TheContentNeverLeavesTheViewportsEdges) {
  Drag(800, 460, 20);  // pulling the top down: nothing above it to show
  EXPECT_NEAR(Offset(), 0.0f, 1e-3f);
  Release(360, 460);
  for (int i = 0; i < 2; ++i) {  // twice the viewport's height, far past the end
    Drag(450, 830, 20);
    Release(360, 830);
  }
  EXPECT_NEAR(Offset(), 600.0f, 1e-3f);
  EXPECT_FLOAT_EQ(scroll->NormalizedPosition().y, 1.0f);
}

TEST_F(ScrollTest, AFlickGlidesOnAndSlowsToAStop) {
  Drag(500, 600, 20);
  Release(360, 600);
  const float atRelease = Offset();
  StepFrames(1);
  EXPECT_GT(Offset(), atRelease) << "the content glides on after the finger lets go";
  StepFrames(600);
  const float settled = Offset();
  StepFrames(10);
  EXPECT_FLOAT_EQ(Offset(), settled);
  EXPECT_EQ(scroll->Velocity(), glm::vec2(0.0f));
}

TEST_F(ScrollTest, HoldingStillBeforeLettingGoDoesNotGlide) {
  Drag(500, 600, 20);
  for (int i = 0; i < 30; ++i) StepFrames(1);  // the finger rests half a second
  const float held = Offset();
  Release(360, 600);
  StepFrames(30);
  EXPECT_NEAR(Offset(), held, 1.0f);
}

TEST_F(ScrollTest, InertiaRunsWhileTheGameIsPaused) {
  Time().timeScale = 0.0f;
  Drag(500, 600, 20);
  Release(360, 600);
  const float atRelease = Offset();
  StepFrames(5);
  EXPECT_GT(Offset(), atRelease);
}

}  // namespace
