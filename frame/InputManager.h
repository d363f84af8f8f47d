#pragma once
// Turns the platform's pointer events (one finger, or the mouse) into the
// per-frame flags of InputData that the level polls, and clears the one-frame
// flags after the frame's updates.
#include "frame/records/Data.h"
#include "host/input.h"
#include "host/scene.h"

namespace drawfight {

class InputManager : public host::Component {
 public:
  /// Gives the manager the record it fills; before this, events are dropped.
  void Initialize(Data& data);

  void OnPointerDown(const glm::vec3& position);
  void OnPointerUp(const glm::vec3& position);
  /// Press and release on the surface (a click).
  void OnPointerClick(const glm::vec3& position);
  void OnBeginDrag();
  void OnEndDrag();
  /// After the frame's updates: the one-frame flags go back to false.
  void ClearFrameFlags();

  void Awake() override;
  void OnDestroy() override;

 private:
  void Handle(const host::PointerEvent& event);

  Data* _data = nullptr;
  bool _moved = false;  // the pointer moved since it went down (a drag)
  bool _hooked = false;
};

}  // namespace drawfight
