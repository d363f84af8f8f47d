// Rectangles turned about the screen axis: where their corners are drawn,
// how children turn with their parents, where a turned button takes the
// finger and what a turned mask clips to.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>

#include "tests/engine_scene/FakeRenderer.h"
#include "tests/engine_ui/ui_fixture.h"

namespace {

using host::SceneObject;

// uv corner (u, v) -> the screen point drawn there.
using Corners = std::map<std::pair<int, int>, glm::vec2>;

class UiRotationTest : public testing_support::UiFixture {
 protected:
  testing_support::FakeRenderer gpu;
  std::unique_ptr<host::SceneRenderer> scene;
  std::unique_ptr<host::UiRenderer> ui;
  SceneObject* canvas = nullptr;

  void SetUp() override {
    UiFixture::SetUp();
    host::RegisterRenderComponents(Host().registry);
    scene = std::make_unique<host::SceneRenderer>(Host(), gpu);
    ui = std::make_unique<host::UiRenderer>(Host(), *scene);
    canvas = FromJson(R"({"name":"Canvas","components":[{"type":"RectTransform"},{"type":"Canvas"}]})");
  }
  void TearDown() override {
    ui.reset();
    scene.reset();
  }

  SceneObject* Add(SceneObject* parent, const std::string& json) {
    SceneObject* o = FromJson(json);
    o->SetParent(parent, false);
    return o;
  }
  static host::RectTransform& Rect(SceneObject* o) { return *o->GetComponent<host::RectTransform>(); }

  host::RenderFrame Draw() {
    host::RenderFrame frame;
    ui->AppendOverlay(frame);
    return frame;
  }

  // The corners of the triangles of items [first, first + 2), keyed by their uvs (0 or 1 each).
  static Corners TriangleCorners(const host::RenderFrame& frame, std::size_t first) {
    Corners corners;
    for (std::size_t i = first; i < first + 2 && i < frame.overlay.size(); ++i) {
      const host::OverlayItem& item = frame.overlay[i];
      EXPECT_TRUE(item.triangle) << "item " << i;
      for (int k = 0; k < 3; ++k) {
        const auto key = std::make_pair(static_cast<int>(std::lround(item.uvs[k].x)),
                                        static_cast<int>(std::lround(item.uvs[k].y)));
        if (corners.count(key)) EXPECT_NEAR(glm::distance(corners[key], item.points[k]), 0.0f, 1e-4f);
        corners[key] = item.points[k];
      }
    }
    return corners;
  }

  static void ExpectCorners(const Corners& drawn, glm::vec2 bl, glm::vec2 br, glm::vec2 tr, glm::vec2 tl,
                            const std::string& what) {
    const Corners wanted{{{0, 0}, bl}, {{1, 0}, br}, {{1, 1}, tr}, {{0, 1}, tl}};
    ASSERT_EQ(drawn.size(), 4u) << what;
    for (const auto& [uv, point] : wanted) {
      const glm::vec2 got = drawn.at(uv);
      EXPECT_NEAR(got.x, point.x, 0.01f) << what << " corner uv " << uv.first << uv.second;
      EXPECT_NEAR(got.y, point.y, 0.01f) << what << " corner uv " << uv.first << uv.second;
    }
  }
};

TEST_F(UiRotationTest, ATurnedImageIsDrawnTurnedAboutItsPivot) {
  // 200 x 100, its pivot a quarter of the way along, on the screen's centre (360, 640):
  // upright it spans (310, 590) to (510, 690).
  SceneObject* image = Add(canvas, R"({"name":"Bar","components":[{"type":"RectTransform","sizeDelta":[200,100],
      "pivot":[0.25,0.5]},{"type":"Image"}]})");
  struct Case {
    float degrees;
    glm::vec2 bl, br, tr, tl;  // where the picture's corners land
  };
  const Case cases[] = {
      {90, {410, 590}, {410, 790}, {310, 790}, {310, 590}},
      {180, {410, 690}, {210, 690}, {210, 590}, {410, 590}},
      {-90, {310, 690}, {310, 490}, {410, 490}, {410, 690}},
      {450, {410, 590}, {410, 790}, {310, 790}, {310, 590}},
      {30, {341.70f, 571.70f}, {514.90f, 671.70f}, {464.90f, 758.30f}, {291.70f, 658.30f}},
  };
  for (const Case& c : cases) {
    Rect(image).SetRotation(c.degrees);
    const host::RenderFrame frame = Draw();
    ASSERT_EQ(frame.overlay.size(), 2u) << c.degrees;
    ExpectCorners(TriangleCorners(frame, 0), c.bl, c.br, c.tr, c.tl, std::to_string(c.degrees));
    EXPECT_EQ(std::remainder(Rect(image).Rotation() - c.degrees, 360.0f), 0.0f) << c.degrees << " reads back whole";
    EXPECT_EQ(Rect(image).ScreenPosition(), glm::vec2(360, 640)) << "it turns about its pivot";
  }

  Rect(image).SetRotation(0);  // upright: one plain rectangle, as ever
  const host::RenderFrame frame = Draw();
  ASSERT_EQ(frame.overlay.size(), 1u);
  EXPECT_FALSE(frame.overlay[0].triangle);
  EXPECT_EQ(frame.overlay[0].position, glm::vec2(310, 590));
  EXPECT_EQ(frame.overlay[0].size, glm::vec2(200, 100));
  EXPECT_EQ(frame.overlay[0].uvRect, glm::vec4(0, 0, 1, 1));
}

