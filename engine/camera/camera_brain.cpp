// The brain on the real camera: follows the live virtual camera, blends when
// it changes, adds shakes.
#include <cmath>

#include "engine/core/context.h"
#include "engine/camera/virtual_camera.h"

namespace host {
namespace {

// Smoothstep: 0 and 1 map to themselves with zero slope there, so a blend starts and stops gently;
// 0.25 gives 0.0625 * 2.5 = 0.156.
float EaseInOut(float t) { return t * t * (3 - 2 * t); }

struct SceneCameras {
  std::vector<VirtualCamera*> cameras;
  std::vector<CameraImpulseSource*> sources;
};

// In tree order, as a walk of every root would find them.
SceneCameras CollectActive(const Scene& scene) {
  SceneCameras out;
  for (VirtualCamera* c : scene.ComponentsOfType<VirtualCamera>())
    if (c->IsActiveAndEnabled()) out.cameras.push_back(c);
  for (CameraImpulseSource* s : scene.ComponentsOfType<CameraImpulseSource>())
    if (s->IsActiveAndEnabled()) out.sources.push_back(s);
  return out;
}

// Highest priority wins; of equals, the one enabled last.
VirtualCamera* ChooseLiveCamera(const std::vector<VirtualCamera*>& cameras) {
  // Stays null when no camera is active; ManualUpdate then holds the last view.
  VirtualCamera* best = nullptr;
  for (VirtualCamera* c : cameras) {
    if (!best || c->priority > best->priority ||
        (c->priority == best->priority && c->ActivationStamp() > best->ActivationStamp()))
      best = c;
  }
  return best;
}

}  // namespace

// With updateInLateUpdate off, the view moves only when other code calls ManualUpdate. Unscaled
// time keeps blends at real speed during slow motion.
void CameraBrain::LateUpdate() {
  if (!updateInLateUpdate) return;
  const Time& t = HostContext::Current().time;
  ManualUpdate(ignoreTimeScale ? t.unscaledDeltaTime : t.deltaTime);
}

float CameraBrain::BlendProgress() const {
  return IsBlending() ? blendElapsed_ / blendDuration_ : 1.0f;
}

void CameraBrain::ManualUpdate(float seconds) {
  SceneCameras scene = CollectActive(Object().GetScene());
  // Every active camera updates, not just the live one, so the choice below can switch to a camera
  // whose state is already current.
  for (VirtualCamera* c : scene.cameras) c->UpdateCameraState(aspect, seconds);

  VirtualCamera* live = ChooseLiveCamera(scene.cameras);
  if (live != active_.Get()) {
    // Blend only from a camera that was live a moment ago; a first camera, or
    // one after a gap with no camera (a new level), cuts in.
    const bool blend = hasOutput_ && active_ && defaultBlend.style != CameraBlend::Cut && defaultBlend.time > 0;
    // Starting from the last unshaken view, even one halfway through another blend, avoids a jump
    // when the live camera changes mid-blend and keeps shakes out of the starting point.
    blendFrom_ = unshaken_;
    blendElapsed_ = 0;
    blendDuration_ = blend ? defaultBlend.time : 0;
    blendStyle_ = defaultBlend.style;
    active_ = live;
  }

  // With no live camera the last view holds; before any output exists, the object's own position
  // and rotation are the starting view.
  CameraState target = live ? live->State() : (hasOutput_ ? unshaken_ : CameraState{Object().Position(), Object().Rotation()});
  if (IsBlending()) {
    // The cap makes t end at exactly 1. The target is the live camera's state of this frame, so
    // the blend follows it as it moves: 0.5 s into a 2 s blend, t is 0.25 and the eased weight
    // 0.156.
    blendElapsed_ = std::min(blendDuration_, blendElapsed_ + seconds);
    const float t = blendElapsed_ / blendDuration_;
    target = BlendCameraStates(blendFrom_, target, blendStyle_ == CameraBlend::Linear ? t : EaseInOut(t));
  }
  unshaken_ = target;
  hasOutput_ = true;

  output_ = target;
  // Shakes are added after unshaken_ is stored; otherwise one frame's displacement would carry
  // into the next held view or blend start and pile up.
  for (CameraImpulseSource* s : scene.sources) output_.position += s->Displacement();
  Object().SetPosition(output_.position);
  Object().SetRotation(output_.rotation);
}

// The position includes this frame's shakes, and the lens values come from the blended state.
Camera CameraBrain::OutputCamera() const {
  Camera c;
  c.position = output_.position;
  c.rotation = output_.rotation;
  c.fieldOfView = output_.fieldOfView;
  c.nearClip = output_.nearClip;
  c.farClip = output_.farClip;
  return c;
}

// The strings are the names templates use for types and fields, so changing one breaks templates
// that still use the old name.
void RegisterCameraComponents(ComponentRegistry& registry) {
  registry.Register<CameraTargetGroup>("CameraTargetGroup").Field("members", &CameraTargetGroup::members);
  registry.Register<VirtualCamera>("VirtualCamera")
      .Field("priority", &VirtualCamera::priority)
      .Field("fieldOfView", &VirtualCamera::fieldOfView)
      .Field("nearClip", &VirtualCamera::nearClip)
      .Field("farClip", &VirtualCamera::farClip)
      .Field("follow", &VirtualCamera::follow)
      .Field("framing", &VirtualCamera::framing);
  registry.Register<CameraImpulseSource>("CameraImpulseSource")
      .Field("amplitude", &CameraImpulseSource::amplitude)
      .Field("frequency", &CameraImpulseSource::frequency)
      .Field("attack", &CameraImpulseSource::attack)
      .Field("sustain", &CameraImpulseSource::sustain)
      .Field("decay", &CameraImpulseSource::decay)
      .Field("direction", &CameraImpulseSource::direction)
      .Field("useUnscaledTime", &CameraImpulseSource::useUnscaledTime);
  registry.Register<CameraBrain>("CameraBrain")
      .Field("defaultBlend", &CameraBrain::defaultBlend)
      .Field("aspect", &CameraBrain::aspect)
      .Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale)
      .Field("updateInLateUpdate", &CameraBrain::updateInLateUpdate);
}

}  // namespace host
