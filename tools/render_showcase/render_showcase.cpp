// Renders one still of everything the renderer can do: lit and shadowed
// primitives on a fogged stage, particles, a stroke line, a trail, a render
// texture and Chinese and Japanese text, at the phone's 720x1280, offscreen.
//   render_showcase [out.png] [font path]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "host/format.h"
#include "host/gl/gl_renderer.h"
#include "host/line_geometry.h"
#include "host/log.h"
#include "host/particle_emitter.h"
#include "host/primitive_mesh.h"
#include "host/render.h"
#include "host/sdl/sdl_window.h"
#include "host/text_drawer.h"
#include "host/trail.h"

namespace {

using host::DrawItem;
using host::Material;

// A two-colour checker, to show texture offset and scale.
host::Image Checker(int size, int cells) {
  host::Image image = host::Image::Filled(size, size, 255, 255, 255);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Multiplying before dividing gives the cell number in integers: with size 128 and 8 cells,
      // x 20 lies in cell 1. Cells with an even sum keep the white of the fill.
      if (((x * cells / size) + (y * cells / size)) % 2 == 0) continue;
      std::uint8_t* p = image.Pixel(x, y);
      p[0] = 170;
      p[1] = 180;
      p[2] = 190;
    }
  }
  return image;
}

// A soft round dot for sparks: white, alpha falling off towards the rim.
host::Image SoftDot(int size) {
  host::Image image = host::Image::Filled(size, size, 255, 255, 255, 0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
      const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
      // Corners lie further than 1 from the middle; without the clamp their alpha would be
      // negative before the cast to a byte.
      const float a = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
      // The factor 1.6 makes a solid core: alpha is full up to a distance of 0.375, then falls to
      // 0 at the rim; at 0.75 it is about 102.
      image.Pixel(x, y)[3] = static_cast<std::uint8_t>(255.0f * std::min(1.0f, a * 1.6f));
    }
  }
  return image;
}

Material Lit(glm::vec4 color) {
  Material m;
  m.color = color;
  return m;
}

