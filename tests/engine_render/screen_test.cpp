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

TEST(ScreenTest, TheSafeAreaStaysOnTheSamePartOfTheDisplay) {
  host::Screen screen = Phone();
  EXPECT_EQ(screen.SafeRect(), glm::vec4(0, 0, 1080, 1920)) << "none reported: the whole screen";
  screen.safeArea = {0, 90, 1080, 1700};
  screen.SetResolution(540, 960);
  EXPECT_EQ(screen.SafeRect(), glm::vec4(0, 45, 540, 850));
}

}  // namespace
