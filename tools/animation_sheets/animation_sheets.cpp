// animation_sheets [--keys] OUTDIR [ASSETS_DIR]
//
// Draws every state of "Skills/SkillAnimator" as a contact sheet headed by the
// state's name: the skeleton at six evenly spaced times from the clip's start
// to its end, seen from the fighter's right side (facing right, the game's
// side view) on the top row and from the front on the bottom row. With
// --keys the columns are the clip's key times instead (the poses its author
// set; evenly spaced when a clip has very many keys).
// Right limbs are orange, left limbs blue, the middle grey; a small dot in
// front of the head shows where the face is. One PNG per state, named after
// its clip (ASCII).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#include <stb/stb_easy_font.h>

#include "engine/anim/animation.h"
#include "platform/format.h"
#include "platform/log.h"
#include "platform/media/text.h"

namespace {

constexpr int kMaxColumns = 12;
constexpr int kEvenColumns = 6;
constexpr int kPanelWidth = 220;
constexpr int kPanelHeight = 250;
constexpr int kTitleHeight = 40;
constexpr float kPixelsPerUnit = 100.f;

struct Rgb {
  unsigned char r, g, b;
};

class Canvas {
 public:
  Canvas(int width, int height, Rgb background) : _width(width), _height(height), _pixels(width * height * 3) {
    for (int i = 0; i < width * height; ++i) Set(i % width, i / width, background);
  }
  void Set(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    unsigned char* p = &_pixels[(y * _width + x) * 3];
    p[0] = c.r, p[1] = c.g, p[2] = c.b;
  }
  void Disc(float cx, float cy, float radius, Rgb c) {
    for (int y = static_cast<int>(cy - radius); y <= static_cast<int>(cy + radius) + 1; ++y)
      for (int x = static_cast<int>(cx - radius); x <= static_cast<int>(cx + radius) + 1; ++x)
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius) Set(x, y, c);
  }
  void Ring(float cx, float cy, float radius, float thickness, Rgb c) {
    for (int y = static_cast<int>(cy - radius) - 1; y <= static_cast<int>(cy + radius) + 1; ++y)
      for (int x = static_cast<int>(cx - radius) - 1; x <= static_cast<int>(cx + radius) + 1; ++x) {
        const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
        if (d <= radius && d >= radius - thickness) Set(x, y, c);
      }
  }
  void Line(float x0, float y0, float x1, float y1, float thickness, Rgb c) {
    const float length = std::hypot(x1 - x0, y1 - y0);
    const int steps = std::max(1, static_cast<int>(length));
    for (int i = 0; i <= steps; ++i) {
      const float f = static_cast<float>(i) / steps;
      Disc(x0 + (x1 - x0) * f, y0 + (y1 - y0) * f, thickness / 2, c);
    }
  }
  void Rect(int x0, int y0, int x1, int y1, Rgb c) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) Set(x, y, c);
  }
  // ASCII text, `scale` pixels per font unit.
  void Text(float x, float y, const std::string& text, int scale, Rgb c) {
    static char buffer[60000];
    const int quads = stb_easy_font_print(0, 0, const_cast<char*>(text.c_str()), nullptr, buffer, sizeof buffer);
    const float* v = reinterpret_cast<const float*>(buffer);
    for (int q = 0; q < quads; ++q) {
      const float* quad = v + q * 16;  // four vertices of x, y, z, colour
      const int qx0 = static_cast<int>(x + quad[0] * scale), qy0 = static_cast<int>(y + quad[1] * scale);
      const int qx1 = static_cast<int>(x + quad[8] * scale), qy1 = static_cast<int>(y + quad[9] * scale);
      Rect(qx0, qy0, qx1, qy1, c);
    }
  }
  // Text of any script through `font`, its top-left corner at (x, y).
  void Text(host::Font& font, float x, float y, const std::string& text, float size, Rgb c) {
    host::TextStyle style;
    style.size = size;
    // The layout counts y up from the bottom edge; the canvas counts rows down.
    const host::TextLayout layout = font.Layout(text, style, {x, _height - y - size * 1.5f, 2000.f, size * 1.5f});
    const host::Image& atlas = font.Atlas();
    for (const host::GlyphQuad& quad : layout.quads) {
      const int ax = static_cast<int>(std::lround(quad.uvRect.x * atlas.width));
      const int ay = static_cast<int>(std::lround((1.f - quad.uvRect.w) * atlas.height));
      const int w = static_cast<int>(std::lround(quad.size.x)), h = static_cast<int>(std::lround(quad.size.y));
      const int sx = static_cast<int>(std::lround(quad.position.x));
      const int sy = _height - static_cast<int>(std::lround(quad.position.y)) - h;
      for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
          if (ax + col < atlas.width && ay + row < atlas.height)
            Blend(sx + col, sy + row, c, atlas.Pixel(ax + col, ay + row)[3] / 255.f);
    }
  }
  void Blend(int x, int y, Rgb c, float alpha) {
    if (x < 0 || y < 0 || x >= _width || y >= _height || alpha <= 0.f) return;
    unsigned char* p = &_pixels[(y * _width + x) * 3];
    p[0] = static_cast<unsigned char>(p[0] + (c.r - p[0]) * alpha);
    p[1] = static_cast<unsigned char>(p[1] + (c.g - p[1]) * alpha);
    p[2] = static_cast<unsigned char>(p[2] + (c.b - p[2]) * alpha);
  }
  bool WritePng(const std::string& path) const {
    return stbi_write_png(path.c_str(), _width, _height, 3, _pixels.data(), _width * 3) != 0;
  }

 private:
  int _width, _height;
  std::vector<unsigned char> _pixels;
};

