#pragma once
// What each skill's stroke looks like to a person drawing it: the corner
// points of its figure, as the move list describes it. The built-in
// autoplayer and the recognition evaluation draw these.
#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

#include "stroke/BoneType.h"

namespace drawfight {

/// The figure of one skill, in one or more drawn forms.
struct SkillShape {
  std::string_view key;  ///< skill key
  BoneType limbClass;    ///< LeftHand_RightHand or LeftFoot_RightFoot
  /// Forms of the figure: corner points in world units from the start
  /// (0, 0), +x forward, +y up.
  std::vector<std::vector<glm::vec2>> forms;
};

/// The figures of the ten built-in skills, in built-in order.
const std::vector<SkillShape>& SkillShapes();

/// The figure of the skill with that key, or nullptr.
const SkillShape* FindSkillShape(std::string_view key);

}  // namespace drawfight
