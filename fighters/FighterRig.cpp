/*
 * Holds the rig helpers that need only the interface's own virtual calls, so they work for
 * whatever model a rig adapts.
 */
#include "fighters/FighterRig.h"

namespace drawfight {

void FighterRig::BecomeDynamic() {
  // A body that is already dynamic keeps its velocity; only the switch from kinematic clears it.
  if (!IsKinematic()) return;
  SetKinematic(false);
  SetVelocity(glm::vec3(0.f));
}

void FighterRig::PoseNow() {
  // Joints are listed parents first, so a child is placed after its parent moved.
  for (const RigJoint& j : Joints()) {
    host::SceneObject* bone = j.object.Get();
    host::SceneObject* target = j.target.Get();
    // A joint with a missing end is skipped and the rest are still posed.
    if (!bone || !target) continue;
    bone->SetPosition(target->Position());
    bone->SetRotation(target->Rotation());
  }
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
