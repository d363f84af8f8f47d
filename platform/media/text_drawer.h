#pragma once
// Puts laid-out text on the screen: keeps the font's atlas uploaded to the
// renderer and turns glyph quads into overlay items of a frame.
#include <string_view>

#include "platform/render.h"
#include "platform/media/text.h"

namespace host {

class TextDrawer {
 public:
  /// Both must outlive the drawer.
  TextDrawer(Font& font, Renderer& renderer) : font_(font), renderer_(renderer) {}
  ~TextDrawer();
  TextDrawer(const TextDrawer&) = delete;
  TextDrawer& operator=(const TextDrawer&) = delete;

  /// Lays out `text` in `rect` (screen pixels) and appends its quads to the
  /// frame's overlay. Returns the layout (empty when the font is missing).
  TextLayout Draw(std::string_view text, const TextStyle& style, glm::vec4 rect, RenderFrame& frame);
  /// Uploads the atlas if glyphs were added since the last upload. Draw calls
  /// it; call it again before Render when strings were laid out elsewhere.
  void Sync();
  /// The atlas texture (invalid until glyphs were first uploaded).
  TextureHandle AtlasTexture() const { return atlas_; }

 private:
  Font& font_;
  Renderer& renderer_;
  TextureHandle atlas_;
  std::uint64_t uploadedVersion_ = 0;
};

}  // namespace host
