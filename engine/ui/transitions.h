#pragma once
// Interface transitions as routines for a RoutineRunner: fades, slides and
// scale pops. Each starts from the target's value at its first step, moves it
// along an easing curve and lands exactly on the end value; a target that is
// destroyed meanwhile ends the routine quietly. Time is unscaled by default
// (windows animate over a paused game); pass realTime = false for game time.
//
//   host::Routine open = host::CoShow(window, 0.25f);
//   host::RoutineRunner::On(canvas).StartRoutine(std::move(open));
//
// Run a transition that deactivates its object (CoHide) on a runner above
// that object: a deactivated object's runner drops its routines.
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"

namespace host {

enum class UiEase : std::uint8_t { Linear, InCubic, OutCubic, InOutCubic, OutBack };

/// The eased fraction of t in [0, 1] (OutBack overshoots by about 10 % before settling on 1).
float EaseFraction(UiEase ease, float t);

/// Runs `seconds` of frames, calling `apply(fraction)` with the eased fraction each frame,
/// 0 on the first step and exactly 1 on the last. `apply` returns false to stop early.
Routine CoTween(float seconds, UiEase ease, bool realTime, std::function<bool(float)> apply);

/// The group's alpha from where it is to `to`.
Routine CoFade(Ref<CanvasGroup> group, float to, float seconds, UiEase ease = UiEase::OutCubic,
               bool realTime = true);
/// A graphic's colour alpha from where it is to `to`.
Routine CoFadeGraphic(Ref<UiGraphic> graphic, float to, float seconds, UiEase ease = UiEase::OutCubic,
                      bool realTime = true);
/// The rectangle's anchoredPosition from where it is to `to` (canvas units).
Routine CoSlide(Ref<RectTransform> rect, glm::vec2 to, float seconds, UiEase ease = UiEase::OutCubic,
                bool realTime = true);
/// The object's local scale from where it is to `to`.
Routine CoScale(Ref<SceneObject> object, glm::vec3 to, float seconds, UiEase ease = UiEase::OutBack,
                bool realTime = true);
/// Opens a window: activates the group's object, fades it in and lets the
/// finger act on it only once it is fully shown.
Routine CoShow(Ref<CanvasGroup> group, float seconds, bool realTime = true);
/// Closes a window: the finger stops acting on it at once, it fades out and
/// its object is deactivated.
Routine CoHide(Ref<CanvasGroup> group, float seconds, bool realTime = true);

}  // namespace host
