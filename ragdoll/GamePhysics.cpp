/*
 * Installs each component group only when its marker component is not yet registered.
 */
#include "ragdoll/GamePhysics.h"

#include "engine/anim/animator_component.h"
#include "engine/physics/physics_scene.h"
#include "ragdoll/ActiveRagdoll.h"
#include "ragdoll/LayerCollisions.h"

namespace drawfight {

void InstallGamePhysics(host::HostContext& context) {
  if (!context.registry.Has("Rigidbody")) host::InstallPhysics(context);
  if (!context.registry.Has("Animator")) host::RegisterAnimationComponents(context.registry);
  if (!context.registry.Has("ActiveRagdoll")) RegisterRagdollComponents(context.registry);
  // Runs on every call, resetting the game's layer pairs, and comes last because it needs the
  // physics world.
  ConfigureLayerCollisions(host::PhysicsScene::Of(context).World());
}

}  // namespace drawfight
