/*
 * Lays out strings through the font and queues their quads for the frame, keeping one texture in
 * step with the font's atlas by comparing version numbers. Layout comes before the sync because it
 * may add glyphs that the texture must hold.
 */
#include "platform/media/text_drawer.h"

namespace host {

TextDrawer::~TextDrawer() {
  if (atlas_.Valid()) renderer_.DestroyTexture(atlas_);
}

void TextDrawer::Sync() {
  if (!font_.Loaded() || font_.Atlas().Empty()) return;
  if (!atlas_.Valid()) {
    // Glyphs are drawn at their own pixel size: no mipmaps needed.
    atlas_ = renderer_.CreateTexture(font_.Atlas(), false, false);
    uploadedVersion_ = font_.AtlasVersion();
  } else if (uploadedVersion_ != font_.AtlasVersion()) {
    renderer_.UpdateTexture(atlas_, font_.Atlas());
    uploadedVersion_ = font_.AtlasVersion();
  }
}

TextLayout TextDrawer::Draw(std::string_view text, const TextStyle& style, glm::vec4 rect, RenderFrame& frame) {
  TextLayout layout = font_.Layout(text, style, rect);
  // Blank text or an unloaded font ends here, before a texture is created.
  if (layout.quads.empty()) return layout;
  Sync();
  for (const GlyphQuad& quad : layout.quads) {
    frame.overlay.push_back({quad.position, quad.size, quad.uvRect, quad.color, atlas_});
  }
  return layout;
}

}  // namespace host
