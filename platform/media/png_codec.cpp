// PNG reading and writing for textures and screenshots.
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

#include "platform/format.h"
#include "platform/image.h"
#include "platform/log.h"

namespace host {

Image DecodePng(std::span<const std::uint8_t> bytes) {
  // The upper limit exists because stb takes the length as an int.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    Log::Error("[Image.DecodePng] no data");
    return {};
  }
  int width = 0, height = 0, channels = 0;
  // The final 4 asks stb for RGBA whatever the file stores; channels receives the file's own count
  // and is not used further.
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                                          &channels, 4);
  if (pixels == nullptr) {
    Log::Error(Format("[Image.DecodePng] {0}", stbi_failure_reason()));
    return {};
  }
  Image image;
  image.width = width;
  image.height = height;
  // Widening before the multiplication keeps the byte count of a large picture from overflowing
  // int. The copy must come before the free below.
  image.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
  stbi_image_free(pixels);
  return image;
}

Image LoadPng(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    Log::Error(Format("[Image.LoadPng] cannot open {0}", path));
    return {};
  }
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  Image image = DecodePng(bytes);
  // A damaged file logs twice: DecodePng gives the reason, this line adds the path.
  if (image.Empty()) Log::Error(Format("[Image.LoadPng] {0} is not a readable PNG", path));
  return image;
}

std::vector<std::uint8_t> EncodePng(const Image& image) {
  std::vector<std::uint8_t> out;
  // The encoder trusts the dimensions and reads width * height * 4 bytes, so a 2 x 3 picture must
  // hold exactly 24.
  if (image.Empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) return out;
  // Captures nothing, so that it converts to the plain function pointer stb wants; the output
  // vector travels through context. Appending keeps the result right however many pieces arrive.
  auto write = [](void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* begin = static_cast<const std::uint8_t*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
  };
  if (stbi_write_png_to_func(write, &out, image.width, image.height, 4, image.rgba.data(), image.width * 4) == 0) {
    // Partial output is dropped because callers take an empty vector as the sign of failure.
    out.clear();
  }
  return out;
}

bool SavePng(const std::string& path, const Image& image) {
  // Encoding comes before opening, so a picture that cannot be encoded does not truncate an
  // existing file.
  const std::vector<std::uint8_t> bytes = EncodePng(image);
  if (bytes.empty()) {
    Log::Error(Format("[Image.SavePng] nothing to write to {0}", path));
    return false;
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Also catches a failed open, since writing to an unopened stream sets its error state.
  if (!file) {
    Log::Error(Format("[Image.SavePng] cannot write {0}", path));
    return false;
  }
  return true;
}

}  // namespace host
