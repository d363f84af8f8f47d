// Text on FreeType: glyphs are rasterised once per (code point, pixel size)
// into a shelf-packed atlas and reused by every later layout. An outline is
// its own glyph: the glyph's outline stroked by the outline width and filled,
// drawn under the glyph (smooth at any width, no holes inside the letters).
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/format.h"
#include "platform/log.h"
#include "platform/media/text.h"

namespace host {
namespace {

constexpr int kPadding = 1;  // pixels between glyphs, so bilinear filtering does not bleed

struct Glyph {
  int x = 0, y = 0, width = 0, height = 0;  // atlas rect, pixels, y from the top row
  int bearingX = 0, bearingY = 0;           // pen to the bitmap's left and top edge
  float advance = 0.0f;                     // pixels
};

// Code points fit 21 bits, pixel sizes (up to 512) 16, outline widths in
// 1/64 pixel the rest: 0 is the glyph itself.
std::uint64_t GlyphKey(char32_t code, int pixels, int outline64) {
  return (static_cast<std::uint64_t>(outline64) << 40) | (static_cast<std::uint64_t>(pixels) << 24) |
         static_cast<std::uint64_t>(code);
}

}  // namespace

struct Font::Impl {
  FontSettings settings;
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  Image atlas;
  std::uint64_t version = 1;
  std::unordered_map<std::uint64_t, Glyph> glyphs;
  int shelfX = kPadding, shelfY = kPadding, shelfHeight = 0;
  int currentPixels = 0;

  void ResetAtlas() {
    atlas = Image::Filled(settings.atlasSize, settings.atlasSize, 255, 255, 255, 0);
    glyphs.clear();
    shelfX = shelfY = kPadding;
    shelfHeight = 0;
    ++version;
  }

  void UsePixels(int pixels) {
    if (pixels == currentPixels) return;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
    currentPixels = pixels;
  }

  // Finds room on the shelves; false when the atlas is full.
  bool Place(int width, int height, int& x, int& y) {
    if (width + 2 * kPadding > atlas.width || height + 2 * kPadding > atlas.height) return false;
    if (shelfX + width + kPadding > atlas.width) {
      shelfX = kPadding;
      shelfY += shelfHeight + kPadding;
      shelfHeight = 0;
    }
    if (shelfY + height + kPadding > atlas.height) return false;
    x = shelfX;
    y = shelfY;
    shelfX += width + kPadding;
    shelfHeight = std::max(shelfHeight, height);
    return true;
  }

  // The glyph of `code` at `pixels`, or with outline64 > 0 its outline of
  // that width (1/64 pixel): loaded, placed in the atlas and kept.
  const Glyph* Find(char32_t code, int pixels, int outline64, bool& atlasWasReset) {
    auto it = glyphs.find(GlyphKey(code, pixels, outline64));
    if (it != glyphs.end()) return &it->second;
    UsePixels(pixels);
    Glyph glyph;
    if (outline64 > 0) {
      if (!RenderOutline(code, outline64, glyph, atlasWasReset)) return nullptr;
    } else {
      if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) return nullptr;
      const FT_GlyphSlot slot = face->glyph;
      glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
      if (!Store(slot->bitmap, slot->bitmap_left, slot->bitmap_top, glyph, atlasWasReset)) return nullptr;
    }
    return &glyphs.emplace(GlyphKey(code, pixels, outline64), glyph).first->second;
  }

