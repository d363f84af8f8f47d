/*
 * Runs the settings window and its controls. CoOpen finds the controls, sets each to its starting
 * look, waits for the pop-in and then polls the one-frame click flags until a close. The switches
 * keep no state of their own: a click flips the flag in the user record, saves it and has SetIcon
 * read it back, while the credit panel's state is just which of its two children is active.
 */
#include "ui/UiSettingWindow.h"

#include "engine/core/device.h"
#include "frame/GameWiring.h"
#include "frame/LevelUtil.h"
#include "records/Data.h"
#include "ui/UiWindowMotion.h"
#include "util/Ease.h"
#include "util/SceneObjectExtension.h"

namespace drawfight {

void UiSettingSwitchButton::OnOpen(Data& data) {
  if (host::SceneObject* icon = Object().FindPath("Icon"); icon && !_iconImage) {
    _iconImage = icon->GetComponent<host::UiImage>();
  }
  if (host::SceneObject* text = Object().FindPath("Text"); text && !_text) _text = text->GetComponent<host::UiText>();
  SetIcon(data);
}

void UiSettingSwitchButton::SetIcon(Data& data) {
  const bool on = On(data);
  // Without an on sprite the icon keeps the picture it has, and the label alone shows the state.
  if (host::UiImage* icon = _iconImage.Get(); icon && !_onSprite.empty()) icon->sprite = on ? _onSprite : _offSprite;
  if (host::UiText* text = _text.Get()) text->text = Label(on);
}

std::string UiSettingSoundButton::LabelFor(bool on) { return on ? "声音:开" : "声音:关"; }
bool UiSettingSoundButton::On(const Data& data) const { return data.user.sound; }

std::string UiSettingVibrationButton::LabelFor(bool on) { return on ? "震动:开   " : "震动:关    "; }
bool UiSettingVibrationButton::On(const Data& data) const { return data.user.vibration; }

void UiCreditButton::OnOpen() {
  _rectTransform = Object().GetComponent<host::RectTransform>();
  _buttonRoot = util::SceneObjectExtension::Find(Object(), "ButtonRoot");
  _creditRoot = util::SceneObjectExtension::Find(Object(), "CreditRoot");
  Hide();
}

void UiCreditButton::Show() { SetLook(kExpanded, true); }
void UiCreditButton::Hide() { SetLook(kCollapsed, false); }
bool UiCreditButton::Expanded() const { return _creditRoot && _creditRoot->ActiveSelf(); }

void UiCreditButton::SetLook(glm::vec2 size, bool expanded) {
  if (host::RectTransform* rect = _rectTransform.Get()) rect->SetSize(size);
  if (host::SceneObject* b = _buttonRoot.Get()) b->SetActive(!expanded);
  if (host::SceneObject* c = _creditRoot.Get()) c->SetActive(expanded);
}

host::Routine UiSettingWindow::CoOpen(Data& data) {
  host::SceneObject* root = util::SceneObjectExtension::Find(Object(), "Root");
  if (!root) co_return;
  host::Ref<UiButton> close = util::SceneObjectExtension::Find<UiButton>(*root, "CloseButton", "UiButton");
  host::Ref<UiSettingVibrationButton> vibration = root->GetComponentInChildren<UiSettingVibrationButton>(true);
  host::Ref<UiSettingSoundButton> sound = root->GetComponentInChildren<UiSettingSoundButton>(true);
  host::Ref<UiCreditButton> credit = root->GetComponentInChildren<UiCreditButton>(true);
  // Every control is optional: a missing one is skipped here and in the loop, and the rest still
  // work.
  if (UiSettingVibrationButton* v = vibration.Get()) v->OnOpen(data);
  if (UiSettingSoundButton* s = sound.Get()) s->OnOpen(data);
  if (UiCreditButton* c = credit.Get()) c->OnOpen();

  host::Routine pop = UiWindowMotion::CoPopIn(*root, kPopSeconds, true);
  co_yield std::move(pop);

  bool closed = false;
  while (true) {
    // The back key closes the window as the close button does.
    if ((close && close->justClicked) || host::Device::Current().TakeBackPress()) closed = true;
    // A close seen above ends the routine only after the yield below, so a switch clicked in the
    // same frame is still flipped and saved.
    if (UiSettingVibrationButton* v = vibration.Get(); v && v->justClicked) {
      data.user.vibration = !data.user.vibration;
      data.user.Save();
      // The buzz comes only when the flag has just gone on, as a sample of what was switched on.
      if (data.user.vibration) LevelUtil::Wiring().services->VibrateWeak();
      v->SetIcon(data);
      if (credit) credit->Hide();
    }
    if (UiSettingSoundButton* s = sound.Get(); s && s->justClicked) {
      data.user.sound = !data.user.sound;
      data.user.Save();
      s->SetIcon(data);
      if (credit) credit->Hide();
    }
    // Tested after the switches, so if both are clicked in one frame the panel ends up expanded.
    if (UiCreditButton* c = credit.Get(); c && c->justClicked) c->Show();
    co_yield nullptr;
    if (closed) co_return;
  }
}

}  // namespace drawfight
