#pragma once
// The screen as the game sees it: the drawable's size in pixels and its
// density. The program keeps it current (window resizes, render scale);
// tests and --no-render runs see the phone's reference portrait screen.
#include <glm/vec2.hpp>

namespace host {

class HostContext;

struct Screen {
  static constexpr glm::ivec2 kReferenceSize{720, 1280};
  glm::ivec2 size = kReferenceSize;  ///< pixels of the drawable (the screen target)
  float dpi = 320.0f;                ///< dots per inch of the display

  /// The screen of a context (a per-context service).
  static Screen& Of(HostContext& context);
  /// The screen of the current context.
  static Screen& Current();
};

}  // namespace host