glm::mat4 At(glm::vec3 position, float yawDegrees = 0.0f) {
  // The turn is applied before the move, so objects spin about their own upright axis. Callers
  // wrap the result in glm::scale, which acts first of all and leaves the position alone.
  return glm::rotate(glm::translate(glm::mat4(1.0f), position), glm::radians(yawDegrees), glm::vec3(0, 1, 0));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string outPath = argc > 1 ? argv[1] : "render_showcase.png";
  host::FontSettings fontSettings;
  if (argc > 2) fontSettings.path = argv[2];

  // The renderer needs the window's GL context, so the window comes first; as the earlier local it
  // is also destroyed later.
  auto window = host::sdl::SdlWindow::Create({host::sdl::DisplayMode::Offscreen, "render showcase", {720, 1280}});
  if (!window || !window->HasGlContext()) return 1;
  auto renderer = host::gl::CreateGlRenderer(window->DrawableSize());
  if (!renderer) return 1;

  const host::MeshHandle box = renderer->CreateMesh(host::MakeBox({1, 1, 1}));
  const host::MeshHandle sphere = renderer->CreateMesh(host::MakeSphere(0.5f));
  const host::MeshHandle capsule = renderer->CreateMesh(host::MakeCapsule(0.3f, 1.6f));
  const host::MeshHandle cylinder = renderer->CreateMesh(host::MakeCylinder(0.4f, 1.0f));
  const host::MeshHandle ground = renderer->CreateMesh(host::MakePlane({14, 60}, 4));
  const host::MeshHandle quad = renderer->CreateMesh(host::MakeQuad({1, 1}));
  const host::TextureHandle checker = renderer->CreateTexture(Checker(128, 8), true);

  host::RenderFrame frame;
  frame.ambient = {0.38f, 0.40f, 0.48f};
  frame.fog = {host::FogMode::Linear, {0.72f, 0.80f, 0.90f}, 12.0f, 45.0f, 0.0f};
  frame.light.direction = {-0.5f, -1.0f, -0.6f};
  frame.light.color = {1.0f, 0.96f, 0.88f};
  frame.light.shadowCenter = {0, 0, -2};
  frame.light.shadowRadius = 9.0f;

  host::Camera camera;
  camera.LookAt({0.0f, 3.2f, 9.0f}, {0.0f, 1.3f, 0.0f});
  camera.fieldOfView = 60.0f;
  // Same colour as the fog, so the far end of the stage fades into the background without an edge.
  camera.clearColor = {0.72f, 0.80f, 0.90f, 1.0f};
  // The frame takes a copy: later changes to camera would not reach it, while the line, trail and
  // spark meshes below still read the local one.
  frame.cameras.push_back(camera);

  // The stage: a checkered ground running into the fog, pillars far away.
  Material groundMaterial = Lit({0.85f, 0.9f, 0.8f, 1.0f});
  groundMaterial.mainTexture = checker;
  // 14 by 60 units at 7 by 30 repeats is the same ratio both ways, so the checks stay square.
  groundMaterial.textureScale = {7.0f, 30.0f};
  frame.items.push_back({ground, groundMaterial, At({0, 0, -20}), 0, false});
  for (int i = 0; i < 8; ++i) {
    const float z = -4.0f - 6.0f * static_cast<float>(i);
    frame.items.push_back({box, Lit({0.9f, 0.55f, 0.3f, 1}), glm::scale(At({-4.5f, 1.5f, z}), {1, 3, 1})});
    frame.items.push_back({box, Lit({0.3f, 0.55f, 0.9f, 1}), glm::scale(At({4.5f, 1.5f, z}), {1, 3, 1})});
  }
  // The primitives in front.
  frame.items.push_back({box, Lit({0.9f, 0.15f, 0.15f, 1}), At({-2.0f, 0.5f, 0.5f}, 30)});
  // Each y in this row is half the object's height, 0.5 for the sphere and 0.8 for the 1.6 tall
  // capsule, which rests it on the ground at y 0. Change a size and the position must follow.
  frame.items.push_back({sphere, Lit({0.2f, 0.4f, 0.95f, 1}), At({-0.6f, 0.5f, 1.6f})});
  frame.items.push_back({capsule, Lit({0.95f, 0.8f, 0.2f, 1}), At({0.7f, 0.8f, 0.4f})});
  frame.items.push_back({cylinder, Lit({0.2f, 0.8f, 0.35f, 1}), At({2.1f, 0.5f, 1.0f})});
  Material glowing = Lit({0.3f, 0.1f, 0.4f, 1});
  glowing.emission = {0.5f, 0.1f, 0.6f};
  frame.items.push_back({sphere, glowing, glm::scale(At({0.0f, 2.6f, -1.5f}), glm::vec3(0.7f))});
  Material glass = Lit({0.6f, 0.9f, 1.0f, 0.45f});
  glass.transparent = true;
  frame.items.push_back({sphere, glass, glm::scale(At({1.5f, 0.6f, 2.6f}), glm::vec3(1.2f))});
  Material sign = Lit({1, 1, 1, 1});
  sign.mainTexture = checker;
  sign.textureOffset = {0.25f, 0.0f};
  sign.doubleSided = true;
  frame.items.push_back({quad, sign, glm::scale(At({-2.6f, 2.4f, -1.0f}, 20), glm::vec3(1.4f))});

  // A drawn stroke: a rising arc, thick at the start, fading to the end.
  std::vector<glm::vec3> stroke;
  // 41 points, both ends included: x runs from -2.5 to 2.5, and y from 1.2 up to 3.0 at the middle
  // and back to 1.2.
  for (int i = 0; i <= 40; ++i) {
    const float t = static_cast<float>(i) / 40.0f;
    stroke.push_back({-2.5f + 5.0f * t, 1.2f + 1.8f * std::sin(t * 3.14159f), 2.0f});
  }
  host::LineStyle strokeStyle{host::Curve::Linear(0.22f, 0.06f),
                              host::Gradient::Between({1.0f, 0.95f, 0.3f, 1.0f}, {1.0f, 0.3f, 0.1f, 0.7f})};
  host::Mesh lineMesh;
  // Built against the main camera's position, so LookAt has to come earlier, and a moved camera
  // would need a new mesh.
  host::BuildLineMesh(stroke, strokeStyle, camera.position, lineMesh);
  Material lineMaterial;
  // The trail uses this material as it is and the sparks start from a copy, so a change here
  // reaches all three.
  lineMaterial.lit = false;
  lineMaterial.transparent = true;
  lineMaterial.doubleSided = true;
  lineMaterial.fogged = false;
  frame.items.push_back({renderer->CreateMesh(lineMesh, host::MeshUsage::Dynamic), lineMaterial, glm::mat4(1), 0,
                         false});

  // A trail behind a point that spun around the glowing sphere for half a second.
  host::TrailSettings trailSettings;
  trailSettings.lifetime = 0.5f;
  trailSettings.style = {host::Curve::Linear(0.25f, 0.0f),
                         host::Gradient::Between({0.4f, 1.0f, 1.0f, 0.9f}, {0.2f, 0.4f, 1.0f, 0.0f})};
  host::Trail trail(trailSettings);
  double now = 0.0;
  // now steps along with f and ends at 0.5, one frame after the last update at 29/60. The mesh is
  // built for that time, when the first point is just as old as the lifetime.
  for (int f = 0; f < 30; ++f, now += 1.0 / 60.0) {
    const float a = static_cast<float>(now) * 9.0f;
    // Circles the glowing sphere's centre (0, 2.6, -1.5) at radius 1.4 while bobbing 0.4 up and
    // down; at 9 radians a second the path covers about 250 degrees.
    trail.Update({1.4f * std::cos(a), 2.6f + 0.4f * std::sin(2.0f * a), -1.5f + 1.4f * std::sin(a)}, now);
  }
  host::Mesh trailMesh;
  trail.BuildMesh(now, camera.position, trailMesh);
  frame.items.push_back({renderer->CreateMesh(trailMesh, host::MeshUsage::Dynamic), lineMaterial, glm::mat4(1), 0,
                         false});

  // Hit sparks a few frames after a burst.
  host::ParticleEmitterSettings sparks;
  sparks.burstCount = 60;
  sparks.coneAngle = 360.0f;
  sparks.startSize = 0.18f;
  sparks.speedMin = 2.0f;
  sparks.speedMax = 4.5f;
  sparks.gravity = {0, -4.0f, 0};
  sparks.colorOverLife = host::Gradient::Between({1.0f, 0.9f, 0.4f, 1.0f}, {1.0f, 0.2f, 0.0f, 0.0f});
  host::ParticleEmitter emitter(sparks, 7);
  emitter.Burst({0.7f, 1.6f, 0.4f});
  // Twelve steps of 1/60 are 0.2 seconds: at speeds of 2 to 4.5 the sparks have flown some 0.4 to
  // 0.9 units, gravity aside.
  for (int f = 0; f < 12; ++f) emitter.Step(1.0f / 60.0f);
  host::Mesh sparkMesh;
  // The camera's right and up axes in world space: with them the flat sparks can be laid out
  // facing the viewer.
  emitter.BuildMesh(camera.rotation * glm::vec3(1, 0, 0), camera.rotation * glm::vec3(0, 1, 0), sparkMesh);
  Material sparkMaterial = lineMaterial;
  sparkMaterial.emission = {0.2f, 0.1f, 0.0f};
  sparkMaterial.mainTexture = renderer->CreateTexture(SoftDot(32));
  frame.items.push_back({renderer->CreateMesh(sparkMesh, host::MeshUsage::Dynamic), sparkMaterial, glm::mat4(1),
                         0, false});

  // A second camera looks down at the fight into a render texture (the reward window's live preview).
  const host::TextureHandle preview = renderer->CreateRenderTexture(256, 256);
  host::Camera previewCamera;
  previewCamera.LookAt({0.0f, 7.0f, 4.0f}, {0.0f, 0.5f, 0.5f});
  previewCamera.clearColor = {0.15f, 0.15f, 0.2f, 1.0f};
  previewCamera.target = preview;
  // The preview goes ahead of the main camera in the list, since the overlay of the same frame
  // shows its texture.
  frame.cameras.insert(frame.cameras.begin(), previewCamera);

  // The overlay: the preview in a frame, and the interface texts.
  const glm::ivec2 screen = renderer->ScreenSize();
  // This white square is 3 pixels larger on each side than the preview pushed next, which leaves a
  // border. On a 720 wide screen they span 434 to 696 and 437 to 693.
  frame.overlay.push_back({{screen.x - 286.0f, 30.0f}, {262, 262}, {0, 0, 1, 1}, {1, 1, 1, 1}, {}});
  frame.overlay.push_back({{screen.x - 283.0f, 33.0f}, {256, 256}, {0, 0, 1, 1}, {1, 1, 1, 1}, preview});
  host::Font font(fontSettings);
  host::TextDrawer text(font, *renderer);
  const float w = static_cast<float>(screen.x), h = static_cast<float>(screen.y);
  host::TextStyle title;
  title.size = 72.0f;
  title.align = host::TextAlign::Center;
  title.outlineWidth = 4.0f;
  title.outlineColor = {0.1f, 0.1f, 0.25f, 1.0f};
  text.Draw(host::Format("关卡{0}", 12), title, {0, h - 180.0f, w, 120.0f}, frame);
  host::TextStyle combo;
  combo.size = 56.0f;
  combo.color = {1.0f, 0.85f, 0.2f, 1.0f};
  combo.align = host::TextAlign::Right;
  combo.outlineWidth = 3.0f;
  // The box ends 30 pixels short of the screen's width, which is the margin of the right-aligned
  // text.
  text.Draw(host::Format("{0} 击! ", 3), combo, {0, h - 280.0f, w - 30.0f, 80.0f}, frame);
  host::TextStyle small;
  small.size = 36.0f;
  small.color = {0.1f, 0.1f, 0.1f, 1.0f};
  text.Draw("声音:开", small, {30, 220, 400, 50}, frame);
  small.color = {0.6f, 0.05f, 0.1f, 1.0f};
  text.Draw("ためパンチ・走る\nひらがな カタカナ 漢字", small, {30, 110, 420, 100}, frame);

  // Items, overlay and texts must all be in the frame by now. Statistics and pixels are read
  // afterwards, because both describe this render.
  renderer->Render(frame);
  const host::RenderStats stats = renderer->LastStats();
  const host::Image shot = renderer->ReadPixels();
  if (!host::SavePng(outPath, shot)) return 1;
  std::printf("%s: %dx%d, %d draw calls (%d shadow, %d overlay), %d triangles\n", outPath.c_str(), shot.width,
              shot.height, stats.drawCalls, stats.shadowDrawCalls, stats.overlayDrawCalls, stats.triangles);
  return 0;
}
