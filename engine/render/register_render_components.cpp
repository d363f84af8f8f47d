/*
 * Ties the render components to the type and member names used in scene data. Each Register call
 * names one component type, and the Field calls chained to it pair a key with a pointer to the
 * member that holds its value. The strings are the data format: a C++ member can be renamed
 * freely, but a changed string no longer matches existing scene data.
 */
#include "engine/core/optional_field.h"
#include "engine/render/scene_render.h"

namespace host {

void RegisterRenderComponents(ComponentRegistry& registry) {
  // The "mesh" key names a primitive, which the scene renderer looks up by that name. A mesh built
  // at run time has no key here and takes precedence over the name.
  registry.Register<MeshRenderer>("MeshRenderer")
      .Field("mesh", &MeshRenderer::mesh)
      .Field("material", &MeshRenderer::material)
      .Field("color", &MeshRenderer::color)
      .Field("emission", &MeshRenderer::emission)
      .Field("lit", &MeshRenderer::lit)
      .Field("receiveShadows", &MeshRenderer::receiveShadows)
      .Field("transparent", &MeshRenderer::transparent)
      .Field("doubleSided", &MeshRenderer::doubleSided)
      .Field("castShadows", &MeshRenderer::castShadows);
  // The data name is "Camera" although the class is SceneCamera, since host::Camera is the
  // renderer's own description type. The render texture handle has no key because the scene
  // renderer sets it; data asks for one through targetTextureSize.
  registry.Register<SceneCamera>("Camera")
      .Field("fieldOfView", &SceneCamera::fieldOfView)
      .Field("orthographic", &SceneCamera::orthographic)
      .Field("orthographicSize", &SceneCamera::orthographicSize)
      .Field("nearClip", &SceneCamera::nearClip)
      .Field("farClip", &SceneCamera::farClip)
      .Field("clearFlags", &SceneCamera::clearFlags)
      .Field("backgroundColor", &SceneCamera::backgroundColor)
      .Field("cullingMask", &SceneCamera::cullingMask)
      .Field("depth", &SceneCamera::depth)
      .Field("viewport", &SceneCamera::viewport)
      .Field("targetTextureSize", &SceneCamera::targetTextureSize);
  // There is no direction key: Description takes the direction from the object's forward axis, so
  // a light is aimed by rotating its object.
  registry.Register<SceneLight>("Light")
      .Field("color", &SceneLight::color)
      .Field("intensity", &SceneLight::intensity)
      .Field("shadows", &SceneLight::shadows)
      .Field("shadowStrength", &SceneLight::shadowStrength)
      .Field("shadowCenter", &SceneLight::shadowCenter)
      .Field("shadowRadius", &SceneLight::shadowRadius);
  // "fogMode" has no effect while "fog" is false, because FogDescription then reports
  // FogMode::None.
  registry.Register<RenderSettings>("RenderSettings")
      .Field("ambient", &RenderSettings::ambient)
      .Field("fog", &RenderSettings::fog)
      .Field("fogMode", &RenderSettings::fogMode)
      .Field("fogColor", &RenderSettings::fogColor)
      .Field("fogStart", &RenderSettings::fogStart)
      .Field("fogEnd", &RenderSettings::fogEnd)
      .Field("fogDensity", &RenderSettings::fogDensity);
  // The width and colour keys are spelled as in TrailRenderer, but they are listed for each type
  // because a pointer to member belongs to one class.
  registry.Register<LineRenderer>("LineRenderer")
      .Field("positions", &LineRenderer::positions)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor)
      .Field("material", &LineRenderer::material);
  // Unlike a line, a trail has no "positions" key; its points come from the component's Points()
  // when it is drawn.
  registry.Register<TrailRenderer>("TrailRenderer")
      .Field("time", &TrailRenderer::time)
      .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
      .Field("emitting", &TrailRenderer::emitting)
      .Field("startWidth", &TrailRenderer::startWidth)
      .Field("endWidth", &TrailRenderer::endWidth)
      .Field("startColor", &TrailRenderer::startColor)
      .Field("endColor", &TrailRenderer::endColor)
      .Field("material", &TrailRenderer::material);
  // There is no "material" key: the scene renderer fills in a fixed unlit, transparent material
  // and takes just the emission and texture from here.
  registry.Register<ParticleSystem>("ParticleSystem")
      .Field("burstCount", &ParticleSystem::burstCount)
      .Field("playOnEnable", &ParticleSystem::playOnEnable)
      .Field("lifetimeMin", &ParticleSystem::lifetimeMin)
      .Field("lifetimeMax", &ParticleSystem::lifetimeMax)
      .Field("speedMin", &ParticleSystem::speedMin)
      .Field("speedMax", &ParticleSystem::speedMax)
      .Field("direction", &ParticleSystem::direction)
      .Field("coneAngle", &ParticleSystem::coneAngle)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("endSize", &ParticleSystem::endSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("endColor", &ParticleSystem::endColor)
      .Field("gravity", &ParticleSystem::gravity)
      .Field("drag", &ParticleSystem::drag)
      .Field("rate", &ParticleSystem::rate)
      .Field("duration", &ParticleSystem::duration)
      .Field("emission", &ParticleSystem::emission)
      .Field("texture", &ParticleSystem::texture)
      .Field("maxParticles", &ParticleSystem::maxParticles);
}

}  // namespace host
