#pragma once
// Mannequins for looking at a level without the fight: one in a guard
// stance on the player (blue suit) and on the first opponent (red suit) of
// a level object, the later opponents hidden. The stage tour and
// the screenshot checks use it; the game's fighters bring their own models.
#include <glm/vec4.hpp>
#include <vector>

#include "engine/core/scene.h"

namespace drawfight {

struct StagePreview {
  static constexpr glm::vec4 kPlayerSuit{0.16f, 0.46f, 0.95f, 1.f};
  static constexpr glm::vec4 kEnemySuit{0.92f, 0.20f, 0.22f, 1.f};

  /// Bones a camera frames, in the order of LevelCamera::kFramedBones.
  std::vector<host::SceneObject*> playerBones;
  /// Per opponent; empty for the hidden ones.
  std::vector<std::vector<host::SceneObject*>> enemyBones;
  host::SceneObject* playerHead = nullptr;
  host::SceneObject* enemyHead = nullptr;
  /// The mannequins' roots (to show or hide them).
  std::vector<host::SceneObject*> figures;

  /// Dresses the "Player" and "Enemy_1".."Enemy_n" children of `level`.
  static StagePreview Dress(host::SceneObject& level, int enemyCount);
};

}  // namespace drawfight
