#include "progression/reward_progress.h"

#include <algorithm>
#include <cmath>

#include "platform/format.h"
#include "platform/log.h"
#include "progression/master_data.h"

namespace progression {

RewardOffer RewardProgress::Offer(const UserData& user) {
  RewardOffer offer;
  std::optional<std::string> next = MasterData::NextRewardSkill(user.skillNames);
  if (!next) return offer;
  offer.skill = MasterData::FindSkill(*next);
  if (!offer.skill) {
    host::Log::Error(host::Format("[RewardProgress.Offer] the reward {0} has no skill row", *next));
    return offer;
  }
  // Every row needs at least one step; a table row of 0 would divide by zero.
  offer.maxProgress = std::max(offer.skill->maxRewardProgress, 1);
  offer.progress = user.rewardProgress;
  const float steps = static_cast<float>(offer.maxProgress);
  // A record with more steps than the skill needs (another balance variant,
  // a hand-edited file) shows a full bar, not one past its track.
  offer.fromRatio = std::clamp(static_cast<float>(offer.progress) / steps, 0.f, 1.f);
  offer.toRatio = std::clamp(static_cast<float>(offer.progress + 1) / steps, 0.f, 1.f);
  offer.fillsBar = offer.progress + 1 >= offer.maxProgress;
  return offer;
}

bool RewardProgress::TakeSkill(UserData& user, const SkillMaster& skill) {
  user.rewardProgress = 0;
  if (std::find(user.skillNames.begin(), user.skillNames.end(), skill.skillName) == user.skillNames.end()) {
    user.skillNames.push_back(skill.skillName);
  }
  if (user.forcePreviewSkill == 1) user.forcePreviewSkillName = skill.skillName;
  host::Log::Info(host::Format("[RewardProgress.TakeSkill] {0}", skill.skillName));
  return user.Save();
}

bool RewardProgress::KeepStep(UserData& user) {
  user.rewardProgress = std::min(user.rewardProgress, UserData::kMaxCount - 1) + 1;
  return user.Save();
}

int RewardProgress::Percent(float ratio) {
  // Steps like 1/3 land a hair below a whole percent in single precision;
  // the small allowance keeps 3/3 at 100 and 1/4 at 25.
  return static_cast<int>(std::floor(std::clamp(ratio, 0.f, 1.f) * 100.f + 1e-3f));
}

}  // namespace progression