enum class Side { Left, Right, Middle };

Side SideOf(host::HumanBone bone) {
  const auto name = host::HumanBoneInfoOf(bone).name;
  if (name.rfind("Left", 0) == 0) return Side::Left;
  if (name.rfind("Right", 0) == 0) return Side::Right;
  return Side::Middle;
}

Rgb ColourOf(Side side, bool far) {
  switch (side) {
    case Side::Right: return far ? Rgb{150, 80, 30} : Rgb{255, 140, 40};
    case Side::Left: return far ? Rgb{40, 80, 150} : Rgb{70, 150, 255};
    case Side::Middle: break;
  }
  return {200, 200, 200};
}

// A point of the fighter's space projected into a panel.
struct View {
  bool side;  // true: from the fighter's right, forward (+z) to the right; false: from the front
  float originX, groundY;
  float ScreenX(const glm::vec3& p) const { return originX + (side ? p.z : p.x) * kPixelsPerUnit; }
  float ScreenY(const glm::vec3& p) const { return groundY - p.y * kPixelsPerUnit; }
  // Larger is nearer to the viewer.
  float Depth(const glm::vec3& p) const { return side ? -p.x : p.z; }
};

void DrawSkeleton(Canvas& canvas, const host::Pose& pose, const View& view) {
  const auto bones = host::ComputeModelSpace(pose);
  struct Segment {
    glm::vec3 a, b;
    Side side;
    float depth;
  };
  std::vector<Segment> segments;
  for (const auto& info : host::kHumanBones) {
    if (info.parent == host::HumanBone::LastBone) continue;
    const auto& a = bones[static_cast<int>(info.parent)].position;
    const auto& b = bones[static_cast<int>(info.bone)].position;
    Side side = SideOf(info.bone);
    if (info.bone == host::HumanBone::LeftUpperLeg || info.bone == host::HumanBone::RightUpperLeg ||
        info.bone == host::HumanBone::LeftShoulder || info.bone == host::HumanBone::RightShoulder)
      side = Side::Middle;  // the pelvis and collar bones belong to the trunk
    segments.push_back({a, b, side, view.Depth((a + b) * 0.5f)});
  }
  std::sort(segments.begin(), segments.end(), [](const Segment& s, const Segment& t) { return s.depth < t.depth; });
  const float middleDepth = view.Depth(pose.hipsPosition);
  for (const auto& s : segments) {
    const bool far = s.depth < middleDepth - 0.02f;
    const float thickness = s.side == Side::Middle ? 9.f : 7.f;
    canvas.Line(view.ScreenX(s.a), view.ScreenY(s.a), view.ScreenX(s.b), view.ScreenY(s.b), thickness,
                ColourOf(s.side, far));
  }
  for (auto hand : {host::HumanBone::LeftHand, host::HumanBone::RightHand}) {
    const auto& p = bones[static_cast<int>(hand)].position;
    canvas.Disc(view.ScreenX(p), view.ScreenY(p), 6.f, ColourOf(SideOf(hand), view.Depth(p) < middleDepth));
  }
  const auto& head = bones[static_cast<int>(host::HumanBone::Head)];
  const glm::vec3 centre = head.position + head.rotation * glm::vec3(0.f, 0.1f, 0.f);
  const glm::vec3 face = centre + head.rotation * glm::vec3(0.f, 0.f, 0.1f);
  canvas.Disc(view.ScreenX(centre), view.ScreenY(centre), 12.f, {230, 230, 230});
  canvas.Ring(view.ScreenX(centre), view.ScreenY(centre), 12.f, 2.f, {90, 90, 90});
  canvas.Disc(view.ScreenX(face), view.ScreenY(face), 3.5f, {220, 30, 30});
}

