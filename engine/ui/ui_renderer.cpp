#include "engine/ui/ui.h"

#include <array>

#include "platform/media/text_drawer.h"

namespace host {

// Turns graphics into overlay items of one frame, with the clip and the turn
// of the graphic being painted. Graphics paint upright; an upright quad stays
// one rectangle item, a turned one becomes two triangles with the same uvs.
class UiRenderer::Painter final : public UiPainter {
 public:
  Painter(SceneRenderer& scene, Font& font) : scene_(scene), font_(font), text_(font, scene.GetRenderer()) {}

  void Begin(RenderFrame& frame, float scale) {
    frame_ = &frame;
    scale_ = scale;
  }
  void SetClip(glm::vec4 clip) { clip_ = clip; }
  void SetTurn(const UiTurn& turn) { turn_ = turn; }
  /// The canvas groups' alpha, multiplied into everything painted next.
  void SetAlpha(float alpha) { alpha_ = alpha; }

  float Scale() const override { return scale_; }
  TextureHandle Sprite(const std::string& path) override { return scene_.SpriteTexture(path); }
  glm::ivec2 TextureSize(TextureHandle texture) const override {
    return texture.Valid() ? scene_.GetRenderer().TextureSize(texture) : glm::ivec2(0);
  }
  Font& TextFont() override { return font_; }
  void Glyphs(const TextLayout& layout) override {
    if (layout.quads.empty()) return;
    text_.Sync();
    glyphsUsed_ = true;
    for (const GlyphQuad& q : layout.quads) {
      glm::vec4 rect{q.position, q.size}, uv = q.uvRect;
      if (!turn_.IsIdentity()) GrowIntoPadding(rect, uv);
      Quad(rect, uv, q.color, Atlas());
    }
  }
  void Quad(glm::vec4 rect, glm::vec4 uv, glm::vec4 color, TextureHandle texture) override {
    color.a *= alpha_;
    if (rect.z <= 0 || rect.w <= 0 || color.a <= 0) return;
    if (!turn_.IsIdentity()) {
      TurnedQuad(rect, uv, color, texture);
      return;
    }
    OverlayItem item;
    item.position = {rect.x, rect.y};
    item.size = {rect.z, rect.w};
    item.uvRect = uv;
    item.color = color;
    item.texture = texture;
    item.clip = clip_;
    frame_->overlay.push_back(item);
  }
  void Triangle(const glm::vec2 (&points)[3], const glm::vec2 (&uvs)[3], glm::vec4 color,
                TextureHandle texture) override {
    color.a *= alpha_;
    if (color.a <= 0) return;
    PushTriangle(points, uvs, color, texture);
  }
  /// Uploads glyphs added after their quads were made (the atlas is shared by every label).
  void End() {
    if (glyphsUsed_) text_.Sync();
    glyphsUsed_ = false;
  }

 private:
  TextureHandle Atlas() const { return text_.AtlasTexture(); }

  // An upright quad's corners (counter-clockwise from bottom-left) as two turned triangles.
  // The triangles share their diagonal's corners exactly, so no seam shows between them.
  void TurnedQuad(glm::vec4 rect, glm::vec4 uv, glm::vec4 color, TextureHandle texture) {
    const glm::vec2 corners[4] = {{rect.x, rect.y}, {rect.x + rect.z, rect.y},
                                  {rect.x + rect.z, rect.y + rect.w}, {rect.x, rect.y + rect.w}};
    const glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
    for (const auto& tri : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
      const glm::vec2 points[3] = {corners[tri[0]], corners[tri[1]], corners[tri[2]]};
      const glm::vec2 triUvs[3] = {uvs[tri[0]], uvs[tri[1]], uvs[tri[2]]};
      PushTriangle(points, triUvs, color, texture);
    }
  }

  // One overlay triangle from upright points, turned with the graphic.
  void PushTriangle(const glm::vec2 (&points)[3], const glm::vec2 (&uvs)[3], glm::vec4 color, TextureHandle texture) {
    OverlayItem item;
    item.triangle = true;
    for (int k = 0; k < 3; ++k) item.points[k] = turn_.Apply(points[k]), item.uvs[k] = uvs[k];
    item.color = color;
    item.texture = texture;
    item.clip = clip_;
    frame_->overlay.push_back(item);
  }

  // A turned glyph's quad edge cuts across screen pixels; grown by half a
  // texel into the atlas's empty padding it ends on transparent texels, so
  // bilinear filtering smooths the edge instead of leaving it stepped.
  static void GrowIntoPadding(glm::vec4& rect, glm::vec4& uv) {
    if (rect.z <= 0 || rect.w <= 0) return;
    const glm::vec2 texel((uv.z - uv.x) / rect.z, (uv.w - uv.y) / rect.w);  // uv per pixel (glyphs are 1:1)
    const glm::vec2 grow = 0.5f * texel;
    rect = {rect.x - 0.5f, rect.y - 0.5f, rect.z + 1.0f, rect.w + 1.0f};
    uv = {uv.x - grow.x, uv.y - grow.y, uv.z + grow.x, uv.w + grow.y};
  }

  SceneRenderer& scene_;
  Font& font_;
  TextDrawer text_;
  RenderFrame* frame_ = nullptr;
  float scale_ = 1.0f;
  glm::vec4 clip_{0, 0, -1, -1};
  UiTurn turn_;
  float alpha_ = 1.0f;
  bool glyphsUsed_ = false;
};

UiRenderer::UiRenderer(HostContext& context, SceneRenderer& scene, FontSettings font)
    : context_(context), scene_(scene), font_(std::make_unique<Font>(std::move(font))) {
  painter_ = std::make_unique<Painter>(scene_, *font_);
}

UiRenderer::~UiRenderer() = default;

void UiRenderer::AppendOverlay(RenderFrame& frame) {
  for (Canvas* canvas : CanvasesInDrawOrder(context_)) {
    painter_->Begin(frame, canvas->ScaleFactor());
    ForEachGraphic(*canvas, [&](UiGraphic& g, const UiDrawState& state) {
      if (state.group.alpha <= 0.0f) return;
      painter_->SetClip(state.clip);
      painter_->SetTurn(state.turn);
      painter_->SetAlpha(state.group.alpha);
      g.Paint(*painter_, state.screenRect);
    });
  }
  painter_->End();
}

}  // namespace host
