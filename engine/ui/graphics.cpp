/*
 * Paints images, camera pictures and text into rectangles given as x, y, width, height with y
 * pointing up. UiImage first settles colour, texture and aspect, then hands the rectangle to a
 * plain quad, a nine-slice, a radial fan or a linear fill. UiText picks a size in unscaled units,
 * lays out its glyphs and leaves the drawing to the painter. UV ranges are corner pairs, unlike
 * rectangles.
 */
#include "engine/ui/graphics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "engine/render/scene_camera.h"

namespace host {
namespace {

glm::vec4 Lerp(glm::vec4 rect, glm::vec4 uv, glm::vec2 p, glm::vec2& uvOut) {
  // Turns p into a fraction of the rectangle; the lower bound avoids dividing by zero when a side
  // is empty. The useful result is uvOut, as the rectangle comes back unchanged.
  const glm::vec2 f = (p - glm::vec2(rect.x, rect.y)) / glm::max(glm::vec2(rect.z, rect.w), glm::vec2(1e-6f));
  uvOut = glm::vec2(uv.x, uv.y) + f * glm::vec2(uv.z - uv.x, uv.w - uv.y);
  return rect;
}

// Nine quads: corners keep their size, edges and centre stretch.
void PaintSliced(UiPainter& painter, glm::vec4 rect, glm::vec4 border, float borderScale, glm::vec4 color,
                 TextureHandle texture) {
  const glm::ivec2 t = painter.TextureSize(texture);
  // The UV cuts below divide by the texture size, so without one the whole rectangle becomes a
  // single quad.
  if (t.x <= 0 || t.y <= 0) {
    painter.Quad(rect, {0, 0, 1, 1}, color, texture);
    return;
  }
  const float k = painter.Scale() * borderScale;
  float left = border.x * k, bottom = border.y * k, right = border.z * k, top = border.w * k;
  // A rectangle smaller than its borders shrinks them in proportion.
  if (left + right > rect.z && left + right > 0) {
    // Borders of 30 and 10 in a width of 20 get f = 0.5 and become 15 and 5, leaving no centre
    // column.
    const float f = rect.z / (left + right);
    left *= f, right *= f;
  }
  if (bottom + top > rect.w && bottom + top > 0) {
    const float f = rect.w / (bottom + top);
    bottom *= f, top *= f;
  }
  const float xs[4] = {rect.x, rect.x + left, rect.x + rect.z - right, rect.x + rect.z};
  const float ys[4] = {rect.y, rect.y + bottom, rect.y + rect.w - top, rect.y + rect.w};
  // UV cuts use the unscaled border, since they are measured in texture pixels: borders of 16 on a
  // 64 pixel texture cut at 0.25 and 0.75.
  const float us[4] = {0.0f, border.x / t.x, 1.0f - border.z / t.x, 1.0f};
  const float vs[4] = {0.0f, border.y / t.y, 1.0f - border.w / t.y, 1.0f};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      const float w = xs[i + 1] - xs[i], h = ys[j + 1] - ys[j];
      // Missing borders or a squeezed centre leave empty cells, which need no quad.
      if (w <= 0 || h <= 0) continue;
      painter.Quad({xs[i], ys[j], w, h}, {us[i], vs[j], us[i + 1], vs[j + 1]}, color, texture);
    }
  }
}

// The point where a ray from the centre at `angle` (radians) leaves the rectangle.
glm::vec2 EdgePoint(glm::vec4 rect, float angle) {
  const glm::vec2 c(rect.x + rect.z * 0.5f, rect.y + rect.w * 0.5f);
  const glm::vec2 d(std::cos(angle), std::sin(angle));
  const float hx = rect.z * 0.5f, hy = rect.w * 0.5f;
  // The ray stops at the nearer of the vertical and horizontal sides. A direction almost parallel
  // to a side never reaches it, so that division is skipped.
  float t = std::numeric_limits<float>::max();
  if (std::abs(d.x) > 1e-6f) t = std::min(t, hx / std::abs(d.x));
  if (std::abs(d.y) > 1e-6f) t = std::min(t, hy / std::abs(d.y));
  return c + d * t;
}