std::vector<float> EvenTimes(float length, int count) {
  std::vector<float> times;
  for (int i = 0; i < count; ++i) times.push_back(length * static_cast<float>(i) / static_cast<float>(count - 1));
  return times;
}

// The clip's key times from start to end, or evenly spaced times when there
// are more than fit on a sheet.
std::vector<float> KeyTimes(const host::AnimationClip& clip) {
  std::vector<float> times{0.f, clip.length};
  for (const auto& track : clip.rotationKeys)
    for (const auto& key : track) times.push_back(key.time);
  for (const auto& key : clip.hipsKeys) times.push_back(key.time);
  std::sort(times.begin(), times.end());
  std::vector<float> distinct;
  for (float t : times)
    if (t >= 0.f && t <= clip.length && (distinct.empty() || t - distinct.back() > 1e-3f)) distinct.push_back(t);
  if (distinct.size() <= static_cast<std::size_t>(kMaxColumns)) return distinct;
  return EvenTimes(clip.length, kMaxColumns);
}

bool DrawSheet(const host::AnimatorState& state, bool keyTimes, host::Font& font, const std::string& path) {
  const host::AnimationClip& clip = *state.clip;
  const std::vector<float> times = keyTimes ? KeyTimes(clip) : EvenTimes(clip.length, kEvenColumns);
  const int columns = static_cast<int>(times.size());
  Canvas canvas(columns * kPanelWidth, kTitleHeight + 2 * kPanelHeight, {30, 32, 38});
  canvas.Text(font, 8, 4, state.name, 26, {255, 255, 255});
  const float infoX = 16.f + font.Measure(state.name, 26).x;
  canvas.Text(infoX, 14, host::Format("{0}  length {1} s{2}  speed {3}{4}", clip.name, clip.length,
                                      clip.loop ? "  loop" : "", state.speed, keyTimes ? "  (key times)" : ""),
              2, {200, 200, 200});
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < columns; ++column) {
      const float t = times[column];
      const int x0 = column * kPanelWidth, y0 = kTitleHeight + row * kPanelHeight;
      canvas.Rect(x0 + 1, y0 + 1, x0 + kPanelWidth - 1, y0 + kPanelHeight - 1, {44, 47, 56});
      const View view{row == 0, x0 + kPanelWidth * 0.5f, y0 + kPanelHeight - 28.f};
      canvas.Rect(x0 + 4, static_cast<int>(view.groundY), x0 + kPanelWidth - 4, static_cast<int>(view.groundY) + 2,
                  {110, 110, 110});
      DrawSkeleton(canvas, clip.Sample(t), view);
      canvas.Text(x0 + 6, y0 + kPanelHeight - 20, host::Format("{0} s  {1}", std::round(t * 1000) / 1000,
                                                               row == 0 ? "side" : "front"), 2, {200, 200, 200});
    }
  }
  return canvas.WritePng(path);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const bool keyTimes = !args.empty() && args.front() == "--keys";
  if (keyTimes) args.erase(args.begin());
  if (args.empty()) {
    std::fprintf(stderr, "usage: animation_sheets [--keys] OUTDIR [ASSETS_DIR]\n");
    return 2;
  }
  const std::string outDir = args[0];
  const std::string assetsDir = args.size() > 1 ? args[1] : DRAWFIGHT_ASSETS_DIR;
  host::Font font;  // CJK: the state names are Japanese
  const auto controller =
      host::AnimatorController::Load("Skills/SkillAnimator", host::AnimatorController::AssetFolderReader(assetsDir));
  if (!controller) return 1;
  std::filesystem::create_directories(outDir);
  int failures = 0;
  for (const auto& state : controller->states()) {
    const std::string path = outDir + "/" + state.clip->name + ".png";
    if (!DrawSheet(state, keyTimes, font, path)) {
      host::Log::Error(host::Format("[animation_sheets] could not write {0}", path));
      ++failures;
      continue;
    }
    std::printf("%s\t%s\n", state.name.c_str(), path.c_str());
  }
  return failures == 0 ? 0 : 1;
}
