#pragma once
// The finger as the game polls it: turns the host's pointer events (mouse and
// touch as one finger) into the one-frame flags of InputData, and clears those
// flags after the frame's updates. It sits on the full-screen input surface
// of the game scene.
#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/core/component_registry.h"
#include "platform/input.h"
#include "engine/core/scene.h"

namespace drawfight {

struct Data;
struct InputData;

/// Fills `Data.input`. Within one frame: the pointer events (any number, in
/// arrival order) → the frame's update reads the flags → the after-frame hook
/// clears justPointerDown, justPointerUp, clicked, justBeginDrag, justEndDrag.
class InputManager : public host::Component {
 public:
  /// A held finger that moves this far from its press (pixels) starts a drag.
  static constexpr float kDragThreshold = 10.f;

  /// Stores `data` (which must outlive the component: both live for the
  /// whole run) and connects to the current host context's pointer and
  /// after-frame hooks (once).
  void Initialize(Data& data);

  // The surface's pointer handlers. Positions are screen pixels (z = 0).
  void OnPointerDown(const glm::vec3& position);
  void OnPointerUp(const glm::vec3& position);
  void OnPointerClick(const glm::vec3& position);
  void OnBeginDrag();
  void OnDrag();
  void OnEndDrag();

  /// One host pointer event, dispatched to the handlers above: a press, a
  /// move (which may begin a drag), a release (up, then click when no drag
  /// began, then end of drag). An event with a non-finite position is
  /// refused with a logged error; a release is then taken at the last good
  /// position, so the finger never stays down. A release with no finger
  /// held is ignored; a second press restarts the press. A press on an
  /// interface graphic is the interface's: none of it reaches the flags.
  void HandlePointerEvent(const host::PointerEvent& event);

  /// The after-frame hook: clears the one-frame flags.
  void ClearFrameFlags();

  static void Register(host::ComponentRegistry& registry);

  /// Whether a screen point is on an interface graphic that takes the pointer.
  static bool OnInterface(const glm::vec3& position);

 private:
  Data* _data = nullptr;
  bool _hooked = false;
  bool _pressed = false;        // a finger is down on the surface
  bool _clickEligible = false;  // no drag has begun since the press
  bool _onInterface = false;    // the finger went down on the interface
  glm::vec3 _pressPosition{0.f};
  glm::vec3 _lastPosition{0.f};
};

}  // namespace drawfight
