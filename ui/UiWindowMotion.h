#pragma once
// The windows' shared motion: a panel pops in by scaling from 0 to 1 with an
// out-back curve (a slight overshoot, then exactly 1).
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"

namespace drawfight {

class UiWindowMotion {
 public:
  /// Scales `root` uniformly 0 → 1 over `seconds` (real time when `realTime`,
  /// so it plays over a stopped game). Ends at scale 1; a root destroyed
  /// meanwhile ends it.
  static host::Routine CoPopIn(host::SceneObject& root, float seconds, bool realTime);
};

}  // namespace drawfight
