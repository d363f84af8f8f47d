/*
 * CoTween is the clock beneath the other routines: it yields once per frame, adds up the elapsed
 * time and hands an eased fraction to a callback. The fades, CoSlide and CoScale read their start
 * value, then yield a CoTween whose callback writes the blend. CoShow and CoHide wrap CoFade
 * between changes to the window's flags and active state. Targets are held as Ref and tested again
 * after a yield, since they may be gone by then.
 */
#include "engine/ui/transitions.h"

#include <algorithm>
#include <glm/common.hpp>

#include "engine/core/context.h"

namespace host {

float EaseFraction(UiEase ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case UiEase::InCubic:
      return t * t * t;
    case UiEase::OutCubic: {
      const float b = 1.0f - t;
      return 1.0f - b * b * b;
    }
    case UiEase::InOutCubic:
      // Both halves meet at t = 0.5, where each gives 0.5.
      return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * (1.0f - t) * (1.0f - t) * (1.0f - t);
    case UiEase::OutBack: {
      constexpr float c1 = 1.70158f, c3 = c1 + 1.0f;
      const float b = t - 1.0f;
      // At t = 0.5, b is -0.5 and the result about 1.088; at t = 0 the terms cancel to 0.
      return 1.0f + c3 * b * b * b + c1 * b * b;
    }
    case UiEase::Linear:
    default:
      return t;
  }
}

Routine CoTween(float seconds, UiEase ease, bool realTime, std::function<bool(float)> apply) {
  // Without this branch the loop below would not run, and the target would stay at its start
  // value.
  if (seconds <= 0.0f) {
    apply(1.0f);
    co_return;
  }
  if (!apply(0.0f)) co_return;
  float elapsed = 0.0f;
  // With 0.25 seconds and frames of 0.1, the fractions before easing are 0.4, 0.8 and 1.2;
  // EaseFraction clamps the last to 1.
  while (elapsed < seconds) {
    co_yield nullptr;
    const Time& time = HostContext::Current().time;
    elapsed += realTime ? time.unscaledDeltaTime : time.deltaTime;
    if (!apply(EaseFraction(ease, elapsed / seconds))) co_return;
  }
}

Routine CoFade(Ref<CanvasGroup> group, float to, float seconds, UiEase ease, bool realTime) {
  if (!group) co_return;
  // Read once, so that each frame blends from a fixed start and not from the previous frame's
  // result.
  const float from = group->alpha;
  Routine tween = CoTween(seconds, ease, realTime, [group, from, to](float f) {
    if (!group) return false;
    group->alpha = from + (to - from) * f;
    return true;
  });
  co_yield std::move(tween);
}

Routine CoFadeGraphic(Ref<UiGraphic> graphic, float to, float seconds, UiEase ease, bool realTime) {
  if (!graphic) co_return;
  const float from = graphic->color.a;
  Routine tween = CoTween(seconds, ease, realTime, [graphic, from, to](float f) {
    if (!graphic) return false;
    graphic->color.a = from + (to - from) * f;
    return true;
  });
  co_yield std::move(tween);
}

Routine CoSlide(Ref<RectTransform> rect, glm::vec2 to, float seconds, UiEase ease, bool realTime) {
  if (!rect) co_return;
  const glm::vec2 from = rect->anchoredPosition;
  Routine tween = CoTween(seconds, ease, realTime, [rect, from, to](float f) {
    if (!rect) return false;
    rect->anchoredPosition = glm::mix(from, to, f);
    return true;
  });
  co_yield std::move(tween);
}

Routine CoScale(Ref<SceneObject> object, glm::vec3 to, float seconds, UiEase ease, bool realTime) {
  if (!object) co_return;
  const glm::vec3 from = object->LocalScale();
  Routine tween = CoTween(seconds, ease, realTime, [object, from, to](float f) {
    if (!object) return false;
    // glm::mix does not clamp, so OutBack's fractions above 1 carry the scale past `to` for a
    // while.
    object->SetLocalScale(glm::mix(from, to, f));
    return true;
  });
  co_yield std::move(tween);
}

Routine CoShow(Ref<CanvasGroup> group, float seconds, bool realTime) {
  if (!group) co_return;
  // A window that is already active keeps its alpha: from 0.4 it fades on to 1.
  if (!group->Object().ActiveSelf()) group->alpha = 0.0f;  // a closed window opens from nothing
  group->Object().SetActive(true);
  group->interactable = false;
  group->blocksRaycasts = true;  // a touch during the fade lands on the window, not on the game below
  Routine fade = CoFade(group, 1.0f, seconds, UiEase::OutCubic, realTime);
  co_yield std::move(fade);
  if (group) group->interactable = true;
}

Routine CoHide(Ref<CanvasGroup> group, float seconds, bool realTime) {
  if (!group) co_return;
  group->interactable = false;
  group->blocksRaycasts = false;
  Routine fade = CoFade(group, 0.0f, seconds, UiEase::InCubic, realTime);
  co_yield std::move(fade);
  if (group) group->Object().SetActive(false);
}

}  // namespace host
