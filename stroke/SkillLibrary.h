#pragma once
// A fighter's skill library: the stroke templates of the skills it owns, the
// lookup by key and the recognition of a drawn stroke.
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/humanoid.h"
#include "stroke/BoneType.h"
#include "stroke/SkillData.h"

namespace drawfight {

/// The library side of a fighter's skill manager. Templates are shared
/// records: a returned template stays valid while anyone holds it, even
/// across frames and after the library is refilled.
class SkillLibrary {
 public:
  SkillLibrary();

  /// Adds the templates of the built-in skills whose keys are in
  /// `skillNames`, in built-in order; nullptr adds all ten (an empty list
  /// adds nothing). The library is not cleared: a second call adds the
  /// templates again.
  void SetSkillNames(const std::vector<std::string>* skillNames);

  /// Registers one template from consecutive (x, y, weight) triples with the
  /// current limb class, key and reaction. A trailing incomplete triple is
  /// ignored.
  void Add(const std::vector<float>& triples);

  /// Sets the limb class, key and reaction that Add gives the next templates.
  void BeginSkill(BoneType boneType, std::string_view animationName, std::string_view damageAnimation);

  /// The first template whose key equals `skillName`, or none.
  std::shared_ptr<SkillData> GetSkill(std::string_view skillName) const;

  /// Recognition: snaps `skillInputs` (world units relative to the stroke's
  /// start, +x forward) to the grid, scores every template for `boneType` and
  /// returns the lowest score (the first registered on ties); none for an
  /// empty library. An empty stroke (a tap) is the grid stroke [(0, 0)].
  /// The caller links the returned template's master row.
  std::shared_ptr<SkillData> GetSkill(const std::vector<glm::vec3>& skillInputs, BoneType boneType);

  /// The number of `skill` in the built-in template table (1–37), whatever
  /// skills this library holds; 0 when it is not in the library or its key is
  /// not a built-in skill. A library filled twice gives both copies the same
  /// number.
  int TemplateNumber(const SkillData* skill) const;

  /// The humanoid bone of a single-limb bone type (Body → spine); LastBone
  /// ("no bone") for every other type.
  static host::HumanBone GetBone(BoneType boneType);

  /// nearest(2 × worldUnits), an exact half going to the even neighbour.
  static float SnapToGrid(float worldUnits);

  /// The grid stroke: (0, 0, 0) followed by every snapped point that differs
  /// from the one before it.
  static void ToGridStroke(const std::vector<glm::vec3>& skillInputs, std::vector<glm::vec3>& grid);

  /// The templates in registration order.
  const std::vector<std::shared_ptr<SkillData>>& skills() const { return _skills; }

  /// Removes every template.
  void Clear() { _skills.clear(); }

 private:
  std::vector<std::shared_ptr<SkillData>> _skills;
  std::string _tmpAnimationName;
  BoneType _tmpBoneType = BoneType::None;
  std::string _damageAnimation = "Default";
  std::vector<glm::vec3> _grid;  // scratch of GetSkill, kept to avoid allocations
};

}  // namespace drawfight
