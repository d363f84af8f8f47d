#pragma once
// One stroke template of a skill: grid points with weights, the skill key it
// stands for, the limb class it accepts and the reaction its hits cause.
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "stroke/BoneType.h"

namespace progression {
struct SkillMaster;  // the skill's master row (balance tables)
}

namespace drawfight {

/// One stroke template.
struct SkillData {
  /// The master row of the skill; set by the fighter's skill manager when
  /// recognition picks this template (and kept), none until then and for
  /// skills without a row.
  const progression::SkillMaster* skillMaster = nullptr;
  /// Limb class: LeftHand_RightHand or LeftFoot_RightFoot for the built-in set.
  BoneType boneType = BoneType::None;
  /// Skill key ("走る", …): selects the choreography.
  std::string animationName;
  /// Template points: x, y in grid units (0.5 world units), z the weight.
  std::vector<glm::vec3> inputs;
  /// Last score computed by Score.
  float score = 0.f;
  /// Animator state played by a fighter hit by this skill.
  std::string damageAnimation;

  /// True when a template of limb class `templateType` accepts a stroke drawn
  /// from `strokeType`.
  static bool Fits(BoneType templateType, BoneType strokeType);

  /// Weighted distance of a grid stroke to this template (lower is better):
  /// Σ over the common prefix of |p_i − t_i| × weight_i, plus 5 per point of
  /// count difference; the largest float when the limb does not fit. Stores
  /// the result in `score`.
  float Score(const std::vector<glm::vec3>& playerInputs, BoneType playerBoneType);
};

}  // namespace drawfight
