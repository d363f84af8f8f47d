#pragma once
// The sequential-impulse solver with warm starting for the anchors of the
// configurable joints: an anchor row starts a step from the impulse it ended
// the last step with, so that a chain carries its load from the first
// iteration on instead of rebuilding it from nothing each step (a hanging
// ten-link chain at 8 iterations otherwise stretches by centimetres).
#include <btBulletDynamicsCommon.h>

#include <cstdint>

namespace host::bullet {

class WarmStartingSolver : public btSequentialImpulseConstraintSolver {
 public:
  /// The number of the step about to be solved (> 0, one more each step).
  void BeginStep(std::uint64_t step) { step_ = step; }

 protected:
  void convertJoints(btTypedConstraint** constraints, int numConstraints,
                     const btContactSolverInfo& infoGlobal) override;
  btScalar solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies,
                                         const btContactSolverInfo& infoGlobal) override;

 private:
  std::uint64_t step_ = 0;
};

}  // namespace host::bullet
