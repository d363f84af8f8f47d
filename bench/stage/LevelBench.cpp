// The cost of a level's start: instantiating a level template (stage, props,
// camera rig) and creating and starting its HUD; and one frame of the camera
// brain framing a fight.
#include <benchmark/benchmark.h>

#include "fighters/FighterComponents.h"
#include "frame/Level.h"
#include "records/Data.h"
#include "engine/core/context.h"
#include "engine/render/scene_render.h"
#include "engine/core/storage.h"
#include "engine/ui/ui.h"
#include "stage/CameraManager.h"
#include "stage/StagePreview.h"
#include "stage/StageRig.h"
#include "stage/StageSetup.h"
#include "ui/LevelUiHud.h"
#include "ui/UiSetup.h"
#include "util/ResourcesUtil.h"

namespace {

// Times two pieces of stage work, each in its own host context that must have its component types
// registered before a level is instantiated. The first benchmark builds, starts and destroys a
// level with its HUD on each pass; the second sets up one dressed level beforehand and times the
// camera update alone.
void RegisterAll(host::ComponentRegistry& registry) {
  host::RegisterRenderComponents(registry);
  host::RegisterUiComponents(registry);
  drawfight::RegisterFrameComponents(registry);
  drawfight::RegisterFighterComponents(registry);
  drawfight::RegisterStageComponents(registry);
  drawfight::RegisterUiGameComponents(registry);
}

// Level_01 (street, one opponent) .. Level_30 (rooftop, four).
void LevelTemplateAndHud(benchmark::State& state) {
  host::ScopedHostContext context;
  RegisterAll(context->registry);
  drawfight::Data data([](std::string_view) { return true; });
  // "Levels/Level_30" is 15 characters, so with its terminating NUL it fills this buffer exactly;
  // a three-digit level number would be cut short.
  char name[16];
  std::snprintf(name, sizeof name, "Levels/Level_%02d", static_cast<int>(state.range(0)));
  for (auto _ : state) {
    host::SceneObject* level = util::ResourcesUtil::Instantiate(name, nullptr);
    level->SetActive(true);
    drawfight::LevelUiHud hud(data, *level);
    hud.StartLevel(data);
    benchmark::DoNotOptimize(level);
    // Destroying the level inside the loop keeps levels from piling up in the scene, and its cost
    // is part of the measured time.
    context->scene.DestroyImmediate(*level);
  }
}
BENCHMARK(LevelTemplateAndHud)->Arg(1)->Arg(15)->Arg(30)->Unit(benchmark::kMicrosecond);

void CameraBrainFramingAFight(benchmark::State& state) {
  host::ScopedHostContext context;
  RegisterAll(context->registry);
  drawfight::Data data([](std::string_view) { return true; });
  drawfight::CameraManager& cameras = drawfight::CameraManager::EnsureBootCamera(context->scene);
  host::SceneObject* level = util::ResourcesUtil::Instantiate("Levels/Level_30", nullptr);
  level->SetActive(true);
  // The bones returned here are what FrameFighters gets below, so the dressing has to come first.
  const drawfight::StagePreview preview = drawfight::StagePreview::Dress(*level, 4);
  drawfight::StageRig rig(*level, &cameras);
  rig.StartLevel(data);
  rig.Camera()->FrameFighters(preview.playerBones, preview.enemyBones);
  // The step is a constant 1/60 s of game time, however long an iteration really takes.
  for (auto _ : state) cameras.UpdateCamera(1.0f / 60.0f);
}
BENCHMARK(CameraBrainFramingAFight)->Unit(benchmark::kMicrosecond);

}  // namespace
