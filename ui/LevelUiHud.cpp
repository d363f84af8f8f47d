#include "ui/LevelUiHud.h"

#include "frame/GameWiring.h"
#include "frame/LevelUtil.h"
#include "records/Data.h"
#include "platform/log.h"
#include "util/ResourcesUtil.h"

namespace drawfight {
namespace {
host::Routine Nothing() { co_return; }
}  // namespace

LevelUiHud::LevelUiHud(Data& data, host::SceneObject& level) {
  const char* path = LevelUi::TemplateFor(data.user.uiName);
  ui_ = util::ResourcesUtil::Instantiate<LevelUi>(path, &level);
  if (!ui_) host::Log::Error(std::string("[LevelUiHud] no LevelUi in ") + path);
  data.level.ui = ui_;
}

void LevelUiHud::StartLevel(Data& data) {
  if (LevelUi* ui = ui_.Get()) ui->StartLevel(data);
}

void LevelUiHud::StartSkillPreview(Data& data) {
  if (LevelUi* ui = ui_.Get()) ui->StartSkillPreview(data);
}

host::Routine LevelUiHud::CoStartSkillPreview(Data& data) {
  LevelUi* ui = ui_.Get();
  return ui ? ui->CoStartSkillPreview(data) : Nothing();
}

void LevelUiHud::EndSkillPreview(Data& data) {
  if (LevelUi* ui = ui_.Get()) ui->EndSkillPreview(data);
}

bool LevelUiHud::RetryClicked() const {
  const LevelUi* ui = ui_.Get();
  return ui && ui->retryButton && ui->retryButton->justClicked;
}

bool LevelUiHud::SettingsClicked() const {
  const LevelUi* ui = ui_.Get();
  return ui && ui->settingButton && ui->settingButton->justClicked;
}

void LevelUiHud::PlayHit(Data& data, const AttackData& attack) {
  if (LevelUi* ui = ui_.Get(); ui && ui->hit) ui->hit->Play(data, attack);
}

void LevelUiHud::DamagePlayer(Data&) {
  if (LevelUi* ui = ui_.Get()) ui->DamagePlayer();
}

host::Routine LevelUiHud::CoClearLevel(Data& data) {
  LevelUi* ui = ui_.Get();
  return ui ? ui->CoClearLevel(data) : Nothing();
}

host::Routine LevelUiHud::CoFailLevel(Data& data) {
  LevelUi* ui = ui_.Get();
  return ui ? ui->CoFailLevel(data) : Nothing();
}

void LevelUiHud::OnOpenRewardSkill() {
  if (LevelUi* ui = ui_.Get()) ui->OnOpenRewardSkill();
}

host::Routine LevelUiHud::CoOpenRewardSkill(Data& data) {
  LevelUi* ui = ui_.Get();
  return ui ? ui->CoOpenRewardSkill(data) : Nothing();
}

host::Routine LevelUiHud::CoOpenSettingWindow(Data& data) {
  LevelUi* ui = ui_.Get();
  return ui ? ui->CoOpenSettingWindow(data) : Nothing();
}

host::Routine LevelUiHud::CoOpenNetworkErrorWindow(Data& data) {
  LevelUi* ui = ui_.Get();
  if (!ui) return Nothing();
  return ui->CoOpenNetworkErrorWindow(data, LevelUtil::Wiring().services->NetworkReachable());
}

}  // namespace drawfight
