/*
 * Checks that images survive PNG encoding and decoding unchanged, in memory and through a file,
 * and that failures come back as empty results with logged errors.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/image.h"
#include "platform/log.h"
#include "tests/support/TempDir.h"

namespace {

TEST(PngCodecTest, RoundTripKeepsPixelsAndRowOrder) {
  host::Image image = host::Image::Filled(3, 2, 10, 20, 30, 255);
  // Marks in opposite corners of a non-square image expose flipped rows or columns. Keeping the
  // colour under alpha 7 exact also rules out premultiplying.
  image.Pixel(0, 0)[0] = 200;  // top-left
  image.Pixel(2, 1)[3] = 7;    // bottom-right, nearly transparent
  const std::vector<std::uint8_t> bytes = host::EncodePng(image);
  ASSERT_FALSE(bytes.empty());
  const host::Image back = host::DecodePng(bytes);
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.height, 2);
  EXPECT_EQ(back.rgba, image.rgba);

  testing_support::TempDir dir;
  const std::string path = (dir.Path() / "image.png").string();
  ASSERT_TRUE(host::SavePng(path, image));
  EXPECT_EQ(host::LoadPng(path).rgba, image.rgba);
}

TEST(PngCodecTest, DamagedOrMissingDataGivesAnEmptyImageAndAnError) {
  // Must be in place before the failing calls, as it counts the errors they log.
  host::ScopedExpectErrors expect;
  std::vector<std::uint8_t> bytes = host::EncodePng(host::Image::Filled(4, 4, 1, 2, 3));
  bytes.resize(bytes.size() / 2);
  EXPECT_TRUE(host::DecodePng(bytes).Empty());
  EXPECT_TRUE(host::DecodePng({}).Empty());
  EXPECT_TRUE(host::LoadPng("/nonexistent/picture.png").Empty());
  EXPECT_TRUE(host::EncodePng(host::Image{}).empty());
  EXPECT_GE(expect.Count(), 3);
}

}  // namespace
