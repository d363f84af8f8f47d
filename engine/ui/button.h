#pragma once
// "Button": a clickable control that tints its target graphic.
//
//   {"type": "Button", "interactable": true, "targetGraphic": "",
//    "normalColor": [1,1,1,1], "highlightedColor": [0.96,0.96,0.96,1],
//    "pressedColor": [0.78,0.78,0.78,1], "disabledColor": [0.78,0.78,0.78,0.5]}
//
// `targetGraphic` is a path to an object with an "Image" (or any graphic);
// "" is the button's own object. Clicks call the listeners in order. A
// button under a "CanvasGroup" that is not interactable acts as if it were not.
#include <functional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/events.h"
#include "engine/ui/graphics.h"

namespace host {

class Button : public Component, public UiPointerHandler {
 public:
  bool interactable = true;
  Ref<SceneObject> targetGraphic;
  glm::vec4 normalColor{1.0f};
  glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;

  /// Adds a click listener; returns its index.
  std::size_t AddListener(std::function<void()> listener);
  void RemoveAllListeners() { listeners_.clear(); }
  bool Pressed() const { return pressed_; }
  /// `interactable`, and no canvas group above switches it off.
  bool IsInteractable() const;
  /// Calls the listeners as if clicked (when interactable).
  void Click();

  void OnPointerDown(const UiPointerEvent&) override;
  void OnPointerUp(const UiPointerEvent&) override;
  void OnPointerEnter(const UiPointerEvent&) override;
  void OnPointerExit(const UiPointerEvent&) override;
  void OnPointerClick(const UiPointerEvent&) override;

 private:
  UiGraphic* Target() const;
  std::vector<std::function<void()>> listeners_;
  bool pressed_ = false;
  bool hovered_ = false;
};

}  // namespace host
