#pragma once
// An authored demonstration stroke: which skill to perform, from which limb,
// along which stroke. Enemies, the skill preview and the start-screen
// demonstration load them by name ("SkillTriggers/" + name).
//
// Stored form (one JSON object per file, assets/SkillTriggers/<name>.json):
//   {"animationName": "走る", "boneType": "RightFoot",
//    "skillSearchInputs": [[0, 0, 0], [0.1, 0, 0], ...]}
// Points are world units relative to the stroke's start, +x forward, +y up.
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stroke/BoneType.h"

namespace drawfight {

/// A demonstration stroke.
struct SkillTrigger {
  /// Skill key to perform ("走る", …).
  std::string animationName;
  /// The stroke in world units relative to its start, +x forward.
  std::vector<glm::vec3> skillSearchInputs;
  /// The single limb the stroke is drawn from (a hand, a foot or Body).
  BoneType boneType = BoneType::None;

  /// Reads the stored form. Bad content (not JSON, a missing or mistyped
  /// field, a bone type that is not a single limb, a point that is not three
  /// finite numbers) is logged with `sourceName` and the offending field and
  /// gives none.
  static std::optional<SkillTrigger> Parse(std::string_view text, std::string_view sourceName);

  /// Reads a file of the stored form; a missing file is logged and gives none.
  static std::optional<SkillTrigger> LoadFile(const std::string& path);

  /// The stored form, one point per line.
  std::string Save() const;
};

}  // namespace drawfight
