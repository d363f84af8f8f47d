// Figures of the puppet joints' slerp drive (tests/engine_physics/JointDrive.h)
// at the normal and the slow-motion step, with and without the force cap:
// a two-body drive's error over time, and a ten-link chain's speed, reach,
// joint gaps and final error.
//
//   joint_drive_figures
#include <cfloat>
#include <cstdio>

#include "tests/engine_physics/JointDrive.h"

int main() {
  using namespace host::testing;
  for (DriveCase c : kDriveCases) {
    const TwoBodyFigures r = RunTwoBodyDrive(c);
    std::printf("two-body drive h=%g maxForce=%g: error %.3f deg at 0.1 s, %.3f at 0.3 s, %.4f at 1 s\n", c.h,
                c.maximumForce, r.errorAt[0], r.errorAt[1], r.errorAt[2]);
  }
  for (DriveCase c : kDriveCases) {
    const ChainResult r = RunChain(10, c.h, c.maximumForce, 3.f, /*projection=*/c.maximumForce < FLT_MAX);
    std::printf("10-link chain h=%g maxForce=%g: max |w| %.1f rad/s, max reach %.3f, "
                "max gap %.4f, final mean error %.3f deg%s\n",
                c.h, c.maximumForce, r.maxAngularSpeed, r.maxDistance, r.maxGap, r.finalError,
                r.finite ? "" : ", NOT FINITE");
  }
  return 0;
}
