#pragma once
// The ten skills every library is filled from, with their stroke templates,
// in registration order (the order decides ties in recognition).
#include <string_view>
#include <vector>

#include "stroke/BoneType.h"

namespace drawfight {

/// One template as written: grid points (x, y) and the 1-based range of
/// points that weigh 5 (every other point weighs 1; an empty range is 0–0).
struct BuiltInTemplate {
  std::vector<std::pair<int, int>> points;
  int heavyFrom = 0;
  int heavyTo = 0;
};

/// One built-in skill.
struct BuiltInSkill {
  std::string_view key;             ///< skill key, e.g. "走る"
  BoneType limbClass;               ///< LeftHand_RightHand or LeftFoot_RightFoot
  std::string_view damageAnimation; ///< reaction of a fighter hit by it
  std::vector<BuiltInTemplate> templates;
};

/// The ten built-in skills in registration order (37 templates in all).
const std::vector<BuiltInSkill>& BuiltInSkills();

/// The built-in skill with that key, or nullptr.
const BuiltInSkill* FindBuiltInSkill(std::string_view key);

}  // namespace drawfight
