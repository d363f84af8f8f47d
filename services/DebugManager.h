#pragma once
// The level's debug keys in a development build, read once a level frame:
// R replays the level, E clears it, W fails it (each at once, without the
// end banners), F and D go one level up or down and replay.
#include <functional>

#include "services/DebugSettings.h"

namespace drawfight {
struct Data;
}

namespace corvel {

class DebugManager {
 public:
  /// Whether a key (an upper-case letter) went down this frame.
  using KeyDown = std::function<bool(char key)>;

  DebugManager(DebugSettings settings, KeyDown keyDown) : _settings(settings), _keyDown(std::move(keyDown)) {}

  /// Applies the keys of this frame to the level and progress records; does
  /// nothing outside a development build or with the tools switched off.
  void UpdateEvent(drawfight::Data& data);

 private:
  DebugSettings _settings;
  KeyDown _keyDown;
};

}  // namespace corvel
