/*
 * Passes one component registry to the Register function of each fighter and effect type, which
 * makes them available to templates by name.
 */
#include "fighters/FighterComponents.h"

#include "fighters/Enemy.h"
#include "fighters/FireBall.h"
#include "fighters/FireParticle.h"
#include "fighters/Player.h"
#include "fighters/SkillEffect.h"

namespace drawfight {

void RegisterFighterComponents(host::ComponentRegistry& registry) {
  Player::Register(registry);
  Enemy::Register(registry);
  FireBall::Register(registry);
  FireParticle::Register(registry);
  SkillEffect::Register(registry);
}

}  // namespace drawfight
