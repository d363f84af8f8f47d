// The render resolution against the display: scaling keeps the picture's
// place, the pointer follows it, and nothing can ask for more pixels than the
// display has or for none at all.
#include "engine/render/screen.h"

#include <gtest/gtest.h>

namespace {

host::Screen Phone() {
  host::Screen screen;
  screen.SetNative({1080, 1920}, 480.0f);
  return screen;
}

TEST(ScreenTest, ALowerResolutionLowersTheDpiAndMapsThePointerOntoIt) {
  host::Screen screen = Phone();
  EXPECT_EQ(screen.size, glm::ivec2(1080, 1920));
  screen.SetResolution(540, 960);
  EXPECT_FLOAT_EQ(screen.RenderScale(), 0.5f);
  EXPECT_FLOAT_EQ(screen.dpi, 240.0f);
  EXPECT_EQ(screen.FromNative({1080, 1920}), glm::vec2(540, 960));
  EXPECT_EQ(screen.FromNative({0, 0}), glm::vec2(0, 0));
}

TEST(ScreenTest, ResolutionsAreKeptInsideTheDisplay) {
  const struct {
    glm::ivec2 asked, got;
  } cases[] = {{{4000, 4000}, {1080, 1920}}, {{0, -5}, {1, 1}}, {{720, 1280}, {720, 1280}}};
  for (const auto& c : cases) {
    host::Screen screen = Phone();
    screen.SetResolution(c.asked.x, c.asked.y);
    EXPECT_EQ(screen.size, c.got) << c.asked.x << "x" << c.asked.y;
  }
}

TEST(ScreenTest, AResizedWindowKeepsTheRenderScale) {
  host::Screen screen = Phone();
  screen.SetResolution(540, 960);
  screen.SetNative({720, 1280}, 320.0f);
  EXPECT_EQ(screen.size, glm::ivec2(360, 640));
  EXPECT_FLOAT_EQ(screen.dpi, 160.0f);
}

// A window wider than the game's widest shape shows the portrait picture in
// its middle; the pointer on the picture lands where it shows, on a bar
// outside the screen.
TEST(ScreenTest, AWideWindowShowsThePortraitPictureBetweenBars) {
  const struct {
    glm::ivec2 window, picture, origin;
  } cases[] = {
      {{1280, 720}, {540, 720}, {370, 0}},     // landscape desktop window
      {{1000, 1000}, {750, 1000}, {125, 0}},   // square
      {{960, 1280}, {960, 1280}, {0, 0}},      // the widest shape, whole
      {{720, 1560}, {720, 1560}, {0, 0}},      // a tall phone, whole
  };
  for (const auto& c : cases) {
    host::Screen screen;
    screen.SetNative(c.window, 320.0f);
    EXPECT_EQ(screen.nativeSize, c.picture) << c.window.x << "x" << c.window.y;
    EXPECT_EQ(screen.nativeOrigin, c.origin) << c.window.x << "x" << c.window.y;
    EXPECT_EQ(screen.size, c.picture) << "full resolution";
    EXPECT_EQ(screen.FromNative(glm::vec2(c.origin)), glm::vec2(0, 0));
    EXPECT_EQ(screen.FromNative(glm::vec2(c.origin + c.picture)), glm::vec2(c.picture));
    if (c.origin.x > 0) EXPECT_LT(screen.FromNative({1, 1}).x, 0.0f) << "a press on the left bar";
  }
}

TEST(ScreenTest, TheSafeAreaStaysOnTheSamePartOfTheDisplay) {
  host::Screen screen = Phone();
  EXPECT_EQ(screen.SafeRect(), glm::vec4(0, 0, 1080, 1920)) << "none reported: the whole screen";
  screen.safeArea = {0, 90, 1080, 1700};
  screen.SetResolution(540, 960);
  EXPECT_EQ(screen.SafeRect(), glm::vec4(0, 45, 540, 850));
}

}  // namespace
