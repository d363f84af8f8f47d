#include "ragdoll/GamePhysics.h"

#include "host/animator_component.h"
#include "host/physics_scene.h"
#include "ragdoll/ActiveRagdoll.h"
#include "ragdoll/LayerCollisions.h"

namespace drawfight {

void InstallGamePhysics(host::HostContext& context) {
  if (!context.registry.Has("Rigidbody")) host::InstallPhysics(context);
  if (!context.registry.Has("Animator")) host::RegisterAnimationComponents(context.registry);
  if (!context.registry.Has("ActiveRagdoll")) RegisterRagdollComponents(context.registry);
  ConfigureLayerCollisions(host::PhysicsScene::Of(context).World());
}

}  // namespace drawfight