  // The outer border of the glyph's outline stroked with round joins, filled.
  bool RenderOutline(char32_t code, int outline64, Glyph& glyph, bool& atlasWasReset) {
    if (FT_Load_Char(face, code, FT_LOAD_NO_BITMAP) != 0) return false;
    glyph.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return true;  // nothing to stroke: no outline
    FT_Glyph shape = nullptr;
    if (FT_Get_Glyph(face->glyph, &shape) != 0) return false;
    FT_Stroker stroker = nullptr;
    bool ok = FT_Stroker_New(library, &stroker) == 0;
    if (ok) {
      FT_Stroker_Set(stroker, outline64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
      ok = FT_Glyph_StrokeBorder(&shape, stroker, false, true) == 0 &&
           FT_Glyph_To_Bitmap(&shape, FT_RENDER_MODE_NORMAL, nullptr, true) == 0;
      FT_Stroker_Done(stroker);
    }
    if (ok) {
      const auto* bitmap = reinterpret_cast<FT_BitmapGlyph>(shape);
      ok = Store(bitmap->bitmap, bitmap->left, bitmap->top, glyph, atlasWasReset);
    }
    FT_Done_Glyph(shape);
    return ok;
  }

  // Copies a coverage bitmap into the atlas (starting the atlas again when full).
  bool Store(const FT_Bitmap& bitmap, int left, int top, Glyph& glyph, bool& atlasWasReset) {
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.bearingX = left;
    glyph.bearingY = top;
    if (glyph.width <= 0 || glyph.height <= 0) return true;
    if (!Place(glyph.width, glyph.height, glyph.x, glyph.y)) {
      Log::Warning("[Font.Layout] glyph atlas full; starting it again");
      ResetAtlas();
      atlasWasReset = true;
      if (!Place(glyph.width, glyph.height, glyph.x, glyph.y)) return false;
    }
    for (int row = 0; row < glyph.height; ++row) {
      const unsigned char* source = bitmap.buffer + row * bitmap.pitch;
      for (int col = 0; col < glyph.width; ++col) {
        atlas.Pixel(glyph.x + col, glyph.y + row)[3] = source[col];
      }
    }
    ++version;
    return true;
  }
};

Font::Font(FontSettings settings) : impl_(std::make_unique<Impl>()) {
  impl_->settings = std::move(settings);
  impl_->settings.atlasSize = std::clamp(impl_->settings.atlasSize, 64, 4096);
  if (FT_Init_FreeType(&impl_->library) != 0) {
    Log::Error("[Font.Open] FreeType did not start; no text");
    impl_->library = nullptr;
    return;
  }
  if (FT_New_Face(impl_->library, impl_->settings.path.c_str(), impl_->settings.faceIndex, &impl_->face) != 0) {
    Log::Error(Format("[Font.Open] cannot open font {0}; text is not drawn", impl_->settings.path));
    impl_->face = nullptr;
    return;
  }
  impl_->ResetAtlas();
}

Font::~Font() {
  if (impl_->face) FT_Done_Face(impl_->face);
  if (impl_->library) FT_Done_FreeType(impl_->library);
}

bool Font::Loaded() const { return impl_->face != nullptr; }
const Image& Font::Atlas() const { return impl_->atlas; }
std::uint64_t Font::AtlasVersion() const { return impl_->version; }

glm::vec2 Font::Measure(std::string_view text, float size, float lineSpacing) {
  TextStyle style;
  style.size = size;
  style.lineSpacing = lineSpacing;
  const TextLayout layout = Layout(text, style, {0.0f, 0.0f, 0.0f, 0.0f});
  return {layout.bounds.z, layout.bounds.w};
}

TextLayout Font::Layout(std::string_view text, const TextStyle& style, glm::vec4 rect) {
  TextLayout layout;
  if (!Loaded()) return layout;
  const int pixels = std::clamp(static_cast<int>(std::lround(style.size)), 1, 512);
  const std::vector<char32_t> codes = DecodeUtf8(text);
  // Two tries: a layout during which the atlas had to start again is redone,
  // so that none of its quads points at glyphs that were thrown away.
  for (int attempt = 0; attempt < 2; ++attempt) {
    bool reset = false;
    impl_->UsePixels(pixels);
    const FT_Size_Metrics& metrics = impl_->face->size->metrics;
    const float ascender = static_cast<float>(metrics.ascender) / 64.0f;
    const float lineHeight = static_cast<float>(metrics.height) / 64.0f * style.lineSpacing;

    struct Line {
      std::size_t begin, end;
      float width;
    };
    std::vector<Line> lines;
    std::size_t begin = 0;
    float width = 0.0f;
    for (std::size_t i = 0; i <= codes.size(); ++i) {
      if (i == codes.size() || codes[i] == U'\n') {
        lines.push_back({begin, i, width});
        begin = i + 1;
        width = 0.0f;
        continue;
      }
      if (const Glyph* g = impl_->Find(codes[i], pixels, 0, reset)) width += g->advance;
    }
    float blockWidth = 0.0f;
    for (const Line& line : lines) blockWidth = std::max(blockWidth, line.width);
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    float top = rect.y + rect.w;
    if (style.verticalAlign == TextVerticalAlign::Middle) top = rect.y + 0.5f * (rect.w + blockHeight);
    if (style.verticalAlign == TextVerticalAlign::Bottom) top = rect.y + blockHeight;
    top = std::round(top);

    layout.quads.clear();
    std::vector<GlyphQuad> fill;
    const int outline64 = std::clamp(static_cast<int>(std::lround(style.outlineWidth * 64.0f)), 0, 64 * 64);
    const float atlasW = static_cast<float>(impl_->atlas.width), atlasH = static_cast<float>(impl_->atlas.height);
    // A glyph's quad at the pen, in `color`.
    auto quadOf = [&](const Glyph& g, float penX, float baseline, glm::vec4 color) {
      GlyphQuad quad;
      quad.position = {penX + static_cast<float>(g.bearingX), baseline + static_cast<float>(g.bearingY - g.height)};
      quad.size = {static_cast<float>(g.width), static_cast<float>(g.height)};
      quad.uvRect = {g.x / atlasW, 1.0f - (g.y + g.height) / atlasH, (g.x + g.width) / atlasW, 1.0f - g.y / atlasH};
      quad.color = color;
      return quad;
    };
    float blockLeft = rect.x + rect.z;
    for (std::size_t l = 0; l < lines.size(); ++l) {
      const Line& line = lines[l];
      float penX = rect.x;
      if (style.align == TextAlign::Center) penX = rect.x + 0.5f * (rect.z - line.width);
      if (style.align == TextAlign::Right) penX = rect.x + rect.z - line.width;
      penX = std::round(penX);
      blockLeft = std::min(blockLeft, penX);
      const float baseline = std::round(top - ascender - lineHeight * static_cast<float>(l));
      for (std::size_t i = line.begin; i < line.end; ++i) {
        const Glyph* g = impl_->Find(codes[i], pixels, 0, reset);
        if (g == nullptr) continue;
        if (g->width > 0) fill.push_back(quadOf(*g, penX, baseline, style.color));
        const float advance = g->advance;  // a full atlas while finding the outline forgets g
        // Outlines go under every fill, so a neighbour's outline never cuts into a letter.
        if (outline64 > 0) {
          const Glyph* o = impl_->Find(codes[i], pixels, outline64, reset);
          if (o != nullptr && o->width > 0) layout.quads.push_back(quadOf(*o, penX, baseline, style.outlineColor));
        }
        penX += advance;
      }
    }
    if (reset && attempt == 0) continue;
    layout.quads.insert(layout.quads.end(), fill.begin(), fill.end());
    if (lines.size() == 1 && lines[0].width == 0.0f) {
      layout.bounds = {blockLeft, top, 0.0f, 0.0f};
    } else {
      layout.bounds = {blockLeft, top - blockHeight, blockWidth, blockHeight};
    }
    break;
  }
  return layout;
}

std::vector<char32_t> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = s[i];
    int length = 0;
    char32_t code = 0;
    if (c < 0x80) {
      length = 1;
      code = c;
    } else if ((c & 0xe0) == 0xc0) {
      length = 2;
      code = c & 0x1f;
    } else if ((c & 0xf0) == 0xe0) {
      length = 3;
      code = c & 0x0f;
    } else if ((c & 0xf8) == 0xf0) {
      length = 4;
      code = c & 0x07;
    }
    bool ok = length > 0 && i + length <= n;
    for (int k = 1; ok && k < length; ++k) {
      if ((s[i + k] & 0xc0) != 0x80) ok = false;
      code = (code << 6) | (s[i + k] & 0x3f);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    static constexpr char32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (ok && (code < kMinimum[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))) ok = false;
    if (!ok) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    out.push_back(code);
    i += length;
  }
  return out;
}

}  // namespace host
