#include "stage/LevelStage.h"

#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"

namespace drawfight {

void LevelStage::StartLevel(Data& data) {
  if (overrideFogSettings) ApplyFog();
  if (overrideStageMaterial) TintMaterials();
  for (const host::Ref<LevelGround>& ground : grounds) {
    if (LevelGround* g = ground.Get()) g->StartLevel();
  }
  for (const host::Ref<LevelStageItem>& item : items) {
    if (LevelStageItem* i = item.Get()) i->StartLevel(data);
  }
}

void LevelStage::ApplyFog() const {
  // The scene's fog is the active settings' (the stage brings its own, and
  // the one enabled last wins).
  host::RenderSettings* settings = host::RenderSettings::Active();
  if (!settings) settings = Object().GetComponentInChildren<host::RenderSettings>();
  if (!settings) return;
  settings->fog = fogEnabled;
  settings->fogMode = host::FogMode::Exponential;
  settings->fogColor = fogColor;
  settings->fogDensity = fogDensity;
}

void LevelStage::TintMaterials() const {
  for (host::MeshRenderer* renderer : Object().GetComponentsInChildren<host::MeshRenderer>()) {
    host::SceneMaterial& material = renderer->MaterialInstance();
    // Unlit materials (sky, glowing signs) carry no main colour that light
    // shades; they keep their look.
    if (!material.lit) continue;
    material.color += addColor;
    material.emission = glm::vec3(emissionColor);
  }
}

std::optional<float> LevelStage::GroundUnder(const glm::vec3& world) const {
  std::optional<float> best;
  for (const host::Ref<LevelGround>& ground : grounds) {
    const LevelGround* g = ground.Get();
    if (!g || !g->Object().ActiveInHierarchy()) continue;
    std::optional<float> top = g->TopUnder(world);
    if (top && (!best || *top > *best)) best = top;
  }
  return best;
}

}  // namespace drawfight
