#pragma once
// An RGBA8 picture in memory and its PNG form. Rows run from the top of the
// picture down, as in the file; the renderer flips them on upload so that
// texture coordinate (0, 0) is the bottom-left corner.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace host {

/// Straight (not premultiplied) RGBA, 4 bytes per pixel, top row first.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  ///< width * height * 4 bytes

  /// A picture of one colour.
  static Image Filled(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                      std::uint8_t a = 255);
  bool Empty() const { return width <= 0 || height <= 0; }
  /// Pointer to pixel (x, y), y counted from the top row. No bounds check.
  std::uint8_t* Pixel(int x, int y) { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
  const std::uint8_t* Pixel(int x, int y) const {
    return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
  }
};

/// The next smaller level of a mipmap chain: half the width and height
/// (rounded down, at least 1), each pixel the rounded mean of the 2 x 2 (at an
/// odd last row or column: 2 x 1, 1 x 2 or 1 x 1) pixels it covers. Empty for
/// an empty image.
Image HalfSize(const Image& image);

/// Decodes PNG bytes. On damaged data logs "[Image.DecodePng] ..." and returns an empty image.
Image DecodePng(std::span<const std::uint8_t> bytes);
/// Reads and decodes a PNG file; a missing or damaged file logs an error and gives an empty image.
Image LoadPng(const std::string& path);
/// Encodes as PNG; empty result on failure.
std::vector<std::uint8_t> EncodePng(const Image& image);
/// Writes a PNG file; false (and a logged error) when it cannot.
bool SavePng(const std::string& path, const Image& image);

}  // namespace host
