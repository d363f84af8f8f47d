/*
 * Checks text from UTF-8 decoding to placed glyph quads. A Font loads its face on construction,
 * rasterises glyphs into a shared atlas as Layout first needs them, and returns quads with screen
 * positions, atlas rectangles and the bounds of the block. Screen y grows upwards while atlas rows
 * run downwards, which matters wherever pixels are compared. Tests that need the real font share a
 * fixture that skips them where it is absent; the decoder and the missing-font case run anywhere.
 */
#include "platform/media/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/log.h"

namespace {

class TextLayoutTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(host::FontSettings::kDefaultPath)) {
      // A skip in SetUp keeps the test body from running, so the tests need no check of their own.
      GTEST_SKIP() << "the CJK font is not installed (" << host::FontSettings::kDefaultPath << ")";
    }
  }
};

// Every interface text the game shows must produce ink, in Chinese and Japanese alike.
TEST_F(TextLayoutTest, InterfaceTextsLayOutInsideTheirBounds) {
  host::Font font;
  ASSERT_TRUE(font.Loaded());
  host::TextStyle style;
  style.size = 40.0f;
  for (const char* text : {"关卡12", "3 击! ", "声音:开", "ためパンチ", "走る"}) {
    const host::TextLayout layout = font.Layout(text, style, {100, 100, 500, 200});
    ASSERT_FALSE(layout.quads.empty()) << text;
    // Bounds are x, y, width, height, with x and y at the lower left.
    const glm::vec4 b = layout.bounds;
    EXPECT_GT(b.z, 40.0f) << text;
    EXPECT_NEAR(b.w, 40.0f * 1.3f, 15.0f) << text;  // one line of the face's height
    for (const host::GlyphQuad& q : layout.quads) {
      EXPECT_GE(q.position.x, b.x - 1.0f) << text;
      // The slack lets ink overhang the advance width slightly; the right side gets more room than
      // the left.
      EXPECT_LE(q.position.x + q.size.x, b.x + b.z + 3.0f) << text;
      EXPECT_GE(q.position.y, b.y - 1.0f) << text;
      EXPECT_LE(q.position.y + q.size.y, b.y + b.w + 1.0f) << text;
      // The atlas rectangle is stored as two corners, unlike the bounds, so a usable one has z
      // above x and w above y.
      EXPECT_GT(q.uvRect.z, q.uvRect.x);
      EXPECT_GT(q.uvRect.w, q.uvRect.y);
    }
  }
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInTheRect) {
  host::Font font;
  const glm::vec4 rect{0, 0, 600, 300};
  struct Case {
    host::TextAlign align;
    host::TextVerticalAlign vertical;
    float centreX, centreY;  // expected centre of the block, or < 0 for an edge check below
  };
  host::TextStyle style;
  style.size = 48.0f;
  // Expected centres are derived from the measured size, so the test holds for whatever metrics
  // the font has. With y upwards, a block at the top is centred at 300 - height / 2.
  const glm::vec2 size = font.Measure("关卡12", 48.0f);
  const Case cases[] = {
      {host::TextAlign::Left, host::TextVerticalAlign::Top, size.x / 2, 300 - size.y / 2},
      {host::TextAlign::Center, host::TextVerticalAlign::Middle, 300, 150},
      {host::TextAlign::Right, host::TextVerticalAlign::Bottom, 600 - size.x / 2, size.y / 2},
  };
  for (const Case& c : cases) {
    style.align = c.align;
    style.verticalAlign = c.vertical;
    const glm::vec4 b = font.Layout("关卡12", style, rect).bounds;
    EXPECT_NEAR(b.z, size.x, 0.5f);
    EXPECT_NEAR(b.x + b.z / 2, c.centreX, 1.0f);
    EXPECT_NEAR(b.y + b.w / 2, c.centreY, 1.0f);
  }
}

TEST_F(TextLayoutTest, LinesStackAndOutlineComesFirst) {
  host::Font font;
  const glm::vec2 one = font.Measure("走る", 32.0f);
  const glm::vec2 two = font.Measure("走る\n走る走る", 32.0f);
  EXPECT_NEAR(two.y, 2.0f * one.y, 1.0f);
  // The second line repeats the first one's text, and the block takes the width of its longest
  // line.
  EXPECT_NEAR(two.x, 2.0f * one.x, 2.0f);

  host::TextStyle style;
  style.outlineWidth = 2.0f;
  style.outlineColor = {0, 0, 0, 1};
  const host::TextLayout layout = font.Layout("走", style, {0, 0, 100, 100});
  // Quads are drawn in order, so the outline has to precede the fill or it would cover it.
  ASSERT_EQ(layout.quads.size(), 2u);  // the stroked outline under the fill
  EXPECT_EQ(layout.quads.front().color, glm::vec4(0, 0, 0, 1));
  EXPECT_EQ(layout.quads.back().color, glm::vec4(1.0f));
}

