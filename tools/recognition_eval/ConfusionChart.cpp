/*
 * Paints confusion matrices side by side into one RGB pixel buffer and saves it as a PNG. A first
 * pass over the matrices adds up the canvas size and a second one paints; both move right by the
 * same step per matrix, so a layout change has to be made in both. Text comes from a small
 * built-in bitmap font, stamped block by block through the same clipped rectangle fill as the
 * squares.
 */
#include "ConfusionChart.h"

#include <algorithm>
#include <array>
#include <cstdint>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

constexpr int kCell = 44;
constexpr int kMargin = 16;
constexpr int kGap = 40;
constexpr int kScale = 2;  // glyph pixel size

// 3 × 5 glyphs: digits, '%', and capital letters for the labels.
const std::array<const char*, 5>* Glyph(char c) {
  static const std::array<std::array<const char*, 5>, 10> digits{{
      {"###", "# #", "# #", "# #", "###"}, {" # ", "## ", " # ", " # ", "###"}, {"###", "  #", "###", "#  ", "###"},
      {"###", "  #", "###", "  #", "###"}, {"# #", "# #", "###", "  #", "  #"}, {"###", "#  ", "###", "  #", "###"},
      {"###", "#  ", "###", "# #", "###"}, {"###", "  #", "  #", "  #", "  #"}, {"###", "# #", "###", "# #", "###"},
      {"###", "# #", "###", "  #", "###"},
  }};
  static const std::array<std::array<const char*, 5>, 26> letters{{
      {"###", "# #", "###", "# #", "# #"}, {"## ", "# #", "## ", "# #", "## "}, {"###", "#  ", "#  ", "#  ", "###"},
      {"## ", "# #", "# #", "# #", "## "}, {"###", "#  ", "## ", "#  ", "###"}, {"###", "#  ", "## ", "#  ", "#  "},
      {"###", "#  ", "# #", "# #", "###"}, {"# #", "# #", "###", "# #", "# #"}, {"###", " # ", " # ", " # ", "###"},
      {"  #", "  #", "  #", "# #", "###"}, {"# #", "## ", "#  ", "## ", "# #"}, {"#  ", "#  ", "#  ", "#  ", "###"},
      {"# #", "###", "###", "# #", "# #"}, {"## ", "# #", "# #", "# #", "# #"}, {"###", "# #", "# #", "# #", "###"},
      {"###", "# #", "###", "#  ", "#  "}, {"###", "# #", "# #", "###", "  #"}, {"## ", "# #", "## ", "# #", "# #"},
      {"###", "#  ", "###", "  #", "###"}, {"###", " # ", " # ", " # ", " # "}, {"# #", "# #", "# #", "# #", "###"},
      {"# #", "# #", "# #", "# #", " # "}, {"# #", "# #", "###", "###", "# #"}, {"# #", "# #", " # ", "# #", "# #"},
      {"# #", "# #", " # ", " # ", " # "}, {"###", "  #", " # ", "#  ", "###"},
  }};
  static const std::array<const char*, 5> percent{"# #", "  #", " # ", "#  ", "# #"};
  if (c >= '0' && c <= '9') return &digits[static_cast<std::size_t>(c - '0')];
  if (c >= 'A' && c <= 'Z') return &letters[static_cast<std::size_t>(c - 'A')];
  // Small letters share the capitals' drawings, so case is lost in the chart.
  if (c >= 'a' && c <= 'z') return &letters[static_cast<std::size_t>(c - 'a')];
  if (c == '%') return &percent;
  static const std::array<const char*, 5> less{"  #", " # ", "#  ", " # ", "  #"};
  if (c == '<') return &less;
  // Characters without a drawing, the space among them, give null; Image::Text draws nothing for
  // them but still moves on.
  return nullptr;
}

