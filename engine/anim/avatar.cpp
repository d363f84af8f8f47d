/*
 * Finds a bone's scene object by using the bone id as an index into the stored paths and following
 * that path from the avatar's own object.
 */
#include "engine/anim/avatar.h"

namespace host {

SceneObject* HumanoidAvatar::Bone(HumanBone bone) const {
  const int id = static_cast<int>(bone);
  if (id < 0 || id >= static_cast<int>(bones.size()) || bones[id].empty()) return nullptr;
  return Object().FindPath(bones[id]);
}

void HumanoidAvatar::Register(ComponentRegistry& registry) {
  registry.Register<HumanoidAvatar>("HumanoidAvatar").Field("bones", &HumanoidAvatar::bones);
}

}  // namespace host