// A pie from the origin's direction sweeping `amount` of a full turn; the
// sweep is cut at the rectangle's corners so every triangle edge is exact.
void PaintRadial(UiPainter& painter, glm::vec4 rect, int origin, float amount, bool clockwise, glm::vec4 color,
                 TextureHandle texture) {
  constexpr float kPi = std::numbers::pi_v<float>;
  const float starts[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};  // bottom, right, top, left
  const float start = starts[std::clamp(origin, 0, 3)];
  // Angles grow counterclockwise, so a clockwise sweep is negative.
  const float sweep = (clockwise ? -2.0f : 2.0f) * kPi * std::clamp(amount, 0.0f, 1.0f);
  if (std::abs(sweep) < 1e-6f) return;
  std::vector<float> cuts{0.0f};
  // Corner directions depend on the shape; only a square has them at 45, 135, 225 and 315 degrees.
  const float cornerAngle = std::atan2(rect.w, rect.z);
  const float corners[4] = {cornerAngle, kPi - cornerAngle, kPi + cornerAngle, 2.0f * kPi - cornerAngle};
  for (float corner : corners) {
    // A corner may fall inside the sweep only after whole turns are added or removed. On a square,
    // half a clockwise turn from the top spans 0 to -180 degrees: the corner at 45 gives -45,
    // while the one at 315 gives 225 and counts only as -135.
    for (float turn = -4.0f * kPi; turn <= 4.0f * kPi; turn += 2.0f * kPi) {
      const float rel = corner + turn - start;
      if (sweep > 0 ? (rel > 0 && rel < sweep) : (rel < 0 && rel > sweep)) cuts.push_back(rel);
    }
  }
  cuts.push_back(sweep);
  // Sorted in the direction of the sweep, neighbouring cuts bound one triangle each. The half turn
  // above gives 0, -45, -135, -180 and so three triangles.
  std::sort(cuts.begin(), cuts.end(), [sweep](float a, float b) { return sweep > 0 ? a < b : a > b; });
  const glm::vec2 centre(rect.x + rect.z * 0.5f, rect.y + rect.w * 0.5f);
  const glm::vec4 uv{0, 0, 1, 1};
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    const glm::vec2 points[3] = {centre, EdgePoint(rect, start + cuts[i]), EdgePoint(rect, start + cuts[i + 1])};
    glm::vec2 uvs[3];
    // UVs follow the position in the full rectangle, so the fill uncovers the picture instead of
    // bending it.
    for (int k = 0; k < 3; ++k) Lerp(rect, uv, points[k], uvs[k]);
    painter.Triangle(points, uvs, color, texture);
  }
}

// The part of `rect` a horizontal or vertical fill of `amount` covers.
glm::vec4 LinearFillRect(glm::vec4 rect, FillMethod method, int origin, float amount) {
  // Any other method is treated as vertical. Origin 1 anchors the fill at the right or top: a
  // quarter of a 200 wide rectangle at x = 0 becomes x = 150, width 50.
  if (method == FillMethod::Horizontal) {
    const float w = rect.z * amount;
    return {origin == 1 ? rect.x + rect.z - w : rect.x, rect.y, w, rect.w};
  }
  const float h = rect.w * amount;
  return {rect.x, origin == 1 ? rect.y + rect.w - h : rect.y, rect.z, h};
}

}  // namespace

bool UiGraphic::Hits(glm::vec2 p, glm::vec4 r) const {
  return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.z && p.y <= r.y + r.w;
}

