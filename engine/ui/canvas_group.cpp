/*
 * Walks from an object up through its parents and folds the enabled groups into one state, so
 * alpha 0.5 inside alpha 0.5 gives 0.25.
 */
#include "engine/ui/canvas_group.h"

namespace host {

CanvasGroupState GroupStateOf(const SceneObject& object) {
  CanvasGroupState state;
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    for (const CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
      if (!g->Enabled()) continue;
      state.alpha *= g->alpha;
      state.interactable = state.interactable && g->interactable;
      state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
    }
  }
  return state;
}

}  // namespace host
