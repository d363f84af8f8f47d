#pragma once
// The reward skill offered after each cleared level and the progress towards
// it: one step per clear, the skill taken when the bar is full or at once
// after a rewarded advertisement.
#include "progression/skill_master.h"
#include "progression/user_data.h"

namespace progression {

/// What the reward window offers after a clear.
struct RewardOffer {
  /// The first skill of `MasterData::rewards` the user does not own; null
  /// when there is nothing to offer (the window does not open).
  const SkillMaster* skill = nullptr;
  int progress = 0;     ///< steps already earned (`rewardProgress`)
  int maxProgress = 1;  ///< steps that unlock the skill; at least 1
  float fromRatio = 0;  ///< the bar before this clear, 0 to 1
  float toRatio = 0;    ///< the bar with this clear's step, 0 to 1
  /// This clear fills the bar: the get button is offered instead of the
  /// advertisement and next buttons.
  bool fillsBar = false;
};

/// Reward progress on the user record. Reads `MasterData`, which must be loaded.
class RewardProgress {
 public:
  /// The offer for the user's next reward skill.
  static RewardOffer Offer(const UserData& user);
  /// Takes the skill: progress back to 0, the key appended to the owned
  /// skills (once: a key already owned is not added again), remembered for
  /// the next preview when `forcePreviewSkill` is 1; then saves. False when
  /// the save failed (logged).
  static bool TakeSkill(UserData& user, const SkillMaster& skill);
  /// The player went on without the skill: the step of this clear is kept.
  /// False when the save failed (logged).
  static bool KeepStep(UserData& user);
  /// The bar's label: the whole part of ratio × 100, for a ratio in 0 to 1.
  static int Percent(float ratio);
};

}  // namespace progression
