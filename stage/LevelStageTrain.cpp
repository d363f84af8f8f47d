/*
 * Supplies the train's run values to the shared vehicle routine.
 */
#include "stage/LevelStageTrain.h"

namespace drawfight {

VehicleRun LevelStageTrain::Run() const {
  return {kSpeed, kRunLength, 2, kMinWait, kMaxWait, true, false};
}

}  // namespace drawfight
