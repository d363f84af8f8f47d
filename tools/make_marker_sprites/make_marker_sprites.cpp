// Draws the two skill-marker sprites:
//   Sprites/player_skill_ui_normal  a light ring with a dark edge, empty inside: "press here"
//   Sprites/player_skill_ui_active  a thicker ring, a centre dot and a faint inside: "drawing"
// The light parts are white and the edges black: the marker's tint colours
// the light parts (each limb its own colour, another while drawing), the dark
// edge keeps the ring visible on light and dark ground alike. Anti-aliased by
// coverage of 4 x 4 sub-samples per pixel.
//
//   make_marker_sprites [assets folder]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/image.h"

namespace {

constexpr int kSize = 96;     // pixels; the marker shows it at 0.75
constexpr float kCentre = kSize * 0.5f;

// What covers a point: opacity 0..1 and lightness (0 black, 1 white).
struct Ink {
  float alpha = 0.f;
  float light = 1.f;
};
// The ink at a distance r (pixels) from the centre.
using Profile = std::function<Ink(float r)>;

bool In(float r, float inner, float outer) { return r >= inner && r <= outer; }

// A light band from `inner` to `outer` with a dark edge `edge` wide on both sides.
Ink EdgedBand(float r, float inner, float outer, float edge) {
  if (In(r, inner, outer)) return {1.f, 1.f};
  if (In(r, inner - edge, outer + edge)) return {1.f, 0.f};
  return {};
}

host::Image Draw(const Profile& profile) {
  host::Image image = host::Image::Filled(kSize, kSize, 255, 255, 255, 0);
  constexpr int kSub = 4;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      float alpha = 0.f, light = 0.f;
      for (int sy = 0; sy < kSub; ++sy) {
        for (int sx = 0; sx < kSub; ++sx) {
          const float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSub - kCentre;
          const float py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSub - kCentre;
          const Ink ink = profile(std::sqrt(px * px + py * py));
          alpha += ink.alpha;
          light += ink.alpha * ink.light;
        }
      }
      const float grey = alpha > 0.f ? light / alpha : 1.f;  // the covered part's lightness
      alpha /= kSub * kSub;
      std::uint8_t* pixel = image.Pixel(x, y);
      pixel[0] = pixel[1] = pixel[2] = static_cast<std::uint8_t>(std::lround(std::clamp(grey, 0.f, 1.f) * 255.f));
      pixel[3] = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.f, 1.f) * 255.f));
    }
  }
  return image;
}

Ink Normal(float r) {
  // A 7-pixel light ring of radius 41 edged by 3 dark pixels each side, and
  // nothing inside: the limb under it stays in view.
  return EdgedBand(r, 34.f, 41.f, 3.f);
}

Ink Active(float r) {
  // A thicker ring, a centre dot (both edged) and a faint light inside.
  const Ink ring = EdgedBand(r, 32.f, 43.f, 3.f);
  if (ring.alpha > 0.f) return ring;
  const Ink dot = EdgedBand(r, 0.f, 9.f, 3.f);
  if (dot.alpha > 0.f) return dot;
  return r < 29.f ? Ink{0.25f, 1.f} : Ink{};
}

}  // namespace

int main(int argc, char** argv) {
  const std::string assets = argc > 1 ? argv[1] : DRAWFIGHT_ASSETS_DIR;
  const std::string folder = assets + "/Sprites/";
  bool ok = host::SavePng(folder + "player_skill_ui_normal.png", Draw(Normal));
  ok = host::SavePng(folder + "player_skill_ui_active.png", Draw(Active)) && ok;
  if (!ok) {
    std::fprintf(stderr, "make_marker_sprites: could not write into %s\n", folder.c_str());
    return 1;
  }
  std::printf("make_marker_sprites: wrote %splayer_skill_ui_normal.png and player_skill_ui_active.png\n",
              folder.c_str());
  return 0;
}
