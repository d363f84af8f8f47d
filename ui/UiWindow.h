#pragma once
// "UiWindow": the base of the interface's windows (settings, network error,
// reward skill). The HUD creates a window's template under its window root,
// runs CoOpen to its end (the window has closed) and destroys it.
#include "engine/core/routine.h"
#include "engine/core/scene.h"

namespace drawfight {

struct Data;

class UiWindow : public host::Component {
 public:
  /// Opens the window and ends when it has closed. The base closes at once.
  virtual host::Routine CoOpen(Data& data);
};

}  // namespace drawfight
