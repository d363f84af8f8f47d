#pragma once
// The sequential-impulse solver, with the configurable joints solved exactly
// before its iterations start.
//
// Gauss-Seidel iterations pass a correction on by one joint per iteration:
// a puppet's chain of stiff joints (hips to hand is seven bones) is far from
// solved after the 8 or 16 iterations the game affords, and the bones wander
// off their targets and pull apart at the joints. So, before iterating, every
// connected group of joint rows (one puppet) is solved directly as one linear
// system: the anchors held, the drives' implicit spring-damper laws met. The
// iterations then start from that solution and only settle what it could not
// know: contacts, limits that just engaged and force caps. Without contacts
// and caps the first iteration finds nothing left to do.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace host::bullet {

class DirectJointSolver : public btSequentialImpulseConstraintSolver {
 protected:
  void convertJoints(btTypedConstraint** constraints, int numConstraints,
                     const btContactSolverInfo& infoGlobal) override;

 private:
  /// Solves the rows `rows` (indices into the joint row pool) as one system
  /// and applies the result as their starting impulses.
  void SolveGroup(const std::vector<int>& rows);

  // Scratch space kept between steps so that a step allocates nothing.
  static constexpr int kBoundRounds = 4;
  std::vector<double> matrix_, vector_, work_, rhs_, impulse_;
  std::vector<int> free_, first_;
  std::vector<char> atBound_;
  std::vector<std::vector<int>> rowsOfBody_;
  std::vector<int> group_, stack_;
  std::vector<char> visited_;
};

}  // namespace host::bullet
