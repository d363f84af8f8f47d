/*
 * Turns pointer notifications into pressed and hover flags, a tint and listener calls. The pointer
 * hooks only record state, LateUpdate picks the colour from it, and a click runs through Click, so
 * calls from code meet the same checks.
 */
#include "engine/ui/button.h"

#include "engine/ui/canvas_group.h"

namespace host {

void Button::Awake() {
  if (!targetGraphic) targetGraphic = &Object();
}

UiGraphic* Button::Target() const {
  SceneObject* o = targetGraphic.Get();
  return o ? o->GetComponent<UiGraphic>() : nullptr;
}

bool Button::IsInteractable() const { return interactable && GroupStateOf(Object()).interactable; }

void Button::OnDisable() {
  // Both flags are cleared so the button does not come back looking held or hovered.
  pressed_ = false;
  hovered_ = false;
  if (UiGraphic* g = Target()) g->tint = glm::vec4(1.0f);
}

// The tint follows the state once per frame, after the game's own updates.
void Button::LateUpdate() {
  UiGraphic* g = Target();
  if (g == nullptr) return;
  // The order sets the priority: disabled beats pressed, and pressed beats hovered.
  if (!IsInteractable()) {
    g->tint = disabledColor;
  } else if (pressed_) {
    g->tint = pressedColor;
  } else if (hovered_) {
    g->tint = highlightedColor;
  } else {
    g->tint = normalColor;
  }
}

std::size_t Button::AddListener(std::function<void()> listener) {
  listeners_.push_back(std::move(listener));
  return listeners_.size() - 1;
}

void Button::Click() {
  if (!IsInteractable() || !IsActiveAndEnabled()) return;
  // A listener may add listeners or destroy the button: call a copy.
  const auto listeners = listeners_;
  // Calling an empty std::function would throw, so empty entries are skipped.
  for (const auto& listener : listeners)
    if (listener) listener();
}

void Button::OnPointerDown(const UiPointerEvent&) { pressed_ = IsInteractable(); }
void Button::OnPointerUp(const UiPointerEvent&) { pressed_ = false; }
void Button::OnPointerEnter(const UiPointerEvent&) { hovered_ = true; }
void Button::OnPointerExit(const UiPointerEvent&) { hovered_ = false; }
void Button::OnPointerClick(const UiPointerEvent&) { Click(); }

}  // namespace host
