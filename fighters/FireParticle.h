#pragma once
// "FireParticle": keeps a flame upright. It remembers the world rotation its
// object has when it is created and puts it back every frame, so the flame
// keeps its orientation while the limb or ball that carries it moves and turns.
//
//   {"type": "FireParticle"}
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/scene.h"

namespace drawfight {

class FireParticle : public host::Component {
 public:
  /// The world rotation to keep (taken at creation).
  glm::quat defRot{1.f, 0.f, 0.f, 0.f};

  void Awake() override { defRot = Object().Rotation(); }
  void Update() override { Object().SetRotation(defRot); }

  static void Register(host::ComponentRegistry& registry);
};

}  // namespace drawfight
