/*
 * Routes pointer events from the context's hook to handler components on scene objects. Each event
 * is raycast first, then hover is updated, then the down, move or up step runs. A press fixes
 * which objects receive the up and the drag until release, wherever the finger goes meanwhile.
 * Targets are held as Refs between events because objects can vanish in the meantime.
 */
#include "engine/ui/events.h"

#include <glm/geometric.hpp>

#include "engine/core/context.h"
#include "engine/ui/ui.h"

namespace host {
namespace {

bool Inside(glm::vec2 p, glm::vec4 clip) {
  // A negative clip width means no clipping; points on the edges count as inside.
  return clip.z < 0 || (p.x >= clip.x && p.y >= clip.y && p.x <= clip.x + clip.z && p.y <= clip.y + clip.w);
}

// The first enabled handler on the object or up its parents that passes `accept`.
template <typename Accept>
SceneObject* FindHandlerObject(SceneObject* start, Accept accept) {
  for (SceneObject* o = start; o; o = o->Parent()) {
    for (size_t i = 0; i < o->ComponentCount(); ++i) {
      Component& c = o->ComponentAt(i);
      auto* handler = dynamic_cast<UiPointerHandler*>(&c);
      // A disabled handler does not end the search, so a component further up can still take the
      // event.
      if (handler && c.IsActiveAndEnabled() && accept(*handler)) return o;
    }
  }
  return nullptr;
}

SceneObject* AnyHandler(SceneObject* start) {
  return FindHandlerObject(start, [](UiPointerHandler&) { return true; });
}
SceneObject* DragHandler(SceneObject* start) {
  return FindHandlerObject(start, [](UiPointerHandler& h) { return h.HandlesDrag(); });
}

// Calls `fn` on every active handler of one object.
template <typename Fn>
void Notify(SceneObject* object, Fn fn) {
  if (object == nullptr) return;
  // Handlers are gathered before the first call, so changes to the component list during a call
  // cannot upset the loop.
  std::vector<Ref<Component>> handlers;
  for (size_t i = 0; i < object->ComponentCount(); ++i)
    if (dynamic_cast<UiPointerHandler*>(&object->ComponentAt(i))) handlers.emplace_back(&object->ComponentAt(i));
  // Refs: a handler may destroy or deactivate things while being notified.
  for (auto& ref : handlers) {
    Component* c = ref.Get();
    if (c && c->IsActiveAndEnabled()) fn(*dynamic_cast<UiPointerHandler*>(c));
  }
}

}  // namespace

UiEventSystem& UiEventSystem::Of(HostContext& context) { return context.Service<UiEventSystem>(); }

UiGraphic* UiEventSystem::Raycast(HostContext& context, glm::vec2 screen) {
  std::vector<Canvas*> canvases = CanvasesInDrawOrder(context);
  // The top-most canvas first; inside a canvas the graphic drawn last is on top.
  // A turned graphic is hit where it is drawn: the point is taken back to its upright picture.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    UiGraphic* top = nullptr;
    ForEachGraphic(**it, [&](UiGraphic& g, const UiDrawState& state) {
      if (g.raycastTarget && state.group.blocksRaycasts && Inside(screen, state.clip) &&
          g.Hits(state.turn.Inverse().Apply(screen), state.screenRect)) {
        // Later graphics overwrite earlier hits, which leaves the last one drawn.
        top = &g;
      }
    });
    if (top) return top;
  }
  return nullptr;
}

void UiEventSystem::Handle(HostContext& context, const PointerEvent& event) {
  const glm::vec2 p(event.x, event.y);
  // Must come before position is overwritten, since it needs the previous point.
  state_.delta = p - state_.position;
  state_.position = p;
  UiGraphic* hit = Raycast(context, p);
  SceneObject* hitObject = hit ? &hit->Object() : nullptr;

  // Hover: exit what is no longer under the finger, enter what newly is.
  SceneObject* newHover = AnyHandler(hitObject);
  // Handler objects are compared, not graphics: sliding from a button's image to its label sends
  // no exit or enter when both lead to the same button.
  if (newHover != hovered_.Get()) {
    Notify(hovered_.Get(), [&](UiPointerHandler& h) { h.OnPointerExit(state_); });
    hovered_ = newHover;
    Notify(newHover, [&](UiPointerHandler& h) { h.OnPointerEnter(state_); });
  }
  hoveredGraphic_ = hit;

  switch (event.kind) {
    case PointerEvent::Kind::Down: {
      down_ = true;
      state_.pressPosition = p;
      // The previous event may have been far away, and that jump is not finger movement.
      state_.delta = glm::vec2(0.0f);
      state_.dragging = false;
      // Kept apart from pressed_ so that a graphic without any handler still counts in
      // PointerOverUi.
      pressedGraphic_ = hit;
      pressed_ = AnyHandler(hitObject);
      // This can differ from pressed_: a button may get the down while a parent that handles drags
      // gets the drag.
      dragTarget_ = DragHandler(hitObject);
      Notify(pressed_.Get(), [&](UiPointerHandler& h) { h.OnPointerDown(state_); });
      break;
    }
    case PointerEvent::Kind::Move: {
      if (!down_) break;
      // Measured straight from the press point: 6 pixels right and 6 up is about 8.5, not yet a
      // drag.
      if (!state_.dragging && dragTarget_ && glm::distance(p, state_.pressPosition) >= kDragThreshold) {
        state_.dragging = true;
        Notify(dragTarget_.Get(), [&](UiPointerHandler& h) { h.OnBeginDrag(state_); });
      }
      // The move that begins a drag also delivers its first OnDrag.
      if (state_.dragging) Notify(dragTarget_.Get(), [&](UiPointerHandler& h) { h.OnDrag(state_); });
      break;
    }
    case PointerEvent::Kind::Up: {
      if (!down_) break;
      down_ = false;
      SceneObject* pressed = pressed_.Get();
      Notify(pressed, [&](UiPointerHandler& h) { h.OnPointerUp(state_); });
      if (state_.dragging) {
        Notify(dragTarget_.Get(), [&](UiPointerHandler& h) { h.OnEndDrag(state_); });
      } else if (pressed && AnyHandler(hitObject) == pressed) {
        // A click needs a release over the object that got the down, and no drag since then, even
        // one that came back.
        Notify(pressed, [&](UiPointerHandler& h) { h.OnPointerClick(state_); });
      }
      // Cleared after the notifications, so PointerOverUi can still report the press while they
      // run.
      pressed_.Reset();
      pressedGraphic_.Reset();
      dragTarget_.Reset();
      state_.dragging = false;
      break;
    }
  }
}

void InstallUiInput(HostContext& context) {
  UiEventSystem& events = UiEventSystem::Of(context);
  // A second hook would deliver every event twice.
  if (events.installed_) return;
  events.installed_ = true;
  HostContext* c = &context;
  context.hooks.pointer.push_back([c](const PointerEvent& e) { UiEventSystem::Of(*c).Handle(*c, e); });
}

}  // namespace host
