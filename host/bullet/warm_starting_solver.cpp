/*
 * Gives the joint rows of ConfigurableConstraint a starting impulse and hands their final impulses
 * back to the joints. convertJoints lets Bullet build the rows, then seeds them and the two solver
 * bodies of each; the finishing override stores what the iterations arrived at. Both passes number
 * the rows through ForEachJointRow, so an index names the same row of a joint when loading and
 * when storing.
 */
#include "host/bullet/warm_starting_solver.h"

#include "host/bullet/configurable_constraint.h"

namespace host::bullet {

namespace {

/// Calls `visit(row, constraint, index within the constraint)` for every row
/// of the pool that belongs to one of our configurable joints. The rows of
/// one constraint are contiguous and in the constraint's own order.
template <typename Visit>
void ForEachJointRow(btConstraintArray& pool, Visit visit) {
  const void* current = nullptr;
  int index = 0;
  for (int j = 0; j < pool.size(); ++j) {
    btSolverConstraint& row = pool[j];
    // A change of pointer marks the next constraint: rows owned by A, A, A, B, B get the indices
    // 0, 1, 2, 0, 1.
    if (row.m_originalContactPoint != current) {
      current = row.m_originalContactPoint;
      index = 0;
    }
    auto* typed = static_cast<btTypedConstraint*>(row.m_originalContactPoint);
    // The pool also holds rows of other joint types, so the type must be checked before the
    // downcast.
    if (typed && typed->getUserConstraintType() == ConfigurableConstraint::kUserType)
      visit(row, *static_cast<ConfigurableConstraint*>(typed), index);
    ++index;
  }
}

}  // namespace

void WarmStartingSolver::convertJoints(btTypedConstraint** constraints, int numConstraints,
                                       const btContactSolverInfo& infoGlobal) {
  // The base class has to run first, because it creates the rows that are seeded below.
  btSequentialImpulseConstraintSolver::convertJoints(constraints, numConstraints, infoGlobal);
  const btScalar h = infoGlobal.m_timeStep;
  ForEachJointRow(m_tmpSolverNonContactConstraintPool,
                  [&](btSolverConstraint& row, ConfigurableConstraint& joint, int index) {
                    btScalar impulse = joint.WarmImpulse(index, h, step_);
                    // This step's limits may differ from those the impulse was found under: with
                    // limits -5 to 5, a stored 8 starts as 5.
                    impulse = btMax(row.m_lowerLimit, btMin(row.m_upperLimit, impulse));
                    if (impulse == 0) return;
                    // The iterations add their corrections to this total, so the bodies must
                    // receive the same impulse below; otherwise the row would count a push that
                    // never changed their velocities.
                    row.m_appliedImpulse = impulse;
                    btSolverBody& a = m_tmpSolverBodyPool[row.m_solverBodyIdA];
                    btSolverBody& b = m_tmpSolverBodyPool[row.m_solverBodyIdB];
                    a.internalApplyImpulse(row.m_contactNormal1 * a.internalGetInvMass(),
                                           row.m_angularComponentA, impulse);
                    b.internalApplyImpulse(row.m_contactNormal2 * b.internalGetInvMass(),
                                           row.m_angularComponentB, impulse);
                  });
}

btScalar WarmStartingSolver::solveGroupCacheFriendlyFinish(btCollisionObject** bodies,
                                                           int numBodies,
                                                           const btContactSolverInfo& infoGlobal) {
  const btScalar h = infoGlobal.m_timeStep;
  // Store before calling the base class, which empties the row pool when it finishes.
  ForEachJointRow(m_tmpSolverNonContactConstraintPool,
                  [&](btSolverConstraint& row, ConfigurableConstraint& joint, int index) {
                    joint.StoreImpulse(index, row.m_appliedImpulse, h, step_);
                  });
  return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyFinish(bodies, numBodies,
                                                                            infoGlobal);
}

}  // namespace host::bullet
