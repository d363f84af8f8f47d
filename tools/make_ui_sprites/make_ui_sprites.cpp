// Draws the interface sprites into assets/Sprites/Ui/ from signed distances
// (pixels, negative inside), anti-aliased by the one-pixel band at the edge:
//   Panel     rounded panel with a thin rim, nine-slice border 32
//   Button    rounded button, lit from above with a darker lip, border 32
//   Pill      bar frame and fill, border 20
//   Circle    a disc (round buttons, radial timers)
//   Ring      a circle's outline (markers, highlights)
//   Shadow    a soft dark rounded shape to put under panels, border 40
//   Gear, Retry, Close, SoundOn, SoundOff   white icons, tinted by the Image
//   Coin      a gold coin in its own colours
//   FingerUp, FingerDown   a pointing hand in its own colours (white with a
//             dark outline); pressing, a ring spreads round the fingertip,
//             which sits at (0.42, 0.91) of the sprite
// Everything except the coin is white (or grey) on transparent, so an Image's
// colour gives it its hue.
//
//   make_ui_sprites [assets folder]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <numbers>
#include <string>
#include <vector>

#include "platform/image.h"

namespace {

using glm::vec2;
using glm::vec4;
constexpr float kPi = std::numbers::pi_v<float>;

// ---- signed distances (pixels; p relative to the sprite centre, +y up) ----

float Circle(vec2 p, float r) { return glm::length(p) - r; }

float RoundedBox(vec2 p, vec2 half, float radius) {
  const vec2 q = glm::abs(p) - half + vec2(radius);
  return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Segment(vec2 p, vec2 a, vec2 b, float radius) {
  const vec2 pa = p - a, ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - radius;
}

// A closed polygon, any winding.
float Polygon(vec2 p, const std::vector<vec2>& v) {
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const vec2 e = v[j] - v[i], w = p - v[i];
    const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

// A band of `thickness` along the circle of radius r, from angle a0 to a1 (radians, counter-clockwise), round ends.
float Arc(vec2 p, float r, float thickness, float a0, float a1) {
  float a = std::atan2(p.y, p.x);
  while (a < a0) a += 2.0f * kPi;
  if (a <= a1) return std::abs(glm::length(p) - r) - thickness * 0.5f;
  const vec2 e0(r * std::cos(a0), r * std::sin(a0)), e1(r * std::cos(a1), r * std::sin(a1));
  return std::min(glm::length(p - e0), glm::length(p - e1)) - thickness * 0.5f;
}

float Union(float a, float b) { return std::min(a, b); }
float Subtract(float a, float b) { return std::max(a, -b); }

// Coverage of a pixel whose centre is `d` pixels from the edge.
float Cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// ---- pictures ----

// Paints a square sprite of `size` pixels: `shade` gives straight RGBA at a point (centre origin, +y up).
using Shader = std::function<vec4(vec2 p)>;

host::Image Paint(int width, int height, const Shader& shade) {
  host::Image image = host::Image::Filled(width, height, 255, 255, 255, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const vec2 p(static_cast<float>(x) + 0.5f - width * 0.5f, height * 0.5f - (static_cast<float>(y) + 0.5f));
      const vec4 c = glm::clamp(shade(p), vec4(0.0f), vec4(1.0f));
      std::uint8_t* px = image.Pixel(x, y);
      for (int k = 0; k < 4; ++k) px[k] = static_cast<std::uint8_t>(std::lround(c[k] * 255.0f));
    }
  }
  return image;
}

// A white shape from one distance function.
Shader White(std::function<float(vec2)> shape) {
  return [shape = std::move(shape)](vec2 p) { return vec4(1, 1, 1, Cover(shape(p))); };
}

vec4 Over(vec4 top, vec4 bottom) {
  const float a = top.a + bottom.a * (1.0f - top.a);
  if (a <= 0.0f) return vec4(0.0f);
  const glm::vec3 rgb = (glm::vec3(top) * top.a + glm::vec3(bottom) * bottom.a * (1.0f - top.a)) / a;
  return vec4(rgb, a);
}

host::Image Panel() {
  return Paint(96, 96, [](vec2 p) {
    const float d = RoundedBox(p, vec2(46), 28);
    const float rim = std::clamp(d + 4.0f, 0.0f, 1.0f);  // the outer 3 pixels read as an edge
    const float grey = 1.0f - 0.12f * rim;
    return vec4(grey, grey, grey, Cover(d));
  });
}

host::Image Button() {
  return Paint(96, 96, [](vec2 p) {
    const float body = RoundedBox(p - vec2(0, 3), vec2(46, 43), 26);
    const float lip = RoundedBox(p, vec2(46, 46), 28);
    const float light = 0.86f + 0.14f * std::clamp((p.y + 40.0f) / 80.0f, 0.0f, 1.0f);  // lit from above
    const float gloss = 0.08f * Cover(RoundedBox(p - vec2(0, 30), vec2(36, 8), 8));
    const vec4 face(light + gloss, light + gloss, light + gloss, Cover(body));
    const vec4 under(0.68f, 0.68f, 0.68f, Cover(lip));
    return Over(face, under);
  });
}

host::Image Pill() {
  return Paint(64, 40, [](vec2 p) { return vec4(1, 1, 1, Cover(RoundedBox(p, vec2(31, 19), 19))); });
}

host::Image Shadow() {
  return Paint(128, 128, [](vec2 p) {
    const float d = RoundedBox(p, vec2(40), 24);
    const float a = 0.55f * std::exp(-std::max(d, 0.0f) * std::max(d, 0.0f) / (2.0f * 10.0f * 10.0f));
    return vec4(0, 0, 0, d < 0 ? 0.55f : a);
  });
}

float Gear(vec2 p) {
  float teeth = 1e9f;
  for (int k = 0; k < 8; ++k) {
    const float a = k * kPi / 4.0f;
    const vec2 q(std::cos(a) * p.x + std::sin(a) * p.y, -std::sin(a) * p.x + std::cos(a) * p.y);
    teeth = std::min(teeth, RoundedBox(q - vec2(0, 46), vec2(10, 12), 4));
  }
  return Subtract(Union(Circle(p, 42), teeth), Circle(p, 17));
}

float Retry(vec2 p) {
  const float ring = Arc(p, 38, 13, 0.35f, 2.0f * kPi - 0.9f);
  // The arrow head at the ring's start, pointing along the way the ring turns (counter-clockwise).
  const float a = 0.35f;
  const vec2 at(38 * std::cos(a), 38 * std::sin(a));
  const vec2 along(-std::sin(a), std::cos(a)), out(std::cos(a), std::sin(a));
  const float head = Polygon(p, {at + out * 20.0f, at - out * 20.0f, at - along * 24.0f});
  return Union(ring, head);
}

float Close(vec2 p) {
  return Union(Segment(p, vec2(-34, -34), vec2(34, 34), 10), Segment(p, vec2(-34, 34), vec2(34, -34), 10));
}

float Speaker(vec2 p) {
  const float box = RoundedBox(p - vec2(-36, 0), vec2(12, 16), 4);
  const float cone = Polygon(p, {vec2(-30, 16), vec2(2, 40), vec2(2, -40), vec2(-30, -16)});
  return Union(box, cone);
}

float SoundOn(vec2 p) {
  const float waves = Union(Arc(p - vec2(6, 0), 20, 9, -0.8f, 0.8f), Arc(p - vec2(6, 0), 40, 9, -0.85f, 0.85f));
  return Union(Speaker(p), waves);
}

float SoundOff(vec2 p) {
  const vec2 c(34, 0);
  const float cross = Union(Segment(p, c + vec2(-14, -14), c + vec2(14, 14), 6),
                            Segment(p, c + vec2(-14, 14), c + vec2(14, -14), 6));
  return Union(Speaker(p), cross);
}

std::vector<vec2> Star(float outer, float inner) {
  std::vector<vec2> v;
  for (int k = 0; k < 10; ++k) {
    const float a = kPi / 2.0f + k * kPi / 5.0f;
    const float r = k % 2 == 0 ? outer : inner;
    v.emplace_back(r * std::cos(a), r * std::sin(a));
  }
  return v;
}

host::Image Coin() {
  const std::vector<vec2> star = Star(24, 10);
  return Paint(128, 128, [&star](vec2 p) {
    const vec4 rim(0.80f, 0.50f, 0.08f, Cover(Circle(p, 60)));
    const float shade = 0.9f + 0.1f * std::clamp(p.y / 50.0f, -1.0f, 1.0f);
    const vec4 face(1.0f * shade, 0.80f * shade, 0.22f * shade, Cover(Circle(p, 50)));
    const vec4 groove(0.88f, 0.60f, 0.12f, Cover(std::abs(Circle(p, 42)) - 1.5f));
    const vec4 mark(0.86f, 0.56f, 0.10f, Cover(Polygon(p, star)));
    const vec4 shine(1, 1, 1, 0.55f * Cover(Arc(p, 53, 4, 1.9f, 2.9f)));
    return Over(shine, Over(mark, Over(groove, Over(face, rim))));
  });
}

// The pointing hand: the index finger up, a closed palm below, the thumb
// to the left. Its tip is at (-10, 52) from the centre.
float Hand(vec2 p) {
  const float finger = Segment(p, vec2(-10, 40), vec2(-10, -6), 13);
  const float palm = RoundedBox(p - vec2(4, -30), vec2(30, 24), 14);
  const float thumb = Segment(p, vec2(-30, -16), vec2(-44, 4), 10);
  return Union(Union(finger, palm), thumb);
}

host::Image Finger(bool pressed) {
  return Paint(128, 128, [pressed](vec2 p) {
    const float d = Hand(p);
    const vec4 outline(0.08f, 0.09f, 0.16f, Cover(d - 4.0f));
    const vec4 fill(1.0f, 0.97f, 0.92f, Cover(d));
    vec4 c = Over(fill, outline);
    if (pressed) c = Over(c, vec4(1.0f, 0.87f, 0.22f, 0.9f * Cover(std::abs(Circle(p - vec2(-10, 52), 10)) - 3.0f)));
    return c;
  });
}

}  // namespace

int main(int argc, char** argv) {
  const std::string assets = argc > 1 ? argv[1] : DRAWFIGHT_ASSETS_DIR;
  const std::string folder = assets + "/Sprites/Ui/";
  struct Sprite {
    const char* name;
    host::Image image;
  };
  const Sprite sprites[] = {
      {"Panel", Panel()},
      {"Button", Button()},
      {"Pill", Pill()},
      {"Circle", Paint(128, 128, White([](vec2 p) { return Circle(p, 62); }))},
      {"Ring", Paint(128, 128, White([](vec2 p) { return std::abs(Circle(p, 56)) - 6.0f; }))},
      {"Shadow", Shadow()},
      {"Gear", Paint(128, 128, White(Gear))},
      {"Retry", Paint(128, 128, White(Retry))},
      {"Close", Paint(128, 128, White(Close))},
      {"SoundOn", Paint(128, 128, White(SoundOn))},
      {"SoundOff", Paint(128, 128, White(SoundOff))},
      {"Coin", Coin()},
      {"FingerUp", Finger(false)},
      {"FingerDown", Finger(true)},
  };
  bool ok = true;
  for (const Sprite& s : sprites) ok = host::SavePng(folder + s.name + ".png", s.image) && ok;
  if (!ok) {
    std::fprintf(stderr, "make_ui_sprites: could not write into %s\n", folder.c_str());
    return 1;
  }
  std::printf("make_ui_sprites: wrote %zu sprites into %s\n", std::size(sprites), folder.c_str());
  return 0;
}
