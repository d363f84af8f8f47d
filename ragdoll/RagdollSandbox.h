#pragma once
// A small world for looking at and measuring puppets outside a level (the
// "ragdolls" developer scene, the ragdoll tests and benchmarks): physics
// installed with the game's layer collisions, a ground slab on the ground
// layer, and fighter models placed on the fighting plane.
#include <string>

#include "engine/core/context.h"
#include "engine/core/ref.h"
#include "ragdoll/ActiveRagdoll.h"

namespace progression {
class UserData;
}

namespace drawfight {

struct SandboxFighter {
  host::Ref<host::SceneObject> root;
  host::Ref<ActiveRagdoll> ragdoll;
  ActiveRagdoll* operator->() const { return ragdoll.Get(); }
};

class RagdollSandbox {
 public:
  /// Installs the game's physics (InstallGamePhysics) and lays a
  /// 24 × 1 × 6 ground slab with its top at y = 0.
  explicit RagdollSandbox(host::HostContext& context);

  /// Instantiates the model template at `path` ("Players/Player_Garro") at
  /// (x, 0, 0) facing +x (`direction` 1) or −x (−1), initialises its puppet
  /// for `user`, freezes the animated body's rotation and depth like a
  /// fighter's, and gives it the skill animator. Null members when the
  /// model does not load.
  SandboxFighter Spawn(const std::string& path, float x, int direction, const progression::UserData& user);

  host::SceneObject& Ground() const { return *ground_; }

 private:
  host::HostContext& context_;
  host::SceneObject* ground_ = nullptr;
};

}  // namespace drawfight
