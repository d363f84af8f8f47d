/*
 * Drives one level's interface from the start screen to the end banners. StartLevel has to run
 * first: it fills the refs that the later calls reach their parts through, and a ref left empty
 * just skips its step. The coroutines yield the banner's or window's own routine, so whoever runs
 * them waits until it has finished. Windows share CoRunWindow, which places them under windowRoot,
 * and the children there are what WindowOpen counts to hold back a new settings request. Update
 * watches the focus between those requests.
 */
#include "ui/LevelUi.h"

#include "engine/core/device.h"
#include "fighters/Player.h"
#include "records/Data.h"
#include "records/GameEvents.h"
#include "ui/CharacterUi.h"
#include "ui/LevelUiGrowth.h"
#include "ui/LevelUiTutorial.h"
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

// Finishes without waiting, so when this version runs CoRunWindow goes straight on to closing the
// window.
host::Routine UiWindow::CoOpen(Data&) { co_return; }

// Any name other than kMenvikUi falls back to the standard template.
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
  // The panel is created under startLevelRoot, so this has to follow the lookups above.
  growth = util::ResourcesUtil::Instantiate(growthPath, startLevelRoot.Get());

  if (LevelUiClearLevel* c = clearLevel.Get()) c->Initialize();
  if (LevelUiFailLevel* f = failLevel.Get()) f->Initialize();
  if (LevelUiRetryButton* r = retryButton.Get()) r->StartLevel();
  if (LevelUiSettingButton* s = settingButton.Get()) s->StartLevel();
  if (LevelUiLevelNumber* n = levelNumber.Get()) n->StartLevel(data, menvik);
  if (LevelUiSkillName* s = skillName.Get()) s->StartLevel();
  if (host::SceneObject* g = growth.Get()) {
    if (LevelUiGrowth* panel = g->GetComponent<LevelUiGrowth>()) panel->StartLevel(data);
  }
  if (LevelUiCoin* c = coin.Get()) c->StartLevel(data);
}

// Needs StartLevel first, because the button's _root is looked up there.
void LevelUi::StartSkillPreview(Data&) {
  if (LevelUiRetryButton* r = retryButton.Get()) SetShown(r->_root, false);
}

host::Routine LevelUi::CoStartSkillPreview(Data& data) {
  host::Ref<host::SceneObject> overlay = util::ResourcesUtil::Instantiate(kTutorial, startLevelRoot.Get());
  if (host::SceneObject* o = overlay.Get()) {
    if (LevelUiTutorial* tutorial = o->GetComponent<LevelUiTutorial>()) tutorial->Set(data);
  }
  // A press ends it, also one released within its own frame (a quick tap:
  // the pointer is no longer down, but the press happened).
  while (!data.input.pointerDown && !data.input.justPointerDown) co_yield nullptr;
  // Read through the ref again, since frames have passed in the wait and the overlay may already
  // be gone.
  if (host::SceneObject* o = overlay.Get()) o->GetScene().Destroy(*o);
}

void LevelUi::EndSkillPreview(Data& data) {
  // The panel is hidden, not destroyed, so `growth` still refers to it afterwards.
  SetShown(growth, false);
  // The player's name label goes with the start screen.
  Player* player = data.level.player.Get();
  host::SceneObject* label = player ? player->ui.Get() : nullptr;
  CharacterUi* characterUi = label ? label->GetComponent<CharacterUi>() : nullptr;
  if (characterUi && characterUi->characterName) SetShown(characterUi->characterName->_root, false);
}

// Hides the visible parts only; no method of LevelUi turns them back on.
void LevelUi::OnOpenRewardSkill() {
  if (LevelUiLevelNumber* n = levelNumber.Get()) SetShown(n->_root, false);
  if (LevelUiSettingButton* s = settingButton.Get()) SetShown(s->_root, false);
}

host::Routine LevelUi::CoOpenRewardSkill(Data& data) {
  host::Routine window = CoRunWindow(data, kRewardSkill, nullptr);
  co_yield std::move(window);
}

host::Routine LevelUi::CoClearLevel(Data& data) {
  // Leaves before the banner is touched, so neither the confetti nor the waiting time takes place.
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
  // The window owns the pause while it is open: nothing else changes the
  // time scale meanwhile, and closing gives back what the game would have
  // had (a hit's slow motion that ended behind the window ends at 1).
  util::TimeUtil::PauseHold pause;
  // `pause` is a local of this coroutine, so it is held across the yield and let go only when the
  // coroutine ends or is destroyed.
  host::Routine window = CoRunWindow(data, kSettingWindow, "settings");
  co_yield std::move(window);
}

host::Routine LevelUi::CoOpenNetworkErrorWindow(Data& data, bool networkReachable) {
  if (networkReachable) co_return;
  host::Routine window = CoRunWindow(data, kNetworkErrorWindow, "network_error");
  co_yield std::move(window);
}

bool LevelUi::WindowOpen() const {
  const host::SceneObject* windows = windowRoot.Get();
  return windows && windows->ChildCount() > 0;
}

bool LevelUi::TakeSettingsRequest() {
  // With a window open the call ends here, and the back press is not taken from the device.
  if (WindowOpen()) return false;
  const bool gear = settingButton && settingButton->justClicked;
  // All three causes are read before they are combined. Written as one `||` chain, a click on the
  // gear would skip TakeBackPress and leave the press to open the settings a second time later.
  const bool back = host::Device::Current().TakeBackPress();
  const bool focus = _focusLost;
  _focusLost = false;
  return gear || back || focus;
}

void LevelUi::Update() {
  const bool focused = host::Device::Current().focused;
  // Only the change from focused to unfocused sets the flag, and it stays set until
  // TakeSettingsRequest takes it. Focus lost in one frame and regained two frames later therefore
  // still counts, while a long absence counts once.
  if (_focused && !focused) _focusLost = true;
  _focused = focused;
}

void LevelUi::DamagePlayer() {
  if (LevelUiSkillName* s = skillName.Get()) s->SetSkill(nullptr);
}

host::Routine LevelUi::CoRunWindow(Data& data, const char* path, const char* traceName) {
  // A window ships as its own template; until the template exists the
  // slot closes at once.
  if (!util::ResourcesUtil::Exists(path)) {
    host::Log::Info(std::string("[LevelUi] no window ") + path);
    co_return;
  }
  host::Ref<host::SceneObject> window = util::ResourcesUtil::Instantiate(path, windowRoot.Get());
  // Ends before the opening is reported, so the trace gets no opening without a window behind it.
  if (!window) co_return;
  if (traceName) data.game.Emit(game_event::kWindowOpen, {{"window", traceName}});
  // A template without a UiWindow in it has nothing to wait for: it is reported as opened and
  // closed, then destroyed in the same pass.
  if (UiWindow* w = window->GetComponentInChildren<UiWindow>()) {
    host::Routine open = w->CoOpen(data);
    co_yield std::move(open);
  }
  if (traceName) data.game.Emit(game_event::kWindowClose, {{"window", traceName}});
  // The window may have been destroyed while its routine ran, hence the second look through the
  // ref.
  if (host::SceneObject* o = window.Get()) o->GetScene().Destroy(*o);
}

}  // namespace drawfight
