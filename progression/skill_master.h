#pragma once
// One row of the skill table: a skill's key, names and reward-preview timing.
#include <glm/vec3.hpp>
#include <optional>
#include <string>

namespace progression {

/// Balance data of one skill.
struct SkillMaster {
  /// The skill's key and Japanese display name; owned-skill lists hold these keys.
  std::string skillName;
  /// English display name; also the demonstration trigger "SkillTriggers/" + this name.
  std::string englishSkillName;
  /// Reward preview: delay before the player performs the skill, seconds.
  float rewardPlayerWaitTime = 0.f;
  /// Reward preview: when the preview enemy is knocked out, seconds; -1 = never a reward.
  float rewardEnemyKillTime = -1.f;
  /// Reward preview: trigger resource the preview enemy performs; none = it only waits.
  std::optional<std::string> rewardEnemySkill;
  /// Level clears needed to unlock the skill as a reward.
  int maxRewardProgress = 0;
  /// Reward preview: offset of the player's position, world units.
  glm::vec3 rewardPlayerOffset{0.f, 0.f, 0.f};
};

}  // namespace progression
