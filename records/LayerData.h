#pragma once
// The physics layer numbers of the game. Fixed: the contact handlers compare
// against them and the puppet builder assigns them.
namespace drawfight {

struct LayerData {
  static constexpr int ground = 6;              ///< ground colliders of the stage
  static constexpr int playerPuppet = 8;        ///< body parts of the player's puppet
  static constexpr int enemyPuppet = 9;         ///< body parts of the enemies' puppets
  static constexpr int playerHumanoid = 10;     ///< the player's animated body
  static constexpr int enemyHumanoid = 11;      ///< the enemies' animated bodies
  static constexpr int playerPuppetAttack = 12; ///< player puppet parts that deal hits now
  static constexpr int enemyPuppetAttack = 13;  ///< enemy puppet parts that deal hits now
};

}  // namespace drawfight
