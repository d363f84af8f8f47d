#pragma once
// The interface stand-in: no buttons, no windows; the banners last a fixed
// time; the skill preview ends at once. It keeps one line of status text
// (level, hit points, coins, the last banner) for whoever draws text.
#include <string>

#include "frame/LevelHud.h"

namespace drawfight {

class PlainHud final : public LevelHud {
 public:
  /// Real seconds a clear or fail banner stays.
  static constexpr float kBannerSeconds = 1.0f;

  void StartLevel(Data& data) override;
  void StartSkillPreview(Data&) override {}
  host::Routine CoStartSkillPreview(Data& data) override;
  void EndSkillPreview(Data&) override {}
  bool RetryClicked() const override { return false; }
  bool SettingsClicked() const override { return false; }
  void PlayHit(Data&, const AttackData&) override { ++hits; }
  void DamagePlayer(Data&) override { ++playerHits; }
  host::Routine CoClearLevel(Data& data) override;
  host::Routine CoFailLevel(Data& data) override;
  void OnOpenRewardSkill() override {}
  host::Routine CoOpenRewardSkill(Data& data) override;
  host::Routine CoOpenSettingWindow(Data& data) override;
  host::Routine CoOpenNetworkErrorWindow(Data& data) override;

  /// The banner shown now ("" while playing).
  const std::string& Banner() const { return banner_; }

  int hits = 0;
  int playerHits = 0;

 private:
  std::string banner_;
};

}  // namespace drawfight
