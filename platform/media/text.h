#pragma once
// Text: a font face rasterised into a glyph atlas on demand, measuring and
// laying out UTF-8 strings into textured quads (screen pixels, origin at the
// bottom-left). The interface texts are Chinese, so the default face is a
// CJK one. A font that cannot be opened logs an error and lays out nothing.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image.h"

namespace host {

enum class TextAlign : std::uint8_t { Left, Center, Right };
enum class TextVerticalAlign : std::uint8_t { Top, Middle, Bottom };

struct TextStyle {
  float size = 32.0f;          ///< em height, pixels (rasterised at the nearest whole pixel)
  glm::vec4 color{1.0f};
  TextAlign align = TextAlign::Left;
  TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
  float outlineWidth = 0.0f;   ///< pixels; 0 = no outline
  glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
  float lineSpacing = 1.0f;    ///< multiplies the face's line height
};

/// One textured quad of a laid-out string, in screen pixels.
struct GlyphQuad {
  glm::vec2 position{0.0f};  ///< bottom-left, pixels
  glm::vec2 size{0.0f};
  glm::vec4 uvRect{0.0f};    ///< into the font's atlas: u0, v0 (bottom), u1, v1 (top)
  glm::vec4 color{1.0f};
};

struct TextLayout {
  std::vector<GlyphQuad> quads;  ///< outline quads first, then the fill, in reading order
  glm::vec4 bounds{0.0f};        ///< the laid-out block: x, y (bottom-left), width, height
};

struct FontSettings {
  /// A face shipped with the system (in a browser: packed into the page);
  /// the game's setting may point elsewhere.
#ifdef __EMSCRIPTEN__
  static constexpr const char* kDefaultPath = "/fonts/drawfight.ttf";
#else
  static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
#endif
  std::string path = kDefaultPath;
  int faceIndex = 0;      ///< face inside a collection file
  int atlasSize = 1024;   ///< atlas side, pixels
};

class Font {
 public:
  explicit Font(FontSettings settings = {});
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// False when the face could not be opened (already logged); everything then lays out empty.
  bool Loaded() const;
  /// Width and height in pixels of the block `text` makes at `size` (lines split at '\n').
  glm::vec2 Measure(std::string_view text, float size, float lineSpacing = 1.0f);
  /// Lays `text` out inside `rect` (x, y bottom-left, width, height, pixels)
  /// by the style's alignments. Text is not wrapped; it may overflow the rect.
  TextLayout Layout(std::string_view text, const TextStyle& style, glm::vec4 rect);

  /// The glyph atlas: white with coverage in alpha, top row first.
  const Image& Atlas() const;
  /// Changes whenever glyphs were added to the atlas (upload again when it differs).
  std::uint64_t AtlasVersion() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// Splits UTF-8 into code points; a malformed byte becomes U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view text);

}  // namespace host
