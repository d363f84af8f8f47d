#include <algorithm>

#include "engine/ui/ui.h"

namespace host {
namespace {

glm::vec4 Intersect(glm::vec4 a, glm::vec4 b) {
  if (a.z < 0) return b;
  if (b.z < 0) return a;
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// A visited rectangle's LocalRect and ContentMapping, handed to its children
// so that each rectangle is placed once instead of once per descendant.
struct RectFrame {
  glm::vec4 localRect;
  UiMapping mapping;
};

// `parent` is null for the canvas itself; `scale` is the canvas's ScaleFactor.
void Visit(SceneObject& object, UiDrawState state, const RectFrame* parent, float scale,
           const std::function<void(UiGraphic&, const UiDrawState&)>& visit) {
  if (!object.ActiveSelf() || object.IsDestroyed()) return;
  RectTransform* rect = object.GetComponent<RectTransform>();
  if (rect == nullptr) return;  // a plain object under a canvas draws nothing, nor does its subtree
  for (const CanvasGroup* g : object.GetComponents<CanvasGroup>()) {
    if (!g->Enabled()) continue;
    state.group.alpha *= g->alpha;
    state.group.interactable = state.group.interactable && g->interactable;
    state.group.blocksRaycasts = state.group.blocksRaycasts && g->blocksRaycasts;
  }
  // ScreenRect's arithmetic, from the parent's placement.
  RectFrame frame;
  if (parent) {
    frame.localRect = rect->LocalRectIn(parent->localRect);
    frame.mapping = rect->ContentMappingIn(parent->mapping, frame.localRect);
  } else {
    frame.localRect = rect->LocalRect();
    frame.mapping = rect->ContentMapping();
  }
  state.screenRect = frame.mapping.Apply(frame.localRect) * scale;
  state.turn = state.turn * rect->OwnTurn(state.screenRect);
  for (UiGraphic* g : object.GetComponents<UiGraphic>())
    if (g->Enabled()) visit(*g, state);
  if (RectMask2D* mask = object.GetComponent<RectMask2D>(); mask && mask->Enabled()) {
    state.clip = Intersect(state.clip, state.turn.Bounds(state.screenRect));
  }
  for (size_t i = 0; i < object.ChildCount(); ++i) Visit(object.Child(i), state, &frame, scale, visit);
}

}  // namespace

std::vector<Canvas*> CanvasesInDrawOrder(HostContext& context) {
  // The scene's canvases are kept in tree order: scene order without a walk.
  std::vector<Canvas*> canvases;
  for (Canvas* c : context.scene.ComponentsOfType<Canvas>())
    if (c->Enabled() && c->Object().ActiveInHierarchy() && c->IsRoot()) canvases.push_back(c);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return canvases;
}

void ForEachGraphic(Canvas& canvas, const std::function<void(UiGraphic&, const UiDrawState&)>& visit) {
  ApplyLayout(canvas.Object());
  const RectTransform* rect = canvas.Object().GetComponent<RectTransform>();
  const Canvas* root = rect ? rect->RootCanvas() : nullptr;
  Visit(canvas.Object(), UiDrawState{}, nullptr, root ? root->ScaleFactor() : 1.0f, visit);
}

}  // namespace host
