/*
 * Turns debug keys into flags on the level record and steps of the user's level, which are saved
 * at once. The keys are tested independently, so several can act in one frame.
 */
#include "services/DebugManager.h"

#include "records/Data.h"

namespace corvel {

void DebugManager::UpdateEvent(drawfight::Data& data) {
  if (!_settings.Active() || !_keyDown) return;
  drawfight::LevelData& level = data.level;
  if (_keyDown('R')) {
    level.retry = true;
    level.debugSkipLoopEndEffect = true;
  }
  if (_keyDown('E')) {
    level.cleared = true;
    level.debugSkipLoopEndEffect = true;
  }
  if (_keyDown('W')) {
    level.failed = true;
    level.debugSkipLoopEndEffect = true;
  }
  if (_keyDown('F')) {
    // At the highest level F changes nothing but still saves and replays.
    if (data.user.level < progression::UserData::kMaxLevel) data.user.level += 1;
    (void)data.user.Save();
    level.retry = true;
  }
  if (_keyDown('D')) {
    // The catalogue wraps level numbers, but the first level is the floor.
    if (data.user.level > 1) data.user.level -= 1;
    (void)data.user.Save();
    level.retry = true;
  }
}

}  // namespace corvel