struct Image {
  int width, height;
  std::vector<std::uint8_t> rgb;
  void Fill(int x0, int y0, int w, int h, std::array<std::uint8_t, 3> colour) {
    // Clipping here keeps the writes inside rgb, so a rectangle may hang over an edge or lie
    // outside; it then paints less or nothing.
    for (int y = std::max(0, y0); y < std::min(height, y0 + h); ++y) {
      for (int x = std::max(0, x0); x < std::min(width, x0 + w); ++x) {
        std::copy(colour.begin(), colour.end(), rgb.begin() + (static_cast<std::ptrdiff_t>(y) * width + x) * 3);
      }
    }
  }
  void Text(int x, int y, const std::string& text, std::array<std::uint8_t, 3> colour) {
    for (char c : text) {
      if (const auto* glyph = Glyph(c)) {
        for (int row = 0; row < 5; ++row) {
          for (int col = 0; col < 3; ++col) {
            if ((*glyph)[static_cast<std::size_t>(row)][col] == '#') {
              Fill(x + col * kScale, y + row * kScale, kScale, kScale, colour);
            }
          }
        }
      }
      // Three columns of strokes and a blank one: 8 pixels per character at scale 2, the same step
      // that TextWidth counts.
      x += 4 * kScale;
    }
  }
};

int TextWidth(const std::string& text) { return static_cast<int>(text.size()) * 4 * kScale; }

}  // namespace

bool WriteConfusionChart(const std::string& path, const std::vector<ConfusionMatrix>& matrices) {
  constexpr int labelWidth = 4 * 4 * kScale + 8;  // four-letter row labels
  // 36 pixels: the title takes the top 10, the column labels start 14 above the grid, and 4 stay
  // free below them.
  constexpr int header = 14 * kScale + 8;         // title and column labels
  int width = kMargin;
  int height = 0;
  for (const ConfusionMatrix& m : matrices) {
    const int n = static_cast<int>(m.labels.size());
    // Every matrix leaves its kGap behind, the last one too: a single 5 × 5 matrix gives 16 + 40 +
    // 220 + 40 = 316 pixels.
    width += labelWidth + n * kCell + kGap;
    height = std::max(height, kMargin * 2 + header + n * kCell);
  }
  // The cast comes first so the product is worked out in size_t, not int. The 255 makes the canvas
  // white.
  Image image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3, 255)};

  int left = kMargin;
  for (const ConfusionMatrix& m : matrices) {
    const int n = static_cast<int>(m.labels.size());
    const int top = kMargin + header;
    const int gridLeft = left + labelWidth;
    image.Text(gridLeft, kMargin, m.title, {0, 0, 0});
    for (int i = 0; i < n; ++i) {
      const std::string label = m.labels[static_cast<std::size_t>(i)].substr(0, 4);
      image.Text(left, top + i * kCell + kCell / 2 - 5, label, {0, 0, 0});
      image.Text(gridLeft + i * kCell + (kCell - TextWidth(label.substr(0, 2))) / 2, top - 6 * kScale - 2,
                 label.substr(0, 2), {60, 60, 60});
      int total = 0;
      // Shares are taken of the row's own sum; counts must hold at least n rows of n numbers.
      for (int count : m.counts[static_cast<std::size_t>(i)]) total += count;
      for (int j = 0; j < n; ++j) {
        const int count = m.counts[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
        const float share = total > 0 ? static_cast<float>(count) / static_cast<float>(total) : 0.f;
        // A share of 0 gives 255 and stays white, a half gives 152 after truncation and the whole
        // row 50. Two channels fade, leaving green or red at full.
        const auto fade = static_cast<std::uint8_t>(255.f - 205.f * share);
        const std::array<std::uint8_t, 3> colour =
            i == j ? std::array<std::uint8_t, 3>{fade, 255, fade} : std::array<std::uint8_t, 3>{255, fade, fade};
        // Grey first, then the colour one pixel smaller on each side: what remains is the grid
        // line.
        image.Fill(gridLeft + j * kCell, top + i * kCell, kCell, kCell, {200, 200, 200});
        image.Fill(gridLeft + j * kCell + 1, top + i * kCell + 1, kCell - 2, kCell - 2, colour);
        if (count > 0) {
          // A few strokes out of hundreds still show: "<1", never "0".
          const int rounded = static_cast<int>(share * 100.f + 0.5f);
          // Of 500 strokes, 2 are 0.4 % and round to 0, so "<1" is written; 3 are 0.6 % and show
          // as 1.
          const std::string text = rounded == 0 ? std::string("<1") : std::to_string(rounded);
          image.Text(gridLeft + j * kCell + (kCell - TextWidth(text)) / 2, top + i * kCell + kCell / 2 - 5, text,
                     {0, 0, 0});
        }
      }
    }
    left += labelWidth + n * kCell + kGap;
  }
  return stbi_write_png(path.c_str(), image.width, image.height, 3, image.rgb.data(), image.width * 3) != 0;
}
