/*
 * Creates one child object per entry of the humanoid bone table under a given root, places each at
 * its rest offset from its parent, and records its path from the root in a new HumanoidAvatar.
 */
#include "engine/anim/humanoid_skeleton.h"

#include <string>

namespace host {

HumanoidAvatar& BuildHumanoidSkeleton(SceneObject& root, std::vector<SceneObject*>* bones) {
  std::vector<SceneObject*> objects(kHumanBoneCount, nullptr);
  std::vector<std::string> paths(kHumanBoneCount);
  // The table lists some children before their parents: place parents first.
  for (int placed = 0; placed < kHumanBoneCount;) {
    // Each pass places the bones whose parent already exists. Neck has to wait for UpperChest, the
    // last entry, so it and the arms are placed in the second pass.
    for (const HumanBoneInfo& info : kHumanBones) {
      const int id = static_cast<int>(info.bone);
      if (objects[id]) continue;
      const bool isRoot = info.parent == HumanBone::LastBone;
      SceneObject* parent = isRoot ? &root : objects[static_cast<int>(info.parent)];
      if (!parent) continue;
      objects[id] = &parent->CreateChild(std::string(info.name));
      objects[id]->SetLocalPosition({info.restX, info.restY, info.restZ});
      paths[id] = isRoot ? std::string(info.name) : paths[static_cast<int>(info.parent)] + "/" + std::string(info.name);
      ++placed;
    }
  }
  auto& avatar = root.AddComponent<HumanoidAvatar>();
  avatar.bones = paths;
  if (bones) *bones = objects;
  return avatar;
}

}  // namespace host
