#pragma once
// What the frame needs of a level's stage until the stage's own components
// are wired: the ground boxes the fighters stand on (and fall off), read from
// the template's "BoxCollider" of every object tagged "Ground", and
// place-holders for the stage's other component kinds so templates load.
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/scene.h"

namespace drawfight {

/// "BoxCollider": a box in its object's frame (centre and full size in local
/// units). Only read by the stand-in bodies; it collides with nothing itself.
class StandInBoxCollider final : public host::Component {
 public:
  glm::vec3 center{0.f};
  glm::vec3 size{1.f};
  bool isTrigger = false;
};

/// One ground box in world space (axis-aligned; the object's rotation is
/// ignored: grounds are not turned).
struct GroundBox {
  glm::vec3 center{0.f};
  glm::vec3 halfSize{0.5f};
  float Top() const { return center.y + halfSize.y; }
};

/// The solid (not trigger) boxes of every object tagged "Ground" under
/// `level`, in hierarchy order. Empty when the stage has none.
std::vector<GroundBox> FindGroundBoxes(host::SceneObject& level);

/// Registers "BoxCollider" and place-holders for "LevelStage", "LevelGround",
/// "LevelCamera", "Rigidbody" and the moving props, each only when the
/// registry does not know the kind yet (the real ones win).
void RegisterStageStandIns(host::ComponentRegistry& registry);

}  // namespace drawfight
