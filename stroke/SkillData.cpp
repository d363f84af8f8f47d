/*
 * Rates how far a drawn grid stroke lies from one template, after a limb check that rules out
 * strokes from other limbs.
 */
#include "stroke/SkillData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace drawfight {

bool SkillData::Fits(BoneType templateType, BoneType strokeType) {
  switch (templateType) {
    case BoneType::All: return true;
    case BoneType::LeftHand_RightHand:
      return strokeType == BoneType::LeftHand || strokeType == BoneType::RightHand;
    case BoneType::LeftFoot_RightFoot:
      return strokeType == BoneType::LeftFoot || strokeType == BoneType::RightFoot;
    case BoneType::Body: return strokeType == BoneType::Body;
    // A template typed as a single hand or foot lands here and accepts no stroke, not even one
    // from that same limb.
    default: return false;
  }
}

float SkillData::Score(const std::vector<glm::vec3>& playerInputs, BoneType playerBoneType) {
  if (!Fits(boneType, playerBoneType)) {
    score = std::numeric_limits<float>::max();
    return score;
  }
  const std::size_t common = std::min(playerInputs.size(), inputs.size());
  float sum = 0.f;
  for (std::size_t i = 0; i < common; ++i) {
    const float dx = playerInputs[i].x - inputs[i].x;
    const float dy = playerInputs[i].y - inputs[i].y;
    // An offset of (3, 4) at weight 5 adds 25.
    sum += std::sqrt(dx * dx + dy * dy) * inputs[i].z;
  }
  // Sizes are unsigned, so both are converted before subtracting: 2 points against 5 give 3, a
  // penalty of 15.
  const long countDifference =
      std::labs(static_cast<long>(playerInputs.size()) - static_cast<long>(inputs.size()));
  score = sum + static_cast<float>(5 * countDifference);
  return score;
}

}  // namespace drawfight
