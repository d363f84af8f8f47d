/*
 * Switches layer pairs on or off in the given world; pairs not named here keep their setting.
 */
#include "ragdoll/LayerCollisions.h"

#include "records/LayerData.h"

namespace drawfight {

void ConfigureLayerCollisions(host::PhysicsWorld& world) {
  const int humanoids[] = {LayerData::playerHumanoid, LayerData::enemyHumanoid};
  for (int h : humanoids)
    for (int other = 0; other < host::kPhysicsLayerCount; ++other) world.SetLayerCollision(h, other, false);
  // Must follow the clearing loop, which also switched off these two pairs.
  for (int h : humanoids) {
    world.SetLayerCollision(h, 0, true);
    world.SetLayerCollision(h, LayerData::ground, true);
  }

  const int sides[2][2] = {{LayerData::playerPuppet, LayerData::playerPuppetAttack},
                           {LayerData::enemyPuppet, LayerData::enemyPuppetAttack}};
  // Both loops cover the same side, so a layer is also barred from itself.
  for (const auto& side : sides)
    for (int a : side)
      for (int b : side) world.SetLayerCollision(a, b, false);
}

}  // namespace drawfight
