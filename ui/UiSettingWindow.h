#pragma once
// "Ui/SettingWindow": the settings window, opened from the level's gear with
// the game stopped. It pops in over real time, then polls its controls once
// per frame: the close button, the sound and vibration switches (each flip
// is saved at once) and the credit panel, which a switch collapses again.
#include <string>

#include "engine/core/ref.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "ui/UiButton.h"
#include "ui/UiWindow.h"

namespace drawfight {

/// A sound or vibration switch: an icon ("Icon") and a label ("Text") that
/// show the stored flag. A missing icon or label is skipped.
class UiSettingSwitchButton : public UiButton {
 public:
  std::string _onSprite;
  std::string _offSprite;
  host::Ref<host::UiImage> _iconImage;
  host::Ref<host::UiText> _text;

  /// Finds the icon and label when not set and shows the flag.
  void OnOpen(Data& data);
  void SetIcon(Data& data);

 protected:
  virtual bool On(const Data& data) const = 0;
  virtual std::string Label(bool on) const = 0;
};

class UiSettingSoundButton final : public UiSettingSwitchButton {
 public:
  /// "声音:开" / "声音:关".
  static std::string LabelFor(bool on);

 protected:
  bool On(const Data& data) const override;
  std::string Label(bool on) const override { return LabelFor(on); }
};

class UiSettingVibrationButton final : public UiSettingSwitchButton {
 public:
  /// "震动:开   " / "震动:关    " (the trailing spaces keep the two widths alike).
  static std::string LabelFor(bool on);

 protected:
  bool On(const Data& data) const override;
  std::string Label(bool on) const override { return LabelFor(on); }
};

/// The credit panel: collapsed to a button ("ButtonRoot"), expanded to the
/// credit text ("CreditRoot").
class UiCreditButton final : public UiButton {
 public:
  static constexpr glm::vec2 kCollapsed{500.f, 100.f};  ///< canvas units
  static constexpr glm::vec2 kExpanded{500.f, 190.f};

  host::Ref<host::RectTransform> _rectTransform;
  host::Ref<host::SceneObject> _buttonRoot;
  host::Ref<host::SceneObject> _creditRoot;

  void OnOpen();
  void Show();
  void Hide();
  bool Expanded() const;

 private:
  void SetLook(glm::vec2 size, bool expanded);
};

class UiSettingWindow final : public UiWindow {
 public:
  static constexpr float kPopSeconds = 0.2f;

  host::Routine CoOpen(Data& data) override;
};

}  // namespace drawfight
