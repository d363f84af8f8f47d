#pragma once
// "LevelGround": one walkable ground piece of the stage. At level start it
// finds its collider and becomes tag "Ground" on the ground layer, which the
// stroke capture's ground rays and the fighters' ground checks look for.
#include <optional>

#include "engine/physics/physics_components.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"

namespace drawfight {

class LevelGround : public host::Component {
 public:
  static constexpr const char* kGroundTag = "Ground";

  host::Ref<host::BoxCollider> collider;

  /// collider = the first box collider on the piece or its active children;
  /// tag and layer of the piece become the ground's.
  void StartLevel();
  /// The top of the piece straight below (or above) a world point, or
  /// nothing when the point is not over the piece.
  std::optional<float> TopUnder(const glm::vec3& world) const;
};

}  // namespace drawfight
