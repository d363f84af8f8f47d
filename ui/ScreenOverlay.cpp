/*
 * Projects world points to the screen through the level's rig, giving (0, 0) without one.
 */
#include "ui/ScreenOverlay.h"

#include "frame/LevelRig.h"
#include "frame/LevelUtil.h"

namespace drawfight {

glm::vec2 ScreenOverlayPoint(const Data& data, const glm::vec3& world) {
  const LevelRig* rig = LevelUtil::Rig(data);
  return rig ? rig->WorldToScreen(world) : glm::vec2(0.f);
}

}  // namespace drawfight
