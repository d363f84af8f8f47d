#pragma once
// The humanoid map of a fighter's body: which child object is which bone.
// A model template puts one `HumanoidAvatar` on each body root (the animated
// virtual body and the physical puppet both have one), so the animator and
// the ragdoll find bones by id instead of by name.
//
// Template form:  {"type": "HumanoidAvatar", "bones": ["Hips", "Hips/LeftUpperLeg", ...]}
// — one path per HumanBone in id order (Hips = 0), relative to the object the
// avatar sits on; "" for a bone the model does not have.
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/anim/humanoid.h"
#include "engine/core/scene.h"

namespace host {

class HumanoidAvatar : public Component {
 public:
  std::vector<std::string> bones;  ///< relative paths by HumanBone id

  /// The bone's object, or null when the model has none (or the path is stale).
  SceneObject* Bone(HumanBone bone) const;

  static void Register(ComponentRegistry& registry);
};

}  // namespace host
