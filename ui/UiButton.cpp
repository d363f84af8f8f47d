/*
 * Turns pointer events into flags that other code polls, and eases a target's scale from them. The
 * handlers only write flags, Update reads pointerDown for the scale, and LateUpdate drops the
 * three one-frame flags while pointerDown stays until the release.
 */
#include "ui/UiButton.h"

#include "util/Ease.h"
#include "util/TimeUtil.h"

namespace drawfight {

void UiButton::OnPointerClick(const host::UiPointerEvent&) { justClicked = true; }

void UiButton::OnPointerDown(const host::UiPointerEvent&) {
  justPointerDown = true;
  pointerDown = true;
}

void UiButton::OnPointerUp(const host::UiPointerEvent&) {
  justPointerUp = true;
  pointerDown = false;
}

void UiButton::SetActive(bool active) { SetEnabled(active); }

void UiButton::ClearFlags() {
  justClicked = justPointerDown = justPointerUp = pointerDown = false;
}

void UiButton::Update() {
  if (!pointerDownTween) return;
  host::SceneObject* target = pointerDownTweenTarget ? pointerDownTweenTarget.Get() : &Object();
  const float goal = pointerDown ? kPressedScale : 1.f;
  // It starts from the present x scale, so a release halfway through a press turns back without a
  // jump.
  const float scale = util::Ease::FixedLerp(target->LocalScale().x, goal, kTweenRatio, util::TimeUtil::UnscaledDeltaTime());
  target->SetLocalScale(glm::vec3(scale));
}

void UiButton::LateUpdate() { justClicked = justPointerDown = justPointerUp = false; }

}  // namespace drawfight
