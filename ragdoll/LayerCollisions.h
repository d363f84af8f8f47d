#pragma once
// Which of the game's physics layers collide (frame/records/LayerData.h):
// - the animated bodies (humanoid layers) meet only the default layer, the
//   ground and the other side's attack layer — never puppets at rest, never
//   each other — so a puppet is never pushed by its own animated body;
// - one fighter's puppet layers (resting and attacking) never meet each
//   other; each side's puppet layers meet all of the other side's;
// - every other pair collides.
#include "host/physics.h"

namespace drawfight {

void ConfigureLayerCollisions(host::PhysicsWorld& world);

}  // namespace drawfight
