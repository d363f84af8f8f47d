#pragma once
// The rigged puppet of one fighter model, laid out from the skeleton
// description: the model root with its ActiveRagdoll, the ragdoll body with
// the skeleton's bones in rest pose, each jointed bone with its rigid body,
// collider and configurable joint, and the meshes that make the model's look.
#include <map>
#include <string>

#include "engine/core/resources.h"

namespace tools {

struct PuppetLayout {
  host::Json root;                             ///< the template tree before authoring
  std::map<std::string, host::Json> materials; ///< resource path → material
};

/// `family` names an entry of description["families"]; `side` is "Player"
/// or "Enemy"; `name` becomes the root's name.
PuppetLayout LayOutPuppet(const host::Json& description, const std::string& family, const std::string& side,
                          const std::string& name);

}  // namespace tools
