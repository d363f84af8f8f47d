#include "fighters/FighterComponents.h"

#include "fighters/Enemy.h"
#include "fighters/Player.h"

namespace drawfight {

void RegisterFighterComponents(host::ComponentRegistry& registry) {
  Player::Register(registry);
  Enemy::Register(registry);
}

}  // namespace drawfight
