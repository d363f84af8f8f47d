// animation_gallery OUTDIR [ASSETS_DIR]
//
// Every state of "Skills/SkillAnimator" played at once by a row of shape-drawn
// fighters in the game's own side view (fighting plane z = 0, every fighter
// facing +x), through the real path: "Animator" components advanced by the
// frame loop pose bone objects, capsules on those bones are drawn by the scene
// renderer offscreen. Writes gallery_<ms>.png at a few moments of play and
// prints which fighter plays which state (left to right).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator_component.h"
#include "engine/core/context.h"
#include "platform/format.h"
#include "engine/core/frame_loop.h"
#include "engine/render/humanoid_figure.h"
#include "platform/gl/gl_renderer.h"
#include "platform/image.h"
#include "platform/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/scene_camera.h"
#include "engine/render/scene_render.h"
#include "engine/render/screen.h"
#include "platform/sdl/sdl_window.h"

namespace {

constexpr glm::ivec2 kSize{1800, 340};
constexpr float kSpacing = 1.6f;  // world units between fighters

// A shape-drawn fighter at `x` on the fighting plane, facing +x, playing `stateName`.
void BuildFighter(host::Scene& scene, float x, const std::string& stateName) {
  host::SceneObject& fighter = scene.CreateObject("Fighter " + stateName);
  fighter.SetLocalPosition({x, 0.f, 0.f});
  fighter.SetLocalRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));  // faces +x
  host::BuildHumanoidFigure(fighter, "Skills/SkillAnimator").Play(stateName);
}

void BuildStage(host::Scene& scene, float width) {
  host::SceneObject& camera = scene.CreateObject("Camera");
  camera.SetLocalPosition({0.f, 1.1f, 20.f});  // looks along -z at the fighting plane
  auto& lens = camera.AddComponent<host::SceneCamera>();
  lens.orthographic = true;
  lens.orthographicSize = 0.5f * width * kSize.y / kSize.x;
  lens.backgroundColor = {0.16f, 0.17f, 0.2f, 1.f};
  host::SceneObject& sun = scene.CreateObject("Sun");
  // The light shines along its object's +z; quatLookAt points -z, hence the minus.
  sun.SetLocalRotation(glm::quatLookAt(-glm::normalize(glm::vec3(-0.3f, -1.f, -0.6f)), glm::vec3(0, 1, 0)));
  auto& light = sun.AddComponent<host::SceneLight>();
  light.shadows = false;
  host::SceneObject& ground = scene.CreateObject("Ground");
  ground.SetLocalScale({width / 10.f + 1.f, 1.f, 0.4f});
  auto& floor = ground.AddComponent<host::MeshRenderer>();
  floor.SetPrimitive("Plane");
  floor.MaterialInstance().color = {0.35f, 0.37f, 0.42f, 1.f};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: animation_gallery OUTDIR [ASSETS_DIR]\n");
    return 2;
  }
  const std::string outDir = argv[1];
  host::HostContext::Options options;
  if (argc > 2) options.assetsRoot = argv[2];
  host::ScopedHostContext context(options);
  host::RegisterRenderComponents(context->registry);
  host::RegisterAnimationComponents(context->registry);

  auto window = host::sdl::SdlWindow::Create({host::sdl::DisplayMode::Offscreen, "animation gallery", kSize});
  if (!window || !window->HasGlContext()) return 1;
  auto renderer = host::gl::CreateGlRenderer(window->DrawableSize());
  if (!renderer) return 1;
  context->renderer = renderer.get();
  host::Screen::Of(context.Get()).size = window->DrawableSize();

  const auto controller = host::AnimatorPass::Of(context.Get()).Controller("Skills/SkillAnimator");
  if (!controller) return 1;
  const auto& states = controller->states();
  const float width = kSpacing * static_cast<float>(states.size());
  BuildStage(context->scene, width);
  for (std::size_t i = 0; i < states.size(); ++i) {
    BuildFighter(context->scene, -0.5f * width + kSpacing * (static_cast<float>(i) + 0.5f), states[i].name);
    std::printf("%zu\t%s\n", i + 1, states[i].name.c_str());
  }

  std::filesystem::create_directories(outDir);
  host::FrameLoop loop(context.Get());
  host::SceneRenderer sceneRenderer(context.Get(), *renderer);
  int frame = 0;
  for (int shotMs : {100, 300, 500, 650, 800, 1000, 1200}) {
    for (; frame * 1000 < shotMs * 60; ++frame) loop.RunFrame();
    sceneRenderer.RenderScene();
    const std::string path = host::Format("{0}/gallery_{1}.png", outDir, shotMs);
    if (!host::SavePng(path, renderer->ReadPixels())) {
      host::Log::Error(host::Format("[animation_gallery] could not write {0}", path));
      return 1;
    }
    std::printf("%s\n", path.c_str());
  }
  return 0;
}
