// Lays PNG pictures out on one sheet, shrunk by a whole factor, in rows:
//   contact_sheet OUT.png COLUMNS SHRINK IN1.png IN2.png ...
// Each picture is averaged over SHRINK × SHRINK pixel blocks; a 4-pixel gap
// separates the cells.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/image.h"

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: contact_sheet OUT.png COLUMNS SHRINK IN.png...\n");
    return 2;
  }
  // atoi gives 0 for text that is not a number; the floor of 1 keeps the divisions below valid.
  const int columns = std::max(1, std::atoi(argv[2]));
  const int shrink = std::max(1, std::atoi(argv[3]));
  std::vector<host::Image> pictures;
  for (int i = 4; i < argc; ++i) {
    host::Image image = host::LoadPng(argv[i]);
    if (image.Empty()) return 1;
    pictures.push_back(std::move(image));
  }
  constexpr int kGap = 4;
  // The first picture sets the cell size for the whole sheet, and a remainder is cut off: 1805
  // pixels shrunk by 4 give 451 columns.
  const int cellW = pictures[0].width / shrink, cellH = pictures[0].height / shrink;
  const int count = static_cast<int>(pictures.size());
  // Rounds up, so 7 pictures in 3 columns take (7 + 2) / 3 = 3 rows.
  const int rows = (count + columns - 1) / columns;
  host::Image sheet = host::Image::Filled(columns * (cellW + kGap) + kGap, rows * (cellH + kGap) + kGap, 24, 24, 32);
  for (int n = 0; n < count; ++n) {
    const host::Image& p = pictures[static_cast<size_t>(n)];
    const int ox = kGap + (n % columns) * (cellW + kGap), oy = kGap + (n / columns) * (cellH + kGap);
    for (int y = 0; y < cellH; ++y) {
      for (int x = 0; x < cellW; ++x) {
        int sum[4] = {0, 0, 0, 0};
        for (int sy = 0; sy < shrink; ++sy) {
          for (int sx = 0; sx < shrink; ++sx) {
            // A picture smaller than the first has its last column and row repeated to fill the
            // cell; a larger one is cropped at the right and bottom.
            const int px = std::min(p.width - 1, x * shrink + sx), py = std::min(p.height - 1, y * shrink + sy);
            const std::uint8_t* c = p.Pixel(px, py);
            for (int k = 0; k < 4; ++k) sum[k] += c[k];
          }
        }
        std::uint8_t* out = sheet.Pixel(ox + x, oy + y);
        // The mean is rounded down, and the sheet is opaque whatever alpha the picture had.
        for (int k = 0; k < 3; ++k) out[k] = static_cast<std::uint8_t>(sum[k] / (shrink * shrink));
        out[3] = 255;
      }
    }
  }
  return host::SavePng(argv[1], sheet) ? 0 : 1;
}
