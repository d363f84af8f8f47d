#pragma once
// A fighter's body as bare scene objects: the humanoid skeleton in its rest
// pose with a HumanoidAvatar on the root, turned to face +x or −x, and a main
// camera in front of the fighting plane. Enough for markers and strokes.
#include <string>

#include "engine/anim/humanoid_skeleton.h"
#include "engine/core/context.h"
#include "stroke/ScreenView.h"

namespace drawfight::testing {

/// Builds the skeleton under a new root object `name` standing at `feet`.
inline host::HumanoidAvatar& MakeStandInPuppet(host::Scene& scene, const std::string& name, glm::vec3 feet,
                                               float direction = 1.f) {
  host::SceneObject& root = scene.CreateObject(name);
  root.SetPosition(feet);
  // The rest pose faces +z; a quarter turn about y makes it face ±x.
  root.SetRotation(glm::angleAxis(glm::radians(90.f * direction), glm::vec3(0, 1, 0)));
  return host::BuildHumanoidSkeleton(root);
}

/// The level's main camera: 8 units in front of the plane at fighter height,
/// on the reference screen.
inline ScreenView MakeMainCamera(glm::vec3 lookAt = {0.f, 1.f, 0.f}) {
  ScreenView view;
  view.camera.LookAt(lookAt + glm::vec3(0.f, 0.5f, 8.f), lookAt);
  view.screenSize = {720, 1280};
  return view;
}

}  // namespace drawfight::testing
