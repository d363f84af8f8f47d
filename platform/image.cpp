/*
 * Creates solid-colour RGBA images and shrinks images by averaging blocks of up to 2x2 pixels,
 * four bytes per pixel.
 */
#include "platform/image.h"

#include <algorithm>

namespace host {

Image Image::Filled(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  Image image;
  // A size of zero or less yields the default image, before the casts below could turn a negative
  // into a huge size.
  if (width <= 0 || height <= 0) return image;
  image.width = width;
  image.height = height;
  image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
    image.rgba[i] = r;
    image.rgba[i + 1] = g;
    image.rgba[i + 2] = b;
    image.rgba[i + 3] = a;
  }
  return image;
}

Image HalfSize(const Image& image) {
  Image out;
  if (image.Empty()) return out;
  // Rounds down but never below 1, so a 5 wide image becomes 2 wide and its last column is not
  // read.
  out.width = image.width > 1 ? image.width / 2 : 1;
  out.height = image.height > 1 ? image.height / 2 : 1;
  out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  for (int y = 0; y < out.height; ++y) {
    const int y0 = std::min(2 * y, image.height - 1);
    const int y1 = std::min(2 * y + 1, image.height - 1);
    for (int x = 0; x < out.width; ++x) {
      const int x0 = std::min(2 * x, image.width - 1);
      const int x1 = std::min(2 * x + 1, image.width - 1);
      // Distinct pixels only: an edge row or column is not counted twice.
      const int xs[2] = {x0, x1}, ys[2] = {y0, y1};
      const int nx = x1 != x0 ? 2 : 1, ny = y1 != y0 ? 2 : 1;
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int j = 0; j < ny; ++j) {
          for (int i = 0; i < nx; ++i) sum += image.Pixel(xs[i], ys[j])[c];
        }
        const int count = nx * ny;
        // Adding half the count rounds to nearest: a sum of 10 over 4 pixels gives 3, not 2.
        out.Pixel(x, y)[c] = static_cast<std::uint8_t>((sum + count / 2) / count);
      }
    }
  }
  return out;
}

}  // namespace host
