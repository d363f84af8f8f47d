#pragma once
// How a stand-in fighter looks until the fighter models are wired: a stick
// figure of capsules between its puppet bones and a ball for the head, in the
// fighter's colour; white while the damage flash or the knock-out material
// is on. Pure decoration: it reads the bones and never moves them.
#include <glm/vec4.hpp>
#include <vector>

#include "fighters/FighterRig.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"

namespace drawfight {

class PlainLook {
 public:
  /// Colours of the two sides.
  static constexpr glm::vec4 kPlayerColor{0.20f, 0.45f, 0.95f, 1.f};
  static constexpr glm::vec4 kEnemyColor{0.90f, 0.25f, 0.20f, 1.f};
  static constexpr glm::vec4 kFlashColor{0.95f, 0.95f, 0.95f, 1.f};

  /// Builds the shapes under `fighter` for the bones of `joints`.
  PlainLook(host::SceneObject& fighter, const std::vector<RigJoint>& joints, glm::vec4 color);

  /// Places every shape on its bones; `flashed` paints them white.
  void Update(bool flashed);

 private:
  struct Limb {
    host::Ref<host::SceneObject> from, to;  // puppet bones
    host::Ref<host::SceneObject> shape;
    float radius = 0.1f;
  };
  void Paint(const glm::vec4& color);

  std::vector<Limb> limbs_;
  host::Ref<host::SceneObject> head_, headBone_;
  glm::vec4 color_;
  bool flashed_ = false;
};

}  // namespace drawfight
