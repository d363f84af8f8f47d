#pragma once
// The level's retry and settings buttons; their visible part is "Root".
#include "engine/core/ref.h"
#include "ui/UiButton.h"

namespace drawfight {

/// "LevelUiRetryButton": hidden at level start and never shown again by the
/// game; a click replays the level.
class LevelUiRetryButton : public UiButton {
 public:
  host::Ref<host::SceneObject> _root;
  void StartLevel();
};

/// "LevelUiSettingButton": a click opens the settings window.
class LevelUiSettingButton : public UiButton {
 public:
  host::Ref<host::SceneObject> _root;
  void StartLevel();
};

}  // namespace drawfight
