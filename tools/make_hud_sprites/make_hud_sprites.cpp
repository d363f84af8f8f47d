// Draws the level HUD's own sprite, white (tinted by the interface); the
// panels, pills, buttons and icons are the interface's shared sprites
// (Sprites/Ui/, make_ui_sprites):
//   Sprites/Hud_Ribbon   a banner ribbon with notched ends (nine-sliced)
// Anti-aliased by 4 × 4 sub-samples.
//
//   make_hud_sprites [assets folder]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/image.h"

namespace {

// Straight RGBA of a point (pixels from the picture's centre, +y up).
struct Rgba {
  float r = 1, g = 1, b = 1, a = 0;
};
using Shader = std::function<Rgba(float x, float y)>;

host::Image Draw(int width, int height, const Shader& shader) {
  host::Image image = host::Image::Filled(width, height, 255, 255, 255, 0);
  constexpr int kSub = 4;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Rgba sum{0, 0, 0, 0};
      for (int sy = 0; sy < kSub; ++sy) {
        for (int sx = 0; sx < kSub; ++sx) {
          const float px = static_cast<float>(x) + (sx + 0.5f) / kSub - width * 0.5f;
          const float py = height * 0.5f - (static_cast<float>(y) + (sy + 0.5f) / kSub);
          const Rgba c = shader(px, py);
          sum.r += c.r * c.a;
          sum.g += c.g * c.a;
          sum.b += c.b * c.a;
          sum.a += c.a;
        }
      }
      std::uint8_t* p = image.Pixel(x, y);
      const float a = sum.a / (kSub * kSub);
      auto channel = [&](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(sum.a > 0 ? v / sum.a : 1.f, 0.f, 1.f) * 255));
      };
      p[0] = channel(sum.r);
      p[1] = channel(sum.g);
      p[2] = channel(sum.b);
      p[3] = static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.f, 1.f) * 255));
    }
  }
  return image;
}

Rgba White(float coverage) { return {1, 1, 1, coverage}; }

host::Image Ribbon() {
  return Draw(128, 64, [](float x, float y) {
    // A band with a notch cut into each end.
    const bool band = std::abs(y) < 28 && std::abs(x) < 62;
    const float notch = 62 - std::abs(x);
    const bool cut = notch < 14 && std::abs(y) < (14 - notch) * 1.6f;
    return White(band && !cut ? 1.f : 0.f);
  });
}

}  // namespace

int main(int argc, char** argv) {
  const std::string assets = argc > 1 ? argv[1] : DRAWFIGHT_ASSETS_DIR;
  const struct {
    const char* name;
    host::Image image;
  } sprites[] = {{"Hud_Ribbon", Ribbon()}};
  bool ok = true;
  for (const auto& s : sprites) {
    const std::string path = assets + "/Sprites/" + s.name + ".png";
    if (!host::SavePng(path, s.image)) ok = false;
    else std::printf("%s\n", path.c_str());
  }
  return ok ? 0 : 1;
}
