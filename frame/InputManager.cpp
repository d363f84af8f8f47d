/*
 * Pointer events arrive through a context hook and become flags in the shared input record. The
 * one-frame flags last until the after-frame hook clears them, while the held and drag states
 * persist between events. Initialize must supply the record before anything is stored.
 */
#include "frame/InputManager.h"

#include "host/context.h"

namespace drawfight {

void InputManager::Initialize(Data& data) { _data = &data; }

void InputManager::Awake() {
  // A second Awake must not add the hooks again, or each event would be handled twice.
  if (_hooked) return;
  _hooked = true;
  // The hooks outlive this component; they check that it still exists.
  host::Ref<InputManager> self(this);
  host::HostContext& context = host::HostContext::Current();
  context.hooks.pointer.push_back([self](const host::PointerEvent& event) {
    if (InputManager* input = self.Get()) input->Handle(event);
  });
  context.hooks.afterFrame.push_back([self] {
    if (InputManager* input = self.Get()) input->ClearFrameFlags();
  });
}

// Dropping the record turns every later handler call into a no-op.
void InputManager::OnDestroy() { _data = nullptr; }

void InputManager::Handle(const host::PointerEvent& event) {
  const glm::vec3 position(event.x, event.y, 0.f);
  if (_data) _data->input.pointerPosition = position;
  switch (event.kind) {
    case host::PointerEvent::Kind::Down:
      _moved = false;
      OnPointerDown(position);
      break;
    case host::PointerEvent::Kind::Move:
      // Only the first move of a press begins a drag; moves with the pointer up just update the
      // position.
      if (_data && _data->input.pointerDown && !_moved) {
        _moved = true;
        OnBeginDrag();
      }
      break;
    case host::PointerEvent::Kind::Up:
      OnPointerUp(position);
      // A drag's release sets pointer up, end of drag and click in the same frame, so a click
      // alone does not mean the pointer stayed still.
      if (_moved) OnEndDrag();
      OnPointerClick(position);
      _moved = false;
      break;
  }
}

void InputManager::OnPointerDown(const glm::vec3& position) {
  if (!_data) return;
  InputData& input = _data->input;
  input.justPointerDown = true;
  input.justPointerDownPosition = position;
  input.pointerDown = true;
}

void InputManager::OnPointerUp(const glm::vec3& position) {
  if (!_data) return;
  InputData& input = _data->input;
  input.justPointerUp = true;
  input.justPointerUpPosition = position;
  input.pointerDown = false;
}

void InputManager::OnPointerClick(const glm::vec3& position) {
  if (!_data) return;
  _data->input.clicked = true;
  _data->input.clickPosition = position;
}

void InputManager::OnBeginDrag() {
  if (!_data) return;
  _data->input.justBeginDrag = true;
  _data->input.drag = true;
}

void InputManager::OnEndDrag() {
  if (!_data) return;
  _data->input.justEndDrag = true;
  _data->input.drag = false;
}

void InputManager::ClearFrameFlags() {
  if (!_data) return;
  InputData& input = _data->input;
  // A press and release within one frame leave both flags set until here, though pointerDown is
  // already false again.
  input.justPointerDown = false;
  input.justPointerUp = false;
  input.clicked = false;
  input.justBeginDrag = false;
  input.justEndDrag = false;
}

}  // namespace drawfight
