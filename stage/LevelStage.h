#pragma once
// "LevelStage": the root of a level's stage. Once per level start it applies
// the stage's look (scene fog, a tint of its materials), readies its ground
// pieces and starts its props, in that order.
#include <glm/vec4.hpp>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "stage/LevelGround.h"
#include "stage/LevelStageItem.h"

namespace drawfight {

struct Data;

class LevelStage : public host::Component {
 public:
  /// When set, the stage sets the scene's fog (exponential).
  bool overrideFogSettings = false;
  bool fogEnabled = true;
  glm::vec4 fogColor{0, 0, 1, 1};
  float fogDensity = 0.02f;  ///< per world unit
  /// When set, every lit material under the stage gets `addColor` added to its
  /// main colour (alpha included) and `emissionColor` as its emission.
  bool overrideStageMaterial = false;
  glm::vec4 addColor{0.f};
  glm::vec4 emissionColor{0.f};
  std::vector<host::Ref<LevelStageItem>> items;
  std::vector<host::Ref<LevelGround>> grounds;

  /// Called by the level flow once per level, after the camera rig.
  void StartLevel(Data& data);

  /// The highest ground top under a world point (the fighters' start, a
  /// stroke point), or nothing when no ground piece lies under it.
  std::optional<float> GroundUnder(const glm::vec3& world) const;

 private:
  void ApplyFog() const;
  void TintMaterials() const;
};

}  // namespace drawfight
