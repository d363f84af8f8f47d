/*
 * Stands between the level flow and the level interface. The constructor creates the template
 * chosen by the user's interface name, and the other methods forward to it through a reference
 * that may be null. In that case plain calls do nothing, click queries answer false and routine
 * calls return one that ends at once, so callers need no check of their own. ControlScreenPoint
 * looks controls up by name and gives the centre of those on show.
 */
#include "ui/LevelUiHud.h"

#include "frame/GameWiring.h"
#include "frame/LevelUtil.h"
#include "records/Data.h"
#include "platform/log.h"
#include "ui/LevelUiGrowth.h"
#include "ui/UiRewardSkill.h"
#include "ui/UiSaveNotice.h"
#include "util/ResourcesUtil.h"

namespace drawfight {
namespace {
// Takes the place of a missing interface's routine, so a caller can run the result without testing
// it.
host::Routine Nothing() { co_return; }

/// The centre of a shown object's rectangle.
std::optional<glm::vec2> Centre(const host::SceneObject* shown) {
  // A control inside a hidden parent counts as hidden too, so a closed window gives no point.
  if (!shown || !shown->ActiveInHierarchy()) return std::nullopt;
  const auto* rect = shown->GetComponent<host::RectTransform>();
  if (!rect) return std::nullopt;
  const glm::vec4 r = rect->ScreenRect();
  // The rectangle holds its corner in x, y and its size in z, w: (100, 40, 200, 60) has its centre
  // at (200, 70).
  return glm::vec2(r.x + 0.5f * r.z, r.y + 0.5f * r.w);
}
}  // namespace

LevelUiHud::LevelUiHud(Data& data, host::SceneObject& level) {
  const char* path = LevelUi::TemplateFor(data.user.uiName);
  ui_ = util::ResourcesUtil::Instantiate<LevelUi>(path, &level);
  // A failed creation is only logged; ui_ stays null and the null checks in the methods below take
  // over.
  if (!ui_) host::Log::Error(std::string("[LevelUiHud] no LevelUi in ") + path);
  data.level.ui = ui_;
  // The notice that progress is not being saved sits outside the level, so
  // that it outlives it and shows at most once in the run.
  UiSaveNotice::Ensure(level.GetScene());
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
  LevelUi* ui = ui_.Get();
  return ui && ui->TakeSettingsRequest();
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
  // Tested before the services are reached; reachability is read here, when the routine is made,
  // not when it runs.
  if (!ui) return Nothing();
  return ui->CoOpenNetworkErrorWindow(data, LevelUtil::Wiring().services->NetworkReachable());
}

}  // namespace drawfight

namespace drawfight {

std::optional<glm::vec2> LevelUiHud::ControlScreenPoint(std::string_view name) const {
  const LevelUi* ui = ui_.Get();
  if (!ui) return std::nullopt;
  if (name == "settings") return ui->settingButton ? Centre(ui->settingButton->_root.Get()) : std::nullopt;
  if (name == "hp_growth" || name == "attack_growth") {
    const host::SceneObject* panelObject = ui->growth.Get();
    const LevelUiGrowth* panel = panelObject ? panelObject->GetComponent<LevelUiGrowth>() : nullptr;
    if (!panel) return std::nullopt;
    // The two buttons have different types, so one side is cast to the shared base to give the
    // conditional a common type.
    const UiButton* button = name == "hp_growth" ? static_cast<const UiButton*>(panel->hp.Get()) : panel->attack.Get();
    return button ? Centre(&button->Object()) : std::nullopt;
  }
  const host::SceneObject* windows = ui->windowRoot.Get();
  if (!windows) return std::nullopt;
  if (name == "close") return Centre(windows->FindPath("SettingWindow/Root/CloseButton"));
  const UiRewardSkill* reward = windows->GetComponentInChildren<UiRewardSkill>();
  if (!reward) return std::nullopt;
  // Stays null for a name that is not matched here, which ends as no point.
  const UiRewardSkillButton* button = nullptr;
  if (name == "reward_get") button = reward->getButton.Get();
  if (name == "reward_next") button = reward->nextButton.Get();
  if (name == "reward_ad") button = reward->rewardButton.Get();
  return button ? Centre(button->root.Get()) : std::nullopt;
}

}  // namespace drawfight
