/*
 * Gives the shared vehicle routine the car's run values and spins its wheels on each driven frame.
 */
#include "stage/LevelStageCar.h"

#include <glm/gtc/quaternion.hpp>

namespace drawfight {

VehicleRun LevelStageCar::Run() const {
  return {kSpeed, kRunLength, 0, kMinWait, kMaxWait, false, true};
}

void LevelStageCar::Drove(float seconds) {
  // A frame of 0.02 s gives 36°, applied about world Z.
  const glm::quat turn = glm::angleAxis(glm::radians(kWheelTurn * seconds), glm::vec3(0, 0, 1));
  for (const host::Ref<host::SceneObject>& wheel : _wheels) {
    if (host::SceneObject* w = wheel.Get()) w->SetRotation(turn * w->Rotation());
  }
}

}  // namespace drawfight
