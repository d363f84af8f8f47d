#pragma once
// The fighters' skeleton and every animator state as one glTF 2.0 document,
// so any glTF viewer or modelling tool can open the moves: a node per bone of
// host/humanoid.h in its rest pose, a box along every limb (left limbs blue,
// right orange, the trunk grey), and one animation per state, named after
// it, sampled at a fixed rate (rotations of every bone, the hips' position).
// glTF's axes are the fighter's own: +y up, facing +z, its left at +x.
#include <tiny_gltf.h>

#include "engine/anim/animation.h"

namespace animation_export {

/// Builds the document; `sampleSeconds` > 0 is the spacing of the animation
/// samples (the clips' eases are baked into linearly interpolated samples).
tinygltf::Model BuildAnimationDocument(const host::AnimatorController& controller, float sampleSeconds);

/// The node index of a bone in a document built above.
int BoneNode(host::HumanBone bone);

}  // namespace animation_export
