#pragma once
// "SafeArea": keeps its rectangle on the part of the screen that no notch,
// rounded corner or system bar covers, as the screen reports it
// (Screen::safeArea). Put it on a full-screen child of a root canvas and the
// buttons and labels inside it.
//
//   {"type": "SafeArea"}
//
// Before each layout pass its anchors become the safe area's fractions of
// the screen, with no offsets; a screen without a reported safe area gives
// the whole screen.
#include "engine/core/scene.h"

namespace host {

class SafeArea : public Component {
 public:
  /// Sets the object's RectTransform to the current safe area.
  void Fit();
};

}  // namespace host
