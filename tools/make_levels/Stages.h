#pragma once
// The six stages, each at five hours of the day and five steps of layout.
#include <string>
#include <vector>

#include "LevelPlan.h"
#include "TemplateNodes.h"

namespace levels {

/// The light and air of an hour.
struct Palette {
  glm::vec4 sky;
  glm::vec4 fog;
  float fogDensity = 0.007f;
  glm::vec3 ambient{0.55f};
  glm::vec3 sunColor{1.0f};
  float sunIntensity = 1.0f;
  glm::vec3 sunDirection{-0.3f, -0.8f, -0.5f};  ///< the way the light travels
  bool tint = false;                             ///< the stage's materials are tinted
  glm::vec4 addColor{0.0f};
  glm::vec4 emissionColor{0.0f};
  bool night = false;                            ///< lamps and windows glow
};

Palette PaletteFor(TimeOfDay time, bool indoors);

/// A built stage: the "Stage" node of the level and where fighters may stand.
struct StageBuild {
  Json node;
  std::vector<std::string> grounds;  ///< child names of the ground pieces, in order
  std::vector<std::string> items;    ///< child names of the props started with the level
  float playerX = -2.5f;             ///< the player's start
  std::vector<float> enemyXs;        ///< starts of the opponents, used in turn
  glm::vec3 cameraTarget{0.5f, 1.0f, 0.0f};  ///< where the camera rig looks at first
};

/// The stage node (named "Stage") with its "LevelStage", "RenderSettings",
/// sun, sky, scenery, ground pieces and props.
StageBuild BuildStage(StageKind kind, const Palette& palette, int layout);

}  // namespace levels
