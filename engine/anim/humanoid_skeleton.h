#pragma once
// The humanoid skeleton as bare scene objects, for developer scenes, tools,
// benchmarks and tests that need a body without a fighter's model: every
// bone of host/humanoid.h in its rest pose, parents before children, and a
// `HumanoidAvatar` naming them.
#include <vector>

#include "engine/anim/avatar.h"
#include "engine/core/scene.h"

namespace host {

/// Builds every bone under `root` (the rest pose faces +z, soles at y = 0)
/// and adds a `HumanoidAvatar` on `root`. `bones`, when given, receives the
/// bone objects by HumanBone id.
HumanoidAvatar& BuildHumanoidSkeleton(SceneObject& root, std::vector<SceneObject*>* bones = nullptr);

}  // namespace host
