#pragma once
// A sandbox with the prepared fighter models, stepped tick by tick: each tick
// runs the fixed hooks (the joints re-aim their drives) and then one
// explicit physics step, as the level's manual stepping does.
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/context.h"
#include "engine/physics/physics_scene.h"
#include "engine/render/scene_render.h"
#include "progression/user_data.h"
#include "ragdoll/RagdollSandbox.h"

namespace drawfight::testing {

struct RagdollFixture {
  host::ScopedHostContext context;
  RagdollSandbox sandbox{*context};

  RagdollFixture() { host::RegisterRenderComponents(context->registry); }

  SandboxFighter Spawn(const std::string& path, float x, int direction, const std::string& physicsVersion = "Manual",
                       const std::string& modelName = "") {
    progression::UserData user;
    user.physicsVersion = physicsVersion;
    user.modelName = modelName;
    return sandbox.Spawn(path, x, direction, user);
  }
  host::PhysicsScene& Physics() { return host::PhysicsScene::Of(*context); }
  void Tick(float h) {
    context->time.fixedDeltaTime = h;  // as the game's time scale sets it
    context->scene.RunStart();
    context->scene.RunFixedUpdate();
    Physics().Step(h);
  }
};

inline float AngleDegrees(const glm::quat& a, const glm::quat& b) {
  const float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  return glm::degrees(2.f * std::acos(std::min(1.f, d)));
}

}  // namespace drawfight::testing
