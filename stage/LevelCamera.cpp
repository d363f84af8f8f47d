/*
 * Switches a level's virtual cameras by activating or deactivating their scene objects, and fills
 * the target groups with the fighters' bones. Cameras, groups and enemy bone lists are matched by
 * index alone, so their order in the rig matters. FrameFighters sets the opening state; the later
 * switches change only active flags and leave the group members alone.
 */
#include "stage/LevelCamera.h"

#include "platform/format.h"
#include "platform/log.h"

namespace drawfight {
namespace {

void AddBones(host::CameraTargetGroup& group, std::span<host::SceneObject* const> bones) {
  for (host::SceneObject* bone : bones) {
    if (bone) group.AddMember(bone, LevelCamera::kMemberWeight, LevelCamera::kMemberRadius);
  }
}

}  // namespace

void LevelCamera::StartLevel() {
  for (const host::Ref<host::SceneLight>& light : lights) {
    if (host::SceneLight* l = light.Get()) l->shadowStrength = kShadowStrength;
  }
}

void LevelCamera::FrameFighters(std::span<host::SceneObject* const> playerBones,
                                const std::vector<std::vector<host::SceneObject*>>& enemyBones) {
  for (size_t i = 0; i < virtualCameras.size(); ++i) {
    // Done before the group check, so a camera without a group is still switched.
    if (host::VirtualCamera* camera = virtualCameras[i].Get()) camera->Object().SetActive(i == 0);
    host::CameraTargetGroup* group = i < targetGroups.size() ? targetGroups[i].Get() : nullptr;
    if (!group) {
      host::Log::Error(host::Format("[LevelCamera.FrameFighters] camera {0} has no target group", i));
      continue;
    }
    // Emptied first, so framing again doesn't keep bones from an earlier call.
    group->Clear();
    AddBones(*group, playerBones);
    // The clear camera sits after the enemies' cameras and has no enemy.
    if (i < enemyBones.size()) AddBones(*group, enemyBones[i]);
  }
}

void LevelCamera::ActivateCamera(int index) {
  for (size_t j = 0; j < virtualCameras.size(); ++j) {
    // The signed comparison lets a negative index match no camera, which turns them all off.
    if (host::VirtualCamera* camera = virtualCameras[j].Get())
      camera->Object().SetActive(static_cast<int>(j) == index);
  }
}

host::VirtualCamera* LevelCamera::ClearCamera() const {
  for (const auto& ref : virtualCameras) {
    if (host::VirtualCamera* camera = ref.Get(); camera && camera->Object().Name() == kClearCameraName) return camera;
  }
  return nullptr;
}

bool LevelCamera::ActivateClearCamera() {
  host::VirtualCamera* clear = ClearCamera();
  // Checked before the loop, so a rig without a clear camera keeps its current view.
  if (!clear) return false;
  for (const auto& ref : virtualCameras) {
    if (host::VirtualCamera* camera = ref.Get()) camera->Object().SetActive(camera == clear);
  }
  return true;
}

void LevelCamera::DeactivateCameras() {
  for (const auto& ref : virtualCameras) {
    if (host::VirtualCamera* camera = ref.Get()) camera->Object().SetActive(false);
  }
}

void LevelCamera::Shake() {
  if (host::CameraImpulseSource* source = impulseSource.Get()) source->GenerateImpulse();
}

}  // namespace drawfight
