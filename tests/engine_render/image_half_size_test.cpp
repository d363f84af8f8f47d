// The CPU mipmap step: sizes of the next level (odd and one-pixel sides) and
// the mean it takes, which must not count an odd edge twice.
#include <gtest/gtest.h>

#include <vector>

#include "platform/image.h"

namespace {

// A one-channel picture as RGBA: every channel holds the value.
host::Image Gray(int width, int height, const std::vector<int>& values) {
  // The list is read row by row and must hold at least width * height entries. Each should lie in
  // 0..255, since the cast to a byte wraps anything larger.
  host::Image image = host::Image::Filled(width, height, 0, 0, 0, 0);
  for (int i = 0; i < width * height; ++i) {
    for (int c = 0; c < 4; ++c) image.rgba[static_cast<std::size_t>(i) * 4 + c] = static_cast<std::uint8_t>(values[i]);
  }
  return image;
}

// In the 4x2 case the left block gives (0 + 4 + 8 + 12) / 4 = 6 and the right one (100 + 100 + 100
// + 200) / 4 = 125. In the 3x2 case only (10 + 20 + 30 + 40) / 4 = 25 counts. A side of one pixel
// stays one, so a single row or column averages pairs instead of blocks of four.
TEST(ImageHalfSize, TakesTheRoundedMeanOfThePixelsEachCovers) {
  const struct {
    const char* what;
    int width, height;
    std::vector<int> values;
    int outWidth, outHeight;
    std::vector<int> expected;
  } cases[] = {
      {"2x2 to one pixel", 2, 2, {0, 10, 20, 30}, 1, 1, {15}},
      {"rounds half up", 2, 2, {0, 0, 0, 2}, 1, 1, {1}},
      {"4x2 to two pixels", 4, 2, {0, 4, 100, 100, 8, 12, 100, 200}, 2, 1, {6, 125}},
      {"odd width: the last column is dropped, not counted twice", 3, 2, {10, 20, 255, 30, 40, 255}, 1, 1, {25}},
      {"one row halves along its length only", 4, 1, {0, 100, 200, 250}, 2, 1, {50, 225}},
      {"one column", 1, 4, {0, 100, 200, 250}, 1, 2, {50, 225}},
      {"a 1x1 picture stays itself", 1, 1, {77}, 1, 1, {77}},
      {"full white stays full white", 2, 2, {255, 255, 255, 255}, 1, 1, {255}},
  };
  for (const auto& c : cases) {
    const host::Image half = host::HalfSize(Gray(c.width, c.height, c.values));
    ASSERT_EQ(half.width, c.outWidth) << c.what;
    ASSERT_EQ(half.height, c.outHeight) << c.what;
    // Stops the test before the loop below indexes past a buffer of the wrong size.
    ASSERT_EQ(half.rgba.size(), static_cast<std::size_t>(c.outWidth) * c.outHeight * 4) << c.what;
    for (int i = 0; i < c.outWidth * c.outHeight; ++i) {
      for (int ch = 0; ch < 4; ++ch) {
        EXPECT_EQ(half.rgba[static_cast<std::size_t>(i) * 4 + ch], c.expected[i]) << c.what << " pixel " << i;
      }
    }
  }
  EXPECT_TRUE(host::HalfSize(host::Image{}).Empty());
}

TEST(ImageHalfSize, KeepsChannelsApart) {
  host::Image image = host::Image::Filled(2, 2, 200, 0, 0, 255);
  // Red becomes 600 / 4 = 150 and alpha 765 / 4 = 191.25, so 191. Weighting red by alpha would
  // have left it at 200.
  image.Pixel(1, 1)[0] = 0;
  image.Pixel(1, 1)[3] = 0;
  const host::Image half = host::HalfSize(image);
  const std::uint8_t* p = half.Pixel(0, 0);
  EXPECT_EQ(p[0], 150);
  EXPECT_EQ(p[1], 0);
  EXPECT_EQ(p[2], 0);
  EXPECT_EQ(p[3], 191);
}

}  // namespace
