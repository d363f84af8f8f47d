// Draws the two skill-marker sprites:
//   Sprites/player_skill_ui_normal  a ring with a faint inside: "press here"
//   Sprites/player_skill_ui_active  a bright ring, a full disc and a halo: "drawing"
// Both are white on transparent: the marker tints them (black at rest, green
// while drawing). Anti-aliased by coverage of 4 × 4 sub-samples per pixel.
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

// Opacity 0..1 at a distance r (pixels) from the centre.
using Profile = std::function<float(float r)>;

float Band(float r, float inner, float outer) { return (r >= inner && r <= outer) ? 1.f : 0.f; }

host::Image Draw(const Profile& profile) {
  host::Image image = host::Image::Filled(kSize, kSize, 255, 255, 255, 0);
  constexpr int kSub = 4;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      float alpha = 0.f;
      for (int sy = 0; sy < kSub; ++sy) {
        for (int sx = 0; sx < kSub; ++sx) {
          const float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSub - kCentre;
          const float py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSub - kCentre;
          alpha += profile(std::sqrt(px * px + py * py));
        }
      }
      alpha /= kSub * kSub;
      image.Pixel(x, y)[3] = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.f, 1.f) * 255.f));
    }
  }
  return image;
}

float Normal(float r) {
  // A 6-pixel ring of radius 40, with a faint disc inside so the limb under it
  // stays visible.
  return std::max(Band(r, 34.f, 40.f), 0.22f * Band(r, 0.f, 34.f));
}

float Active(float r) {
  // A thicker ring, a solid centre dot, a half-opaque fill and a soft halo
  // fading out to the edge of the sprite.
  const float ring = Band(r, 31.f, 39.f);
  const float dot = Band(r, 0.f, 12.f);
  const float fill = 0.45f * Band(r, 0.f, 31.f);
  const float halo = r > 39.f && r < 47.f ? 0.5f * (1.f - (r - 39.f) / 8.f) : 0.f;
  return std::max({ring, dot, fill, halo});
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
