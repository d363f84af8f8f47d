#include "input/InputManager.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "records/Data.h"
#include "engine/core/context.h"
#include "engine/ui/events.h"
#include "platform/format.h"
#include "platform/log.h"

namespace drawfight {

void InputManager::Initialize(Data& data) {
  _data = &data;
  _pressed = false;
  _clickEligible = false;
  _onInterface = false;
  if (_hooked) return;
  _hooked = true;
  host::HostContext& context = host::HostContext::Current();
  // The hooks stay in the context; once the component is gone they do nothing.
  host::Ref<InputManager> self(this);
  context.hooks.pointer.push_back([self](const host::PointerEvent& event) {
    if (InputManager* manager = self.Get()) manager->HandlePointerEvent(event);
  });
  context.hooks.afterFrame.push_back([self] {
    if (InputManager* manager = self.Get()) manager->ClearFrameFlags();
  });
}

void InputManager::HandlePointerEvent(const host::PointerEvent& event) {
  if (!_data) return;
  const bool finite = std::isfinite(event.x) && std::isfinite(event.y);
  if (!finite) {
    host::Log::Error(host::Format("[InputManager.HandlePointerEvent] pointer event at ({0}, {1}) refused", event.x,
                                  event.y));
    if (event.kind != host::PointerEvent::Kind::Up) return;
  }
  const glm::vec3 position = finite ? glm::vec3(event.x, event.y, 0.f) : _lastPosition;
  // A press that lands on the interface (a button, an open window's panel)
  // belongs to it from down to up: the game never sees it as a stroke. A
  // press that began on the game keeps going to the game wherever it moves.
  if (event.kind == host::PointerEvent::Kind::Down && !_pressed) _onInterface = OnInterface(position);
  if (_onInterface) {
    if (event.kind == host::PointerEvent::Kind::Up) _onInterface = false;
    return;
  }
  _lastPosition = position;
  _data->input.pointerPosition = position;
  switch (event.kind) {
    case host::PointerEvent::Kind::Down:
      _pressed = true;
      _clickEligible = true;
      _pressPosition = position;
      OnPointerDown(position);
      break;
    case host::PointerEvent::Kind::Move:
      if (!_pressed) break;
      if (!_data->input.drag && glm::length(position - _pressPosition) >= kDragThreshold) {
        _clickEligible = false;
        OnBeginDrag();
      }
      if (_data->input.drag) OnDrag();
      break;
    case host::PointerEvent::Kind::Up:
      // An up without a press (a finger that went down before the game
      // listened) has nothing to end.
      if (!_pressed) break;
      _pressed = false;
      OnPointerUp(position);
      if (_clickEligible) OnPointerClick(position);
      if (_data->input.drag) OnEndDrag();
      break;
  }
}

bool InputManager::OnInterface(const glm::vec3& position) {
  host::HostContext* context = host::HostContext::TryCurrent();
  return context && host::UiEventSystem::Raycast(*context, glm::vec2(position)) != nullptr;
}

void InputManager::OnPointerDown(const glm::vec3& position) {
  InputData& input = _data->input;
  input.justPointerDown = true;
  input.justPointerDownPosition = position;
  input.pointerDown = true;
}

void InputManager::OnPointerUp(const glm::vec3& position) {
  InputData& input = _data->input;
  input.justPointerUp = true;
  input.justPointerUpPosition = position;
  input.pointerDown = false;
}

void InputManager::OnPointerClick(const glm::vec3& position) {
  InputData& input = _data->input;
  input.clicked = true;
  input.clickPosition = position;
}

void InputManager::OnBeginDrag() {
  InputData& input = _data->input;
  input.justBeginDrag = true;
  input.drag = true;
}

void InputManager::OnDrag() {}

void InputManager::OnEndDrag() {
  InputData& input = _data->input;
  input.justEndDrag = true;
  input.drag = false;
}

void InputManager::ClearFrameFlags() {
  if (!_data) return;
  InputData& input = _data->input;
  input.justPointerDown = false;
  input.justPointerUp = false;
  input.clicked = false;
  input.justBeginDrag = false;
  input.justEndDrag = false;
}

void InputManager::Register(host::ComponentRegistry& registry) { registry.Register<InputManager>("InputManager"); }

}  // namespace drawfight
