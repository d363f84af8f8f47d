#pragma once
// The interface's pointer: the one finger (host/input.h) hits the top-most
// graphic with `raycastTarget` under it (canvases by sorting order, then the
// later drawn graphic), and the notifications go to the first component on
// that object or up its parents that handles them:
//   down, up (to the one that got the down), enter, exit (hover changes),
//   click (up over what got the down, unless the finger dragged),
//   begin drag, drag, end drag (once the finger moved 10 pixels while down).
// Only active, enabled components on active objects take part; a graphic
// clipped away by a "RectMask2D" is not hit where it is hidden.
#include <glm/vec2.hpp>
#include <vector>

#include "platform/input.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"

namespace host {

class HostContext;
class UiGraphic;

struct UiPointerEvent {
  glm::vec2 position{0.0f};       ///< screen pixels, origin bottom-left
  glm::vec2 pressPosition{0.0f};  ///< where the finger went down
  glm::vec2 delta{0.0f};          ///< pixels moved since the previous event
  bool dragging = false;
};

/// Implemented by components that react to the pointer. Every hook is optional.
class UiPointerHandler {
 public:
  virtual ~UiPointerHandler() = default;
  virtual void OnPointerDown(const UiPointerEvent&) {}
  virtual void OnPointerUp(const UiPointerEvent&) {}
  virtual void OnPointerEnter(const UiPointerEvent&) {}
  virtual void OnPointerExit(const UiPointerEvent&) {}
  virtual void OnPointerClick(const UiPointerEvent&) {}
  /// Whether this handler takes drags (the others above it then get none).
  virtual bool HandlesDrag() const { return false; }
  virtual void OnBeginDrag(const UiPointerEvent&) {}
  virtual void OnDrag(const UiPointerEvent&) {}
  virtual void OnEndDrag(const UiPointerEvent&) {}
};

/// The per-context pointer state of the interface.
class UiEventSystem {
 public:
  static constexpr float kDragThreshold = 10.0f;  ///< pixels

  /// The event system of a context (a per-context service).
  static UiEventSystem& Of(HostContext& context);

  /// Routes one pointer event of the frame.
  void Handle(HostContext& context, const PointerEvent& event);
  /// The top-most raycast graphic at a screen point, or nullptr.
  static UiGraphic* Raycast(HostContext& context, glm::vec2 screen);
  /// True while the finger is down on an interface graphic (the game then ignores it).
  bool PointerOverUi() const { return static_cast<bool>(pressed_) || static_cast<bool>(pressedGraphic_); }
  /// The graphic under the finger at the last event, or nullptr.
  UiGraphic* Hovered() const { return hoveredGraphic_.Get(); }

 private:
  friend void InstallUiInput(HostContext& context);
  bool installed_ = false;         // the pointer hook is in the context
  Ref<SceneObject> pressed_;       // the object whose handler got the down
  Ref<SceneObject> dragTarget_;    // the object whose handler takes the drag
  Ref<SceneObject> hovered_;       // object of the hovered graphic
  Ref<UiGraphic> pressedGraphic_;
  Ref<UiGraphic> hoveredGraphic_;
  UiPointerEvent state_;
  bool down_ = false;
};

/// Sends the context's pointer hook events to its interface (once per context).
void InstallUiInput(HostContext& context);

}  // namespace host
