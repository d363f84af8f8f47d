/*
 * Carries the pose and lens worked out by the camera brain over to the scene's real camera once
 * per frame. EnsureBootCamera finds or builds the camera object and Initialize looks up the parts
 * and takes over the brain's stepping. From then on LateUpdate passes the frame time to
 * UpdateCamera. Both references are tested at each use, so a missing camera or brain skips work
 * instead of failing.
 */
#include "stage/CameraManager.h"

#include "engine/core/context.h"
#include "engine/render/screen.h"

namespace drawfight {

void CameraManager::Initialize() {
  mainCamera = host::SceneCamera::Main();
  brain = Object().GetComponentInChildren<host::CameraBrain>();
  // The manager steps the brain itself, after the game's updates.
  if (host::CameraBrain* b = brain.Get()) b->updateInLateUpdate = false;
}

void CameraManager::LateUpdate() {
  UpdateCamera(host::HostContext::Current().time.deltaTime);
}

void CameraManager::UpdateCamera(float seconds) {
  host::CameraBrain* b = brain.Get();
  if (!b) return;
  const glm::ivec2 screen = host::Screen::Current().size;
  // A screen without area keeps the last aspect, which avoids a division by zero. The aspect is
  // set before the step so the brain works with this frame's value.
  if (screen.x > 0 && screen.y > 0) b->aspect = static_cast<float>(screen.x) / static_cast<float>(screen.y);
  // Without any live virtual camera (between levels) the view stays put.
  b->ManualUpdate(seconds);
  host::SceneCamera* camera = mainCamera.Get();
  if (!camera || !b->ActiveVirtualCamera()) return;
  const host::CameraState& state = b->OutputState();
  camera->Object().SetPosition(state.position);
  camera->Object().SetRotation(state.rotation);
  camera->fieldOfView = state.fieldOfView;
  camera->nearClip = state.nearClip;
  camera->farClip = state.farClip;
}

host::Camera CameraManager::Description() const {
  if (const host::SceneCamera* camera = mainCamera.Get()) return camera->Description();
  return host::Camera{};
}

CameraManager& CameraManager::EnsureBootCamera(host::Scene& scene) {
  // A manager found here is returned as it is; only one created below is initialized by this
  // function.
  for (size_t i = 0; i < scene.RootCount(); ++i) {
    if (CameraManager* found = scene.Root(i).GetComponentInChildren<CameraManager>(true)) return *found;
  }
  // A main camera the boot scene already has becomes the brain's: the game
  // draws through one camera only.
  host::SceneCamera* camera = host::SceneCamera::Main();
  // The tag is tested too, so a main camera carrying another tag is left alone and a new object is
  // made.
  if (!camera || camera->Object().Tag() != kMainCameraTag) {
    host::SceneObject& created = scene.CreateObject("MainCamera");
    created.SetTag(kMainCameraTag);
    camera = &created.AddComponent<host::SceneCamera>();
    camera->fieldOfView = 40.f;
    camera->farClip = 400.f;
  }
  host::SceneObject& object = camera->Object();
  if (!object.GetComponent<host::CameraBrain>()) object.AddComponent<host::CameraBrain>();
  CameraManager& manager = object.AddComponent<CameraManager>();
  // Must follow the adding of the brain, because Initialize looks for it on this object.
  manager.Initialize();
  return manager;
}

}  // namespace drawfight