// Coverage of a quad's atlas pixel at a screen pixel (x right, y up), 0 outside it.
int CoverageAt(const host::Font& font, const host::GlyphQuad& q, int x, int y) {
  // The quad's position is its lower left corner, so the row is counted from the top edge. For a
  // quad at y = 10 and 20 high, screen y = 29 is row 0 and y = 10 is row 19.
  const int col = x - static_cast<int>(q.position.x), rowFromTop = static_cast<int>(q.position.y + q.size.y) - 1 - y;
  if (col < 0 || rowFromTop < 0 || col >= static_cast<int>(q.size.x) || rowFromTop >= static_cast<int>(q.size.y)) {
    return 0;
  }
  const host::Image& atlas = font.Atlas();
  const int left = static_cast<int>(std::lround(q.uvRect.x * static_cast<float>(atlas.width)));
  // uvRect.w is the top edge measured from the atlas bottom; in an atlas 256 high, 0.75 becomes
  // row 64. Rounding matters because the product can land just below a whole number, and
  // truncation would then read the neighbouring row.
  const int top = static_cast<int>(std::lround((1.0f - q.uvRect.w) * static_cast<float>(atlas.height)));
  return atlas.Pixel(left + col, top + rowFromTop)[3];
}

// The outline is the letter's own shape grown by its width: it surrounds the
// letter by about the width on every side, and is solid under every inked
// pixel (no gaps or stray dots where letters have thin strokes and corners).
TEST_F(TextLayoutTest, OutlinesAreTheLetterGrownAndSolidUnderIt) {
  host::Font font;
  for (const char* letter : {"关", "击", "S", "8"}) {
    for (float width : {1.5f, 3.0f, 6.0f}) {
      host::TextStyle style;
      style.size = 64.0f;
      style.outlineWidth = width;
      const host::TextLayout layout = font.Layout(letter, style, {0, 0, 300, 300});
      ASSERT_EQ(layout.quads.size(), 2u) << letter;
      const host::GlyphQuad& outline = layout.quads[0];
      const host::GlyphQuad& fill = layout.quads[1];
      // The outline adds its width on both sides, so width 3 makes the quad about 6 pixels larger.
      EXPECT_NEAR(outline.size.x - fill.size.x, 2.0f * width, 2.0f) << letter << " " << width;
      EXPECT_NEAR(outline.size.y - fill.size.y, 2.0f * width, 2.0f) << letter << " " << width;
      int gaps = 0;
      for (int y = static_cast<int>(fill.position.y); y < static_cast<int>(fill.position.y + fill.size.y); ++y) {
        for (int x = static_cast<int>(fill.position.x); x < static_cast<int>(fill.position.x + fill.size.x); ++x) {
          // Any ink in the fill, even a faint edge, needs almost full outline coverage beneath it.
          // Pixels outside the outline quad read as 0, so a shifted outline counts as gaps too.
          if (CoverageAt(font, fill, x, y) > 0 && CoverageAt(font, outline, x, y) < 250) ++gaps;
        }
      }
      EXPECT_EQ(gaps, 0) << letter << " outline " << width;
    }
  }
}

TEST_F(TextLayoutTest, AtlasGrowsOnlyForNewGlyphs) {
  host::Font font;
  host::TextStyle style;
  font.Layout("关卡", style, {0, 0, 100, 100});
  const std::uint64_t version = font.AtlasVersion();
  font.Layout("卡关", style, {0, 0, 100, 100});
  // The same two characters in another order need no new glyphs, so a caller can compare versions
  // to tell whether its copy of the atlas is current.
  EXPECT_EQ(font.AtlasVersion(), version);
  font.Layout("声音", style, {0, 0, 100, 100});
  EXPECT_NE(font.AtlasVersion(), version);
}

TEST(FontMissingTest, LogsAnErrorAndDrawsNothing) {
  host::ScopedExpectErrors expect;
  host::FontSettings settings;
  settings.path = "/nonexistent/font.ttf";
  host::Font font(settings);
  EXPECT_FALSE(font.Loaded());
  // Counted before any drawing call: the one error comes from construction. Layout and Measure
  // then return empty results.
  EXPECT_EQ(expect.Count(), 1);
  EXPECT_TRUE(font.Layout("关卡1", {}, {0, 0, 100, 100}).quads.empty());
  EXPECT_EQ(font.Measure("关卡1", 32.0f), glm::vec2(0.0f));
}

// Bad input yields one U+FFFD per rejected byte and decoding resumes at the next byte, so the z
// after \xFF survives. The surrogate's three bytes therefore give three replacements, while a
// valid four-byte sequence gives a single code point.
TEST(DecodeUtf8Test, CodePointsAndReplacements) {
  const struct {
    std::string text;
    std::u32string expected;
  } cases[] = {
      {"ab", U"ab"},
      {"关卡", U"关卡"},
      {"ため", U"ため"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"a\xFFz", U"a\uFFFDz"},           // a byte that starts nothing
      {"\xE5\x85", U"\uFFFD\uFFFD"},      // cut short
      {"\xC0\xAF", U"\uFFFD\uFFFD"},      // overlong '/'
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
  };
  for (const auto& c : cases) {
    const std::vector<char32_t> codes = host::DecodeUtf8(c.text);
    EXPECT_EQ(std::u32string(codes.begin(), codes.end()), c.expected) << c.text;
  }
}

}  // namespace
