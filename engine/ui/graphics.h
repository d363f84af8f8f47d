#pragma once
// Interface graphics: "Image" (sprite, colour, nine-slice, horizontal,
// vertical and radial fills), "RawImage" (any texture, e.g. a camera's render
// texture) and "Text" (FreeType glyphs, alignment, outline, best fit).
//
//   {"type": "Image", "sprite": "Sprites/Button", "color": [1,1,1,1],
//    "imageType": 1, "border": [24, 24, 24, 24], "fillMethod": 0,
//    "fillOrigin": 0, "fillAmount": 1, "fillClockwise": true,
//    "preserveAspect": false, "raycastTarget": true}
//   {"type": "RawImage", "camera": "../PreviewCamera", "uvRect": [0, 0, 1, 1]}
//   {"type": "Text", "text": "关卡{0}", "fontSize": 48, "alignment": 4,
//    "color": [1,1,1,1], "outlineWidth": 3, "outlineColor": [0,0,0,1],
//    "bestFit": false, "minSize": 10, "maxSize": 60, "lineSpacing": 1}
//
// imageType: 0 simple, 1 sliced (nine-slice by `border` in sprite pixels:
// left, bottom, right, top), 3 filled; a horizontal or vertical fill of a
// sprite with a border draws the nine-slice shape shortened to the amount
// (bars keep their rounded ends), without one it cuts the picture. fillMethod: 0 horizontal, 1 vertical,
// 4 radial (360 degrees); fillOrigin: horizontal 0 left / 1 right, vertical
// 0 bottom / 1 top, radial 0 bottom, 1 right, 2 top, 3 left. alignment: 0..8 =
// upper left, upper centre, upper right, middle ..., lower right. Sizes are in
// canvas units. A graphic with `raycastTarget` takes the pointer over its
// rectangle (see host/ui_events.h).
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "platform/render.h"
#include "engine/core/scene.h"
#include "platform/media/text.h"

namespace host {

class SceneCamera;

/// What a graphic draws with; the interface renderer implements it.
class UiPainter {
 public:
  virtual ~UiPainter() = default;
  /// Screen pixels per canvas unit of the canvas being drawn.
  virtual float Scale() const = 0;
  virtual TextureHandle Sprite(const std::string& path) = 0;
  virtual glm::ivec2 TextureSize(TextureHandle texture) const = 0;
  /// The interface font (a CJK face); may be unloaded (then text draws nothing).
  virtual Font& TextFont() = 0;
  /// Adds laid-out glyphs (screen pixels) in the font's atlas.
  virtual void Glyphs(const TextLayout& layout) = 0;
  /// Adds a quad: screen-pixel rectangle, uv rectangle, colour, texture. Like
  /// everything painted, it is upright; the painter turns it with the graphic's rotations.
  virtual void Quad(glm::vec4 rect, glm::vec4 uv, glm::vec4 color, TextureHandle texture) = 0;
  /// Adds a triangle (upright screen pixels and uvs), for radial fills.
  virtual void Triangle(const glm::vec2 (&points)[3], const glm::vec2 (&uvs)[3], glm::vec4 color,
                        TextureHandle texture) = 0;
};

/// Base of everything an interface draws.
class UiGraphic : public Component {
 public:
  glm::vec4 color{1.0f};
  bool raycastTarget = true;
  /// Multiplies `color` when drawn; set by controls (a button's pressed tint), not by templates.
  glm::vec4 tint{1.0f};

  /// Adds the graphic's quads for its upright rectangle (screen pixels).
  virtual void Paint(UiPainter& painter, glm::vec4 screenRect) = 0;
  /// Whether a screen point hits it (its rectangle by default).
  virtual bool Hits(glm::vec2 screen, glm::vec4 screenRect) const;
};

enum class ImageType : std::uint8_t { Simple = 0, Sliced = 1, Filled = 3 };
enum class FillMethod : std::uint8_t { Horizontal = 0, Vertical = 1, Radial360 = 4 };

class UiImage : public UiGraphic {
 public:
  std::string sprite;            ///< sprite resource path; "" = a plain rectangle
  ImageType imageType = ImageType::Simple;
  glm::vec4 border{0.0f};        ///< nine-slice border, sprite pixels: left, bottom, right, top
  float borderScale = 1.0f;      ///< canvas units per sprite pixel of the border
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1.0f;       ///< 0..1
  bool fillClockwise = true;
  bool preserveAspect = false;

  void Paint(UiPainter& painter, glm::vec4 screenRect) override;
};

class UiRawImage : public UiGraphic {
 public:
  Ref<SceneCamera> camera;       ///< shows this camera's render texture
  TextureHandle texture;         ///< or this texture (set by code)
  glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  ///< x, y, width, height in uv

  void Paint(UiPainter& painter, glm::vec4 screenRect) override;
};

class UiText : public UiGraphic {
 public:
  UiText() { raycastTarget = false; }
  std::string text;
  float fontSize = 32.0f;        ///< canvas units
  int alignment = 0;             ///< 0..8, see the header comment
  float outlineWidth = 0.0f;     ///< canvas units; 0 = no outline
  glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
  bool bestFit = false;          ///< shrink (or grow) the size to fit the rectangle
  float minSize = 10.0f;
  float maxSize = 40.0f;
  float lineSpacing = 1.0f;

  void Paint(UiPainter& painter, glm::vec4 screenRect) override;
  /// The style at a scale (pixels per canvas unit) and font size (canvas units).
  TextStyle Style(float scale, float size) const;
  /// The size best fit settles on for a rectangle (canvas units); fontSize without best fit.
  float FittedSize(Font& font, glm::vec2 rectSize) const;
};

}  // namespace host
