#pragma once
// "LevelStageCar": a car that crosses the back of the stage again and again.
// Its "Root" child (the body with its kinematic rigid body) is hidden for
// 3–5 s, drives 4 units/s along world −X until it has come 30 units from
// where it started (measured along its parent's local Z, which the prop's
// template turns onto world X), hides again and waits again. While the start
// screen is up it waits where the template put it. A fighter it meets is
// pushed by the physics; the car deals no damage.
#include <vector>

#include "stage/LevelStageVehicle.h"

namespace drawfight {

class LevelStageCar : public LevelStageVehicle {
 public:
  static constexpr float kSpeed = 4.f;           ///< world units per second
  static constexpr float kRunLength = 30.f;      ///< local-Z travel of one run
  static constexpr float kWheelTurn = 1800.f;    ///< degrees per second
  static constexpr float kMinWait = 3.f, kMaxWait = 5.f;  ///< seconds

  std::vector<host::Ref<host::SceneObject>> _wheels;

 protected:
  VehicleRun Run() const override;
  /// Turns the wheels.
  void Drove(float seconds) override;
};

}  // namespace drawfight