TEST_F(UiRotationTest, AChildTurnsWithItsParentAboutTheParentsPivot) {
  // A panel pivoted at its bottom-left corner on (360, 640); a badge centred
  // (100, 50) into it, at (460, 690) while upright.
  SceneObject* panel = Add(canvas, R"({"name":"Panel","components":[{"type":"RectTransform","sizeDelta":[400,400],
      "pivot":[0,0]}]})");
  SceneObject* badge = Add(panel, R"({"name":"Badge","components":[{"type":"RectTransform","anchorMin":[0,0],
      "anchorMax":[0,0],"anchoredPosition":[100,50],"sizeDelta":[100,50]},{"type":"Image"}]})");
  Rect(panel).SetRotation(90);
  ExpectCorners(TriangleCorners(Draw(), 0), {335, 690}, {335, 790}, {285, 790}, {285, 690}, "turned with the panel");
  EXPECT_NEAR(glm::distance(Rect(badge).ScreenPosition(), glm::vec2(310, 740)), 0.0f, 1e-3f);

  Rect(badge).SetRotation(-90);  // turned back by its own rotation: upright, where the panel carried it
  ExpectCorners(TriangleCorners(Draw(), 0), {260, 715}, {360, 715}, {360, 765}, {260, 765}, "turned back");

  Rect(badge).SetScreenPosition({300, 700});  // placing by screen point works through the panel's turn
  EXPECT_NEAR(glm::distance(Rect(badge).ScreenPosition(), glm::vec2(300, 700)), 0.0f, 1e-3f);
  ExpectCorners(TriangleCorners(Draw(), 0), {250, 675}, {350, 675}, {350, 725}, {250, 725}, "placed");
}

TEST_F(UiRotationTest, ATurnedButtonTakesTheFingerWhereItIsDrawn) {
  // 300 x 60 across the screen's centre, stood on end: it shows as 60 x 300.
  SceneObject* o = Add(canvas, R"({"name":"Lever","components":[{"type":"RectTransform","sizeDelta":[300,60]},
      {"type":"Image"},{"type":"Button"}]})");
  int clicks = 0;
  o->GetComponent<host::Button>()->AddListener([&] { ++clicks; });
  Rect(o).SetRotation(90);
  struct Case {
    const char* what;
    glm::vec2 tap;
    int clicks;
  };
  const Case cases[] = {
      {"on its drawn top end, outside the upright rectangle", {360, 770}, 1},
      {"inside the upright rectangle, beside the drawn one", {480, 640}, 0},
      {"on its centre", {360, 640}, 1},
  };
  for (const Case& c : cases) {
    clicks = 0;
    Tap(c.tap.x, c.tap.y);
    EXPECT_EQ(clicks, c.clicks) << c.what;
  }
}

TEST_F(UiRotationTest, ATurnedMaskClipsToTheBoxAroundItsTurnedRectangle) {
  SceneObject* mask = Add(canvas, R"({"name":"Mask","components":[{"type":"RectTransform","sizeDelta":[200,100]},
      {"type":"RectMask2D"}]})");
  Add(mask, R"({"name":"Inside","components":[{"type":"RectTransform","sizeDelta":[400,400]},{"type":"Image"}]})");
  EXPECT_EQ(Draw().overlay.at(0).clip, glm::vec4(260, 590, 200, 100)) << "upright";
  Rect(mask).SetRotation(90);
  const host::RenderFrame frame = Draw();
  ASSERT_EQ(frame.overlay.size(), 2u);
  for (const host::OverlayItem& item : frame.overlay) EXPECT_EQ(item.clip, glm::vec4(310, 540, 100, 200));
}

}  // namespace
