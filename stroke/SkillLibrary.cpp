/*
 * Expands the built-in skill table into weighted templates and picks the one closest to a drawn
 * stroke. Filling runs from SetSkillNames through BeginSkill, which parks limb class, key and
 * reaction in members, to Add, which copies them into the new template, so BeginSkill has to come
 * first. Recognition snaps the stroke to the grid and lets each template score itself; the scores
 * kept in the shared templates are overwritten by the next stroke.
 */
#include "stroke/SkillLibrary.h"

#include <algorithm>
#include <cmath>

#include "stroke/BuiltInSkills.h"

namespace drawfight {

SkillLibrary::SkillLibrary() { _skills.reserve(128); }

void SkillLibrary::BeginSkill(BoneType boneType, std::string_view animationName, std::string_view damageAnimation) {
  _tmpBoneType = boneType;
  _tmpAnimationName = std::string(animationName);
  _damageAnimation = std::string(damageAnimation);
}

void SkillLibrary::SetSkillNames(const std::vector<std::string>* skillNames) {
  for (const BuiltInSkill& skill : BuiltInSkills()) {
    if (skillNames && std::find(skillNames->begin(), skillNames->end(), skill.key) == skillNames->end()) continue;
    BeginSkill(skill.limbClass, skill.key, skill.damageAnimation);
    for (const BuiltInTemplate& t : skill.templates) {
      std::vector<float> triples;
      triples.reserve(t.points.size() * 3);
      for (std::size_t i = 0; i < t.points.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        // Point numbers count from 1 and both ends are included: heavyFrom 2 and heavyTo 3 give
        // indices 1 and 2 the weight 5. A heavyFrom of 0 leaves the whole template at weight 1.
        const bool heavy = number >= t.heavyFrom && number <= t.heavyTo && t.heavyFrom > 0;
        triples.push_back(static_cast<float>(t.points[i].first));
        triples.push_back(static_cast<float>(t.points[i].second));
        triples.push_back(heavy ? 5.f : 1.f);
      }
      Add(triples);
    }
  }
}

void SkillLibrary::Add(const std::vector<float>& triples) {
  auto data = std::make_shared<SkillData>();
  data->boneType = _tmpBoneType;
  data->animationName = _tmpAnimationName;
  data->damageAnimation = _damageAnimation;
  for (std::size_t i = 0; i + 2 < triples.size(); i += 3) {
    data->inputs.emplace_back(triples[i], triples[i + 1], triples[i + 2]);
  }
  _skills.push_back(std::move(data));
}

std::shared_ptr<SkillData> SkillLibrary::GetSkill(std::string_view skillName) const {
  for (const auto& skill : _skills) {
    if (skill->animationName == skillName) return skill;
  }
  return nullptr;
}

std::shared_ptr<SkillData> SkillLibrary::GetSkill(const std::vector<glm::vec3>& skillInputs, BoneType boneType) {
  ToGridStroke(skillInputs, _grid);
  std::shared_ptr<SkillData> best;
  for (const auto& skill : _skills) {
    // Score also stores its result in the template, so best->score below already belongs to this
    // stroke. When no template fits the limb, all tie at the largest float and the first one is
    // still returned; a non-null result does not prove a match.
    const float score = skill->Score(_grid, boneType);
    // Strictly lower: on equal scores the template registered first stays.
    if (!best || score < best->score) best = skill;
  }
  return best;
}

int SkillLibrary::TemplateNumber(const SkillData* skill) const {
  if (!skill) return 0;
  // The template's place among the library's templates of the same key
  // (they are registered together and in table order).
  std::size_t placeInSkill = 0;
  bool found = false;
  for (const auto& other : _skills) {
    if (other.get() == skill) {
      found = true;
      break;
    }
    if (other->animationName == skill->animationName) ++placeInSkill;
  }
  if (!found) return 0;
  int before = 0;  // templates of the table's earlier skills
  for (const BuiltInSkill& builtIn : BuiltInSkills()) {
    if (builtIn.key == skill->animationName) {
      if (builtIn.templates.empty()) return 0;
      // The modulo folds a repeated filling onto the first: with 3 templates in the skill, place 4
      // becomes 1, and with 10 templates before it the number is 12.
      return before + static_cast<int>(placeInSkill % builtIn.templates.size()) + 1;
    }
    before += static_cast<int>(builtIn.templates.size());
  }
  return 0;
}

host::HumanBone SkillLibrary::GetBone(BoneType boneType) {
  switch (boneType) {
    case BoneType::Body: return host::HumanBone::Spine;
    case BoneType::LeftHand: return host::HumanBone::LeftHand;
    case BoneType::RightHand: return host::HumanBone::RightHand;
    case BoneType::LeftFoot: return host::HumanBone::LeftFoot;
    case BoneType::RightFoot: return host::HumanBone::RightFoot;
    default: return host::HumanBone::LastBone;
  }
}

float SkillLibrary::SnapToGrid(float worldUnits) {
  // Written out rather than left to the floating-point rounding mode.
  const float v = 2.f * worldUnits;
  // Floor goes towards minus infinity, so rest is not negative even for negative input: -0.75
  // gives v = -1.5, below = -2 and rest = 0.5.
  const float below = std::floor(v);
  const float rest = v - below;
  if (rest > 0.5f) return below + 1.f;
  if (rest < 0.5f) return below;
  // Exact halves go to the even side: 1.25 gives v = 2.5 and returns 2, while 1.75 gives 3.5 and
  // returns 4.
  return std::fmod(below, 2.f) == 0.f ? below : below + 1.f;
}

void SkillLibrary::ToGridStroke(const std::vector<glm::vec3>& skillInputs, std::vector<glm::vec3>& grid) {
  grid.clear();
  // The start point also makes grid.back() valid for the first comparison.
  grid.emplace_back(0.f, 0.f, 0.f);
  for (const glm::vec3& p : skillInputs) {
    const glm::vec3 q(SnapToGrid(p.x), SnapToGrid(p.y), 0.f);
    // Only neighbours are compared, so a return to an earlier cell is kept: x values 0.1, 0.6,
    // 0.7, 0.1 become 0, 1, 0.
    if (q != grid.back()) grid.push_back(q);
  }
}

}  // namespace drawfight
