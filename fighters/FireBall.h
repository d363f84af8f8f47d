#pragma once
// "FireBall": a fire ball that an effect can throw from a fixed start point.
//
//   {"type": "FireBall", "fireBall": "Ball", "startPos": "Hand/Muzzle"}
//
// Both fields are paths from the template's root. Nothing in the fight
// throws one yet: an authored effect calls Fire.
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"

namespace drawfight {

class FireBall : public host::Component {
 public:
  /// The ball's object (authored).
  host::Ref<host::SceneObject> fireBall;
  /// Where a throw starts (authored).
  host::Ref<host::SceneObject> startPos;

  /// Moves the ball to the start point's world position and shows it. Does
  /// nothing when either object is missing.
  void Fire();
  /// Putting the ball out has no behaviour of its own: the ball's effect ends by itself.
  void Extinguishing() {}

  static void Register(host::ComponentRegistry& registry);
};

}  // namespace drawfight
