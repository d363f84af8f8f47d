#pragma once
// "CanvasGroup": one alpha and one pointer switch for a whole subtree of the
// interface (a window fading in, a panel that must not take touches while it
// slides away).
//
//   {"type": "CanvasGroup", "alpha": 1, "interactable": true, "blocksRaycasts": true}
//
// Groups nest: alphas multiply, and a group that is not interactable or does
// not block raycasts switches that off for everything below it. A graphic
// under a group with blocksRaycasts false is invisible to the finger, as if
// its raycastTarget were off; under a group that is not interactable the
// finger still stops on it, but its controls do not react.
#include "engine/core/scene.h"

namespace host {

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;          ///< 0 transparent .. 1 as drawn
  bool interactable = true;    ///< false: buttons and scroll views below ignore the finger
  bool blocksRaycasts = true;  ///< false: the finger passes through to what lies underneath
};

/// What the groups above an object (and on it) add up to.
struct CanvasGroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

/// The combined state of every enabled group on `object` and its parents.
CanvasGroupState GroupStateOf(const SceneObject& object);

}  // namespace host
