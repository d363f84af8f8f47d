#pragma once
// "LevelStageTrain": a train that passes through the back of the stage. Its
// "Root" child is hidden during the start screen and for 3–5 s, then runs
// 4 units/s along world −Z until it has come 80 units (about 20 s), stays
// shown at the end of its run for another 3–5 s, and starts again. It pushes
// what it meets and deals no damage.
#include "stage/LevelStageVehicle.h"

namespace drawfight {

class LevelStageTrain : public LevelStageVehicle {
 public:
  static constexpr float kSpeed = 4.f;       ///< world units per second
  static constexpr float kRunLength = 80.f;  ///< local-Z travel of one run
  static constexpr float kMinWait = 3.f, kMaxWait = 5.f;

 protected:
  VehicleRun Run() const override;
};

}  // namespace drawfight
