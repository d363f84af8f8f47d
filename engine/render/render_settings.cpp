/*
 * Picks the light and the fog settings in force and converts them to the renderer's descriptions.
 * OnEnable stamps a component with the next number of one shared counter, and Active returns the
 * usable component with the highest stamp. With lights stamped 3 and 7 the second wins, until
 * OnEnable runs again on the first and gives it 8.
 */
#include "engine/render/render_settings.h"

#include "engine/core/context.h"

namespace host {
namespace {

// The active, enabled component of kind T that was enabled last.
template <typename T>
T* EnabledLast() {
  HostContext* context = HostContext::TryCurrent();
  if (context == nullptr) return nullptr;
  T* best = nullptr;
  for (T* c : context->scene.template ComponentsOfType<T>()) {
    if (c->Enabled() && c->Object().ActiveInHierarchy() &&
        (best == nullptr || c->EnableOrder() > best->EnableOrder()))
      best = c;
  }
  return best;
}

}  // namespace

std::uint64_t NextEnableOrder() {
  // Pre-increment makes the first stamp 1, so 0 is left for a component that was not yet enabled.
  static std::uint64_t counter = 0;
  return ++counter;
}

void SceneLight::OnEnable() { enableOrder_ = NextEnableOrder(); }

DirectionalLight SceneLight::Description() const {
  DirectionalLight light;
  light.direction = Object().Forward();
  light.color = color;
  light.intensity = intensity;
  light.shadows = shadows;
  light.shadowStrength = shadowStrength;
  light.shadowCenter = shadowCenter;
  light.shadowRadius = shadowRadius;
  return light;
}

SceneLight* SceneLight::Active() { return EnabledLast<SceneLight>(); }

void RenderSettings::OnEnable() { enableOrder_ = NextEnableOrder(); }

Fog RenderSettings::FogDescription() const {
  Fog f;
  f.mode = fog ? fogMode : FogMode::None;
  f.color = glm::vec3(fogColor);
  f.start = fogStart;
  f.end = fogEnd;
  f.density = fogDensity;
  return f;
}

RenderSettings* RenderSettings::Active() { return EnabledLast<RenderSettings>(); }

}  // namespace host
