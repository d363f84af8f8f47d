// Draws the level HUD's sprites, white (tinted by the interface) unless noted:
//   Sprites/Hud_Round    a rounded square for nine-sliced panels, bars and pills
//   Sprites/Hud_Circle   a disc (round buttons)
//   Sprites/Hud_Coin     the coin, in its own gold
//   Sprites/Hud_Gear     the settings icon
//   Sprites/Hud_Retry    the retry icon (a circling arrow)
//   Sprites/Hud_Ribbon   a banner ribbon with notched ends (nine-sliced)
// Shapes are signed-distance functions, anti-aliased by 4 × 4 sub-samples.
//
//   make_hud_sprites [assets folder]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "host/image.h"

namespace {

constexpr float kPi = 3.14159265f;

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

float Inside(float distance) { return distance <= 0 ? 1.f : 0.f; }

// Signed distance to a rounded box of half size (hx, hy) and corner radius r.
float RoundBox(float x, float y, float hx, float hy, float r) {
  const float qx = std::abs(x) - hx + r, qy = std::abs(y) - hy + r;
  const float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
  return outside + std::min(std::max(qx, qy), 0.f) - r;
}

Rgba White(float coverage) { return {1, 1, 1, coverage}; }

host::Image Round() {
  return Draw(64, 64, [](float x, float y) { return White(Inside(RoundBox(x, y, 31, 31, 24))); });
}

host::Image Circle() {
  return Draw(128, 128, [](float x, float y) { return White(Inside(std::hypot(x, y) - 62)); });
}

host::Image Coin() {
  return Draw(128, 128, [](float x, float y) {
    const float r = std::hypot(x, y);
    if (r > 62) return Rgba{};
    Rgba rim{0.80f, 0.50f, 0.05f, 1};       // dark gold edge
    Rgba face{1.00f, 0.80f, 0.18f, 1};      // bright gold
    Rgba inner{0.98f, 0.68f, 0.10f, 1};     // the struck ring
    if (r > 54) return rim;
    if (r > 42 && r < 47) return inner;
    // A diamond mark in the middle and a shine at the upper left.
    if (std::abs(x) + std::abs(y) < 22) return Rgba{0.93f, 0.60f, 0.06f, 1};
    if (std::hypot(x + 20, y - 22) < 10) return Rgba{1, 0.97f, 0.8f, 1};
    return face;
  });
}

host::Image Gear() {
  return Draw(128, 128, [](float x, float y) {
    const float r = std::hypot(x, y);
    const float angle = std::atan2(y, x);
    // Eight teeth: the outline swings between 44 and 58 pixels.
    const float tooth = std::cos(angle * 8) > 0.2f ? 58.f : 45.f;
    const bool body = r < tooth && r > 19;
    return White(body ? 1.f : 0.f);
  });
}

host::Image Retry() {
  return Draw(128, 128, [](float x, float y) {
    const float r = std::hypot(x, y);
    float angle = std::atan2(y, x);  // -pi..pi
    if (angle < 0) angle += 2 * kPi;
    // A ring from 40° round to 320°, then an arrow head at its start.
    const bool ring = r > 32 && r < 48 && angle > 0.7f && angle < 5.6f;
    const float hx = 40 * std::cos(0.7f), hy = 40 * std::sin(0.7f);
    // Arrow head: a triangle pointing along the ring's direction at its start.
    const float lx = x - hx, ly = y - hy;
    const float tx = -std::sin(0.7f), ty = std::cos(0.7f);  // tangent (increasing angle)
    const float along = -(lx * tx + ly * ty);                // ahead of the start, against the ring
    const float across = std::abs(lx * ty - ly * tx);
    const bool head = along > -4 && along < 26 && across < (26 - along) * 0.9f;
    return White(ring || head ? 1.f : 0.f);
  });
}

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
  } sprites[] = {{"Hud_Round", Round()}, {"Hud_Circle", Circle()}, {"Hud_Coin", Coin()},
                 {"Hud_Gear", Gear()},   {"Hud_Retry", Retry()},   {"Hud_Ribbon", Ribbon()}};
  bool ok = true;
  for (const auto& s : sprites) {
    const std::string path = assets + "/Sprites/" + s.name + ".png";
    if (!host::SavePng(path, s.image)) ok = false;
    else std::printf("%s\n", path.c_str());
  }
  return ok ? 0 : 1;
}
