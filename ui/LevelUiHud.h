#pragma once
// The level interface as the level flow sees it: creates the user's variant
// of "LevelUi/LevelUi" under the level and forwards to it.
#include "frame/LevelHud.h"
#include "engine/core/ref.h"
#include "ui/LevelUi.h"

namespace drawfight {

class LevelUiHud final : public LevelHud {
 public:
  /// Creates the interface template under `level` (logged when missing).
  LevelUiHud(Data& data, host::SceneObject& level);

  void StartLevel(Data& data) override;
  void StartSkillPreview(Data& data) override;
  host::Routine CoStartSkillPreview(Data& data) override;
  void EndSkillPreview(Data& data) override;
  bool RetryClicked() const override;
  bool SettingsClicked() const override;
  void PlayHit(Data& data, const AttackData& attack) override;
  void DamagePlayer(Data& data) override;
  host::Routine CoClearLevel(Data& data) override;
  host::Routine CoFailLevel(Data& data) override;
  void OnOpenRewardSkill() override;
  host::Routine CoOpenRewardSkill(Data& data) override;
  host::Routine CoOpenSettingWindow(Data& data) override;
  host::Routine CoOpenNetworkErrorWindow(Data& data) override;
  std::optional<glm::vec2> ControlScreenPoint(std::string_view name) const override;
  bool HasControls() const override { return true; }

  LevelUi* Ui() const { return ui_.Get(); }

 private:
  host::Ref<LevelUi> ui_;
};

}  // namespace drawfight
