/*
 * Builds a ground slab and places fighters on it. The constructor installs the physics before
 * adding the collider, and Spawn then prepares each model's puppet.
 */
#include "ragdoll/RagdollSandbox.h"

#include "records/LayerData.h"
#include "engine/physics/collider.h"
#include "progression/user_data.h"
#include "ragdoll/GamePhysics.h"

namespace drawfight {

RagdollSandbox::RagdollSandbox(host::HostContext& context) : context_(context) {
  InstallGamePhysics(context);
  ground_ = &context.scene.CreateObject("Ground");
  ground_->SetLayer(LayerData::ground);
  // The centre lies half the slab's height of 1 below zero, which puts the top at 0.
  ground_->SetPosition({0.f, -0.5f, 0.f});
  ground_->AddComponent<host::BoxCollider>().size = {24.f, 1.f, 6.f};
}

SandboxFighter RagdollSandbox::Spawn(const std::string& path, float x, int direction,
                                     const progression::UserData& user) {
  SandboxFighter f;
  host::SceneObject* root = host::Instantiate(context_.Templates(), path, nullptr);
  if (!root) return f;
  root->SetPosition({x, 0.f, 0.f});
  // Models face +z, so +90° about y turns them to +x; a direction of 0 counts as negative.
  root->SetRotation(glm::angleAxis(glm::radians(direction > 0 ? 90.f : -90.f), glm::vec3(0, 1, 0)));
  f.root = root;
  f.ragdoll = root->GetComponent<ActiveRagdoll>();
  // A model without a puppet still returns its root.
  if (!f.ragdoll) return f;
  f.ragdoll->Initialize(user);
  if (host::Rigidbody* body = f.ragdoll->humanoidRigidbody.Get())
    body->SetConstraints(host::FreezeRotation | host::FreezePositionZ);
  if (host::AnimatorComponent* animator = f.ragdoll->humanoid.Get()) animator->SetController("Skills/SkillAnimator");
  return f;
}

}  // namespace drawfight
