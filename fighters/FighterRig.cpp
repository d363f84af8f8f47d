#include "fighters/FighterRig.h"

namespace drawfight {

void FighterRig::BecomeDynamic() {
  if (!IsKinematic()) return;
  SetKinematic(false);
  SetVelocity(glm::vec3(0.f));
}

host::SceneObject* FighterRig::BoneTarget(host::HumanBone bone) const {
  for (const RigJoint& j : Joints())
    if (j.bone == bone) return j.target.Get();
  return nullptr;
}

host::SceneObject* FighterRig::BoneObject(host::HumanBone bone) const {
  for (const RigJoint& j : Joints())
    if (j.bone == bone) return j.object.Get();
  return nullptr;
}

}  // namespace drawfight
