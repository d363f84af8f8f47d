#pragma once
// "UiButton": the base of every clickable control of the game. It keeps the
// pointer's state as flags that the game polls from its frame update instead
// of waiting for events: justPointerDown, justPointerUp and justClicked are
// true during exactly one frame's updates (cleared after them), pointerDown
// while the button is held. Enabling or disabling the button clears all four.
// With pointerDownTween the target shrinks to 0.9 while held (real time, so
// it works over a paused game).
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/ui/events.h"

namespace drawfight {

class UiButton : public host::Component, public host::UiPointerHandler {
 public:
  static constexpr float kPressedScale = 0.9f;
  static constexpr float kTweenRatio = 0.4f;

  bool pointerDownTween = true;
  host::Ref<host::SceneObject> pointerDownTweenTarget;  ///< the button's own object when not set
  bool justClicked = false;
  bool justPointerDown = false;
  bool justPointerUp = false;
  bool pointerDown = false;

  void OnPointerClick(const host::UiPointerEvent&) override;
  void OnPointerDown(const host::UiPointerEvent&) override;
  void OnPointerUp(const host::UiPointerEvent&) override;
  /// Enables or disables the button component only (not its object).
  virtual void SetActive(bool active);

  void OnEnable() override { ClearFlags(); }
  void OnDisable() override { ClearFlags(); }
  void Update() override;
  /// After the frame's updates: the one-frame flags end.
  void LateUpdate() override;

 private:
  void ClearFlags();
};

}  // namespace drawfight
