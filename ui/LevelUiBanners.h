#pragma once
// The level's end banners: cleared (with a burst of rainbow confetti in
// front of the player) and failed. A level decided by a fall from the stage
// says so under the ribbon ("RingOut" under the banner's root), so a win or
// a loss without a last blow is not left unexplained.
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"

namespace drawfight {

struct Data;

/// "LevelUiClearLevel".
class LevelUiClearLevel : public host::Component {
 public:
  static constexpr const char* kRainbowEffect = "Effects/Rainbow";
  static constexpr int kRainbows = 5;
  static constexpr float kRainbowSeconds = 5.f;   ///< scaled
  static constexpr float kRainbowSpacing = 0.1f;  ///< scaled seconds between bursts
  static constexpr float kShowSeconds = 3.f;      ///< real seconds after the bursts

  host::Ref<host::SceneObject> _root;
  host::Ref<host::SceneObject> _ringOut;

  void Initialize();
  /// Shown with the ring-out line when the last opponent fell off the stage.
  host::Routine CoClearLevel(Data& data);
};

/// "LevelUiFailLevel".
class LevelUiFailLevel : public host::Component {
 public:
  static constexpr float kShowSeconds = 3.f;  ///< game time

  host::Ref<host::SceneObject> _root;
  host::Ref<host::SceneObject> _ringOut;

  void Initialize();
  /// Shown with the ring-out line when the player fell off the stage.
  host::Routine CoFailLevel(Data& data);
};

/// Finds "RingOut" under a banner's root (null when the banner has none).
host::SceneObject* FindRingOut(const host::Ref<host::SceneObject>& root);

/// A banner's entrance on its runner: from 0.6 to full size, overshooting.
void PopIn(host::SceneObject& banner);

}  // namespace drawfight