void UiImage::Paint(UiPainter& painter, glm::vec4 rect) {
  const glm::vec4 c = color * tint;
  const TextureHandle texture = sprite.empty() ? TextureHandle{} : painter.Sprite(sprite);
  if (preserveAspect && texture.Valid()) {
    const glm::ivec2 t = painter.TextureSize(texture);
    if (t.x > 0 && t.y > 0) {
      const float aspect = static_cast<float>(t.x) / static_cast<float>(t.y);
      // A square picture in a 200x100 rectangle gets w = 100 and h = 100, and is then centred with
      // 50 free on each side.
      const float w = std::min(rect.z, rect.w * aspect), h = w / aspect;
      rect = {rect.x + (rect.z - w) * 0.5f, rect.y + (rect.w - h) * 0.5f, w, h};
    }
  }
  switch (imageType) {
    case ImageType::Sliced:
      PaintSliced(painter, rect, border, borderScale, c, texture);
      return;
    case ImageType::Filled: {
      // Clamped so that an amount outside 0 to 1 cannot push the quad or its UVs past the image.
      const float a = std::clamp(fillAmount, 0.0f, 1.0f);
      if (fillMethod == FillMethod::Radial360) {
        PaintRadial(painter, rect, fillOrigin, a, fillClockwise, c, texture);
      } else if (border != glm::vec4(0.0f) && texture.Valid()) {
        // A bar: the nine-slice shape shortened to the amount, so its round ends stay round.
        PaintSliced(painter, LinearFillRect(rect, fillMethod, fillOrigin, a), border, borderScale, c, texture);
      } else if (fillMethod == FillMethod::Horizontal) {
        const bool fromRight = fillOrigin == 1;
        const float w = rect.z * a;
        // The quad and its UV range are cut by the same amount, so the picture keeps its scale: a
        // quarter from the right shows u from 0.75 to 1.
        painter.Quad({fromRight ? rect.x + rect.z - w : rect.x, rect.y, w, rect.w},
                     {fromRight ? 1.0f - a : 0.0f, 0.0f, fromRight ? 1.0f : a, 1.0f}, c, texture);
      } else {
        const bool fromTop = fillOrigin == 1;
        const float h = rect.w * a;
        painter.Quad({rect.x, fromTop ? rect.y + rect.w - h : rect.y, rect.z, h},
                     {0.0f, fromTop ? 1.0f - a : 0.0f, 1.0f, fromTop ? 1.0f : a}, c, texture);
      }
      return;
    }
    case ImageType::Simple:
    default:
      painter.Quad(rect, {0, 0, 1, 1}, c, texture);
      return;
  }
}

void UiRawImage::Paint(UiPainter& painter, glm::vec4 rect) {
  TextureHandle t = texture;
  // A live camera takes precedence over the texture field, and its target is asked for at every
  // paint.
  if (SceneCamera* source = camera.Get()) t = source->TargetTexture();
  painter.Quad(rect, {uvRect.x, uvRect.y, uvRect.x + uvRect.z, uvRect.y + uvRect.w}, color * tint, t);
}

TextStyle UiText::Style(float scale, float size) const {
  TextStyle style;
  style.size = size * scale;
  style.color = color * tint;
  // Alignment counts in rows of three: 5 gives horizontal 2 and vertical 1. The clamp keeps both
  // casts within 0 to 2.
  const int a = std::clamp(alignment, 0, 8);
  style.align = static_cast<TextAlign>(a % 3);
  style.verticalAlign = static_cast<TextVerticalAlign>(a / 3);
  style.outlineWidth = outlineWidth * scale;
  // The outline takes on the alpha of the text and tint, so it fades together with the letters.
  style.outlineColor = outlineColor * glm::vec4(1, 1, 1, tint.a * color.a);
  style.lineSpacing = lineSpacing;
  return style;
}

float UiText::FittedSize(Font& font, glm::vec2 rectSize) const {
  if (!bestFit || text.empty()) return fontSize;
  // The largest whole size in [minSize, maxSize] whose block fits the rectangle.
  int low = static_cast<int>(std::ceil(minSize)), high = static_cast<int>(std::floor(maxSize));
  if (high < low) return minSize;
  // Stays the answer when nothing fits, so the text then overflows at the smallest size.
  int best = low;
  while (low <= high) {
    const int mid = (low + high) / 2;
    // The outline adds its width on both sides. The search relies on the block growing with the
    // size: from 10 to 40 it tries 25, and a fit rules out everything smaller.
    const glm::vec2 size = font.Measure(text, static_cast<float>(mid), lineSpacing) +
                           glm::vec2(2.0f * outlineWidth);
    if (size.x <= rectSize.x && size.y <= rectSize.y) {
      best = mid;
      low = mid + 1;
    } else {
      high = mid - 1;
    }
  }
  return static_cast<float>(best);
}

void UiText::Paint(UiPainter& painter, glm::vec4 rect) {
  if (text.empty()) return;
  Font& font = painter.TextFont();
  if (!font.Loaded()) return;
  const float scale = painter.Scale();
  // The rectangle is brought back to unscaled units to match fontSize and outlineWidth; Style
  // applies the scale once afterwards.
  const float size = FittedSize(font, glm::vec2(rect.z, rect.w) / scale);
  painter.Glyphs(font.Layout(text, Style(scale, size), rect));
}

}  // namespace host
