#pragma once
// One pending hit, recorded by a fighter's contact handler during a physics
// step and applied (or dropped) by the level's hit resolution.
#include <glm/vec3.hpp>
#include <memory>

#include "records/GameObjects.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace drawfight {

struct AttackData {
  /// Wall-clock time the contact was registered (enemy hits wait 0.02 s).
  host::WallClock::TimePoint startAt{};
  host::Ref<Character> fromCharacter;   ///< the fighter that dealt the hit
  host::Ref<host::SceneObject> fromHit; ///< the attacking body part (its rigid body's object)
  host::Ref<Character> toCharacter;     ///< the fighter that was hit (a Player or an Enemy)
  host::Ref<host::SceneObject> toHit;   ///< the struck body part (its rigid body's object)
  /// World point of the contact; for player hits the point of the struck
  /// part's bounds closest to the attacking part, zero for enemy hits.
  glm::vec3 position{0.f};
  /// The attacker's current skill template (its reaction state is read by
  /// the victim's damage motion). Shared so a pending hit never dangles.
  std::shared_ptr<const SkillData> skill;
  /// Hit points the victim loses (flat).
  float damage = 0;
};

}  // namespace drawfight
