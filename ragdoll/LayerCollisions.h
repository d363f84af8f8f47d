#pragma once
// Which of the game's physics layers collide (frame/records/LayerData.h):
// - the animated bodies (humanoid layers) meet only the default layer and
//   the ground — never a puppet, never each other — so a puppet is never
//   pushed by an animated body, and a puppet bone resting on a humanoid
//   layer touches nothing but the ground;
// - one fighter's puppet layers (resting and attacking) never meet each
//   other; each side's puppet layers meet all of the other side's;
// - every other pair collides.
#include "platform/physics.h"

namespace drawfight {

void ConfigureLayerCollisions(host::PhysicsWorld& world);

}  // namespace drawfight
