#pragma once
// A fighter's body as bare scene objects: the humanoid skeleton in its rest
// pose with a HumanoidAvatar on the root, turned to face +x or −x, and a main
// camera in front of the fighting plane. Enough for markers and strokes.
#include <functional>
#include <string>

#include "engine/anim/avatar.h"
#include "engine/core/context.h"
#include "engine/anim/humanoid.h"
#include "stroke/ScreenView.h"

namespace drawfight::testing {

/// Builds the skeleton under a new root object `name` standing at `feet`.
inline host::HumanoidAvatar& MakeStandInPuppet(host::Scene& scene, const std::string& name, glm::vec3 feet,
                                               float direction = 1.f) {
  host::SceneObject& root = scene.CreateObject(name);
  root.SetPosition(feet);
  // The rest pose faces +z; a quarter turn about y makes it face ±x.
  root.SetRotation(glm::angleAxis(glm::radians(90.f * direction), glm::vec3(0, 1, 0)));
  auto& avatar = root.AddComponent<host::HumanoidAvatar>();
  avatar.bones.assign(host::kHumanBoneCount, "");
  std::vector<host::SceneObject*> objects(host::kHumanBoneCount, nullptr);
  // Parents are not always listed before their children: make each bone
  // after its parent.
  std::function<host::SceneObject*(host::HumanBone)> make = [&](host::HumanBone bone) -> host::SceneObject* {
    const int id = static_cast<int>(bone);
    if (objects[id]) return objects[id];
    const host::HumanBoneInfo& info = host::HumanBoneInfoOf(bone);
    const bool isRoot = info.parent == host::HumanBone::LastBone;
    host::SceneObject* parentObject = isRoot ? &root : make(info.parent);
    host::SceneObject& object = parentObject->CreateChild(std::string(info.name));
    object.SetLocalPosition(glm::vec3(info.restX, info.restY, info.restZ));
    objects[id] = &object;
    avatar.bones[id] = isRoot ? std::string(info.name)
                              : avatar.bones[static_cast<int>(info.parent)] + "/" + std::string(info.name);
    return &object;
  };
  for (const host::HumanBoneInfo& info : host::kHumanBones) make(info.bone);
  return avatar;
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
