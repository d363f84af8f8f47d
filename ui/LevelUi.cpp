#include "ui/LevelUi.h"

#include "records/Data.h"
#include "platform/log.h"
#include "ui/UiWindow.h"
#include "util/ResourcesUtil.h"
#include "util/SceneObjectExtension.h"
#include "util/TimeUtil.h"

namespace drawfight {
namespace {

void SetShown(const host::Ref<host::SceneObject>& object, bool shown) {
  if (host::SceneObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

host::Routine UiWindow::CoOpen(Data&) { co_return; }

const char* LevelUi::TemplateFor(const std::string& uiName) {
  return uiName == kMenvikUi ? kLevelUiMenvik : kLevelUi;
}

void LevelUi::StartLevel(Data& data) {
  const host::SceneObject& self = Object();
  clearLevel = self.GetComponentInChildren<LevelUiClearLevel>();
  failLevel = self.GetComponentInChildren<LevelUiFailLevel>();
  retryButton = self.GetComponentInChildren<LevelUiRetryButton>();
  settingButton = self.GetComponentInChildren<LevelUiSettingButton>();
  levelNumber = self.GetComponentInChildren<LevelUiLevelNumber>();
  skillName = self.GetComponentInChildren<LevelUiSkillName>();
  coin = self.GetComponentInChildren<LevelUiCoin>();
  hit = self.GetComponentInChildren<LevelUiHit>();
  startLevelRoot = util::SceneObjectExtension::Find(self, "Canvas/StartLevelRoot");
  windowRoot = util::SceneObjectExtension::Find(self, "Canvas/WindowRoot");

  const char* growthPath = data.user.uiName == kMenvikUi ? kGrowthMenvik : kGrowth;
  growth = util::ResourcesUtil::Instantiate(growthPath, startLevelRoot.Get());

  if (LevelUiClearLevel* c = clearLevel.Get()) c->Initialize();
  if (LevelUiFailLevel* f = failLevel.Get()) f->Initialize();
  if (LevelUiRetryButton* r = retryButton.Get()) r->StartLevel();
  if (LevelUiSettingButton* s = settingButton.Get()) s->StartLevel();
  if (LevelUiLevelNumber* n = levelNumber.Get()) n->StartLevel(data, menvik);
  if (LevelUiSkillName* s = skillName.Get()) s->StartLevel();
  // The growth panel's own start belongs to the panel.
  if (LevelUiCoin* c = coin.Get()) c->StartLevel(data);
}

void LevelUi::StartSkillPreview(Data&) {
  if (LevelUiRetryButton* r = retryButton.Get()) SetShown(r->_root, false);
}

host::Routine LevelUi::CoStartSkillPreview(Data& data) {
  host::Ref<host::SceneObject> overlay = util::ResourcesUtil::Instantiate(kTutorial, startLevelRoot.Get());
  // The overlay's own start belongs to the tutorial.
  while (!data.input.pointerDown) co_yield nullptr;
  if (host::SceneObject* o = overlay.Get()) o->GetScene().Destroy(*o);
}

void LevelUi::EndSkillPreview(Data&) { SetShown(growth, false); }

void LevelUi::OnOpenRewardSkill() {
  if (LevelUiLevelNumber* n = levelNumber.Get()) SetShown(n->_root, false);
  if (LevelUiSettingButton* s = settingButton.Get()) SetShown(s->_root, false);
}

host::Routine LevelUi::CoOpenRewardSkill(Data& data) {
  host::Routine window = CoRunWindow(data, kRewardSkill);
  co_yield std::move(window);
}

host::Routine LevelUi::CoClearLevel(Data& data) {
  if (data.level.debugSkipLoopEndEffect) co_return;
  LevelUiClearLevel* banner = clearLevel.Get();
  if (!banner) co_return;
  host::Routine run = banner->CoClearLevel(data);
  co_yield std::move(run);
}

host::Routine LevelUi::CoFailLevel(Data& data) {
  LevelUiFailLevel* banner = failLevel.Get();
  if (!banner) co_return;
  host::Routine run = banner->CoFailLevel(data);
  co_yield std::move(run);
}

host::Routine LevelUi::CoOpenSettingWindow(Data& data) {
  const float timeScale = util::TimeUtil::TimeScale();
  util::TimeUtil::SetTimeScale(0.f);
  host::Routine window = CoRunWindow(data, kSettingWindow);
  co_yield std::move(window);
  util::TimeUtil::SetTimeScale(timeScale);
}

host::Routine LevelUi::CoOpenNetworkErrorWindow(Data& data, bool networkReachable) {
  if (networkReachable) co_return;
  host::Routine window = CoRunWindow(data, kNetworkErrorWindow);
  co_yield std::move(window);
}

void LevelUi::DamagePlayer() {
  if (LevelUiSkillName* s = skillName.Get()) s->SetSkill(nullptr);
}

host::Routine LevelUi::CoRunWindow(Data& data, const char* path) {
  // A window ships as its own template; until the template exists the
  // slot closes at once.
  if (!util::ResourcesUtil::Exists(path)) {
    host::Log::Info(std::string("[LevelUi] no window ") + path);
    co_return;
  }
  host::Ref<host::SceneObject> window = util::ResourcesUtil::Instantiate(path, windowRoot.Get());
  if (!window) co_return;
  if (UiWindow* w = window->GetComponentInChildren<UiWindow>()) {
    host::Routine open = w->CoOpen(data);
    co_yield std::move(open);
  }
  if (host::SceneObject* o = window.Get()) o->GetScene().Destroy(*o);
}

}  // namespace drawfight
