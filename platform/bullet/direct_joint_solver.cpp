#include "platform/bullet/direct_joint_solver.h"

#include <algorithm>
#include <cmath>

#include "platform/bullet/configurable_constraint.h"

namespace host::bullet {

namespace {

bool IsOurs(const btSolverConstraint& row) {
  auto* typed = static_cast<const btTypedConstraint*>(row.m_originalContactPoint);
  return typed && typed->getUserConstraintType() == ConfigurableConstraint::kUserType;
}

bool Movable(const btSolverBody& body) {
  return body.m_originalBody != nullptr && !body.m_invMass.fuzzyZero();
}

/// The change of velocity of `body` (linear, angular) per unit impulse of
/// `row`, exactly as the solver applies it.
void Response(const btSolverConstraint& row, const btSolverBody& body, bool isA, btVector3* linear,
              btVector3* angular) {
  const btVector3& normal = isA ? row.m_contactNormal1 : row.m_contactNormal2;
  const btVector3& angularComponent = isA ? row.m_angularComponentA : row.m_angularComponentB;
  *linear = normal * body.m_invMass * body.m_linearFactor;
  *angular = angularComponent * body.m_angularFactor;
}

/// The velocity `row` measures on `body` per unit of its linear and angular
/// velocity change.
btScalar Measure(const btSolverConstraint& row, bool isA, const btVector3& linear,
                 const btVector3& angular) {
  return isA ? row.m_contactNormal1.dot(linear) + row.m_relpos1CrossNormal.dot(angular)
             : row.m_contactNormal2.dot(linear) + row.m_relpos2CrossNormal.dot(angular);
}

/// In-place Cholesky solve of the n×n symmetric positive definite `a` (row
/// major) with right-hand side `b`. A pivot that vanishes (a redundant row,
/// e.g. a locked axis that is also driven) gets no impulse.
///
/// A puppet's rows touch only the rows of the joints on the same bones, so
/// most of `a` is zero. Row i's factor is zero left of the row's first
/// non-zero entry `first[i]` (the factor never fills in outside that
/// envelope), so the sums skip those terms: they are exact zeros, and the
/// result is the same, bit for bit, as summing them.
void CholeskySolve(std::vector<double>& a, std::vector<double>& b, std::vector<int>& first, int n) {
  first.resize(n);
  for (int i = 0; i < n; ++i) {
    int f = 0;
    while (f < i && a[i * n + f] == 0) ++f;
    first[i] = f;
  }
  for (int j = 0; j < n; ++j) {
    double d = a[j * n + j];
    for (int k = first[j]; k < j; ++k) d -= a[j * n + k] * a[j * n + k];
    const double scale = std::fabs(a[j * n + j]) + 1e-30;
    if (!(d > 1e-9 * scale)) {
      // Redundant: drop the row from the system.
      a[j * n + j] = 0;
      for (int i = j + 1; i < n; ++i) a[i * n + j] = 0;
      continue;
    }
    d = std::sqrt(d);
    a[j * n + j] = d;
    for (int i = j + 1; i < n; ++i) {
      if (first[i] > j) continue;  // outside the envelope: stays zero
      double s = a[i * n + j];
      for (int k = std::max(first[i], first[j]); k < j; ++k) s -= a[i * n + k] * a[j * n + k];
      a[i * n + j] = s / d;
    }
  }
  for (int i = 0; i < n; ++i) {  // L y = b
    if (a[i * n + i] == 0) {
      b[i] = 0;
      continue;
    }
    double s = b[i];
    for (int k = first[i]; k < i; ++k) s -= a[i * n + k] * b[k];
    b[i] = s / a[i * n + i];
  }
  for (int i = n - 1; i >= 0; --i) {  // Lᵀ x = y
    if (a[i * n + i] == 0) {
      b[i] = 0;
      continue;
    }
    double s = b[i];
    for (int k = i + 1; k < n; ++k)
      if (first[k] <= i) s -= a[k * n + i] * b[k];
    b[i] = s / a[i * n + i];
  }
}

}  // namespace

void DirectJointSolver::convertJoints(btTypedConstraint** constraints, int numConstraints,
                                       const btContactSolverInfo& infoGlobal) {
  {
    BT_PROFILE("joint rows");
    btSequentialImpulseConstraintSolver::convertJoints(constraints, numConstraints, infoGlobal);
  }
  BT_PROFILE("direct joint solve");
  btConstraintArray& pool = m_tmpSolverNonContactConstraintPool;
  const int rowCount = pool.size();
  if (rowCount == 0) return;
  const int bodyCount = m_tmpSolverBodyPool.size();
  if (static_cast<int>(rowsOfBody_.size()) < bodyCount) rowsOfBody_.resize(bodyCount);
  for (int b = 0; b < bodyCount; ++b) rowsOfBody_[b].clear();
  for (int r = 0; r < rowCount; ++r) {
    const btSolverConstraint& row = pool[r];
    if (!IsOurs(row) || row.m_jacDiagABInv == 0) continue;
    for (int id : {row.m_solverBodyIdA, row.m_solverBodyIdB})
      if (Movable(m_tmpSolverBodyPool[id])) rowsOfBody_[id].push_back(r);
  }
  // Connected groups of rows, joined through the movable bodies they share.
  visited_.assign(rowCount, 0);
  for (int start = 0; start < rowCount; ++start) {
    if (visited_[start] || !IsOurs(pool[start]) || pool[start].m_jacDiagABInv == 0) continue;
    group_.clear();
    stack_.assign(1, start);
    visited_[start] = 1;
    while (!stack_.empty()) {
      int r = stack_.back();
      stack_.pop_back();
      group_.push_back(r);
      for (int id : {pool[r].m_solverBodyIdA, pool[r].m_solverBodyIdB})
        if (Movable(m_tmpSolverBodyPool[id]))
          for (int other : rowsOfBody_[id])
            if (!visited_[other]) {
              visited_[other] = 1;
              stack_.push_back(other);
            }
    }
    SolveGroup(group_);
  }
}

void DirectJointSolver::SolveGroup(const std::vector<int>& rows) {
  btConstraintArray& pool = m_tmpSolverNonContactConstraintPool;
  const int n = static_cast<int>(rows.size());
  matrix_.assign(static_cast<std::size_t>(n) * n, 0.0);
  vector_.assign(n, 0.0);
  // The solver's fixed point for row i: J_i Δv + (cfm_i / jacDiagABInv_i) λ_i
  // = rhs_i / jacDiagABInv_i, with Δv = Σ_j M⁻¹ J_jᵀ λ_j.
  for (int i = 0; i < n; ++i) {
    const btSolverConstraint& row = pool[rows[i]];
    const double diagonal = 1.0 / row.m_jacDiagABInv;
    vector_[i] = row.m_rhs * diagonal;
    matrix_[i * n + i] += row.m_cfm * diagonal;
  }
  // Index of each pool row within the group, to fill the matrix by body.
  for (int i = 0; i < n; ++i) pool[rows[i]].m_frictionIndex = i;
  for (int i = 0; i < n; ++i) {
    const btSolverConstraint& rowI = pool[rows[i]];
    for (int side = 0; side < 2; ++side) {
      const int id = side == 0 ? rowI.m_solverBodyIdA : rowI.m_solverBodyIdB;
      const btSolverBody& body = m_tmpSolverBodyPool[id];
      if (!Movable(body)) continue;
      btVector3 linear, angular;
      Response(rowI, body, side == 0, &linear, &angular);
      for (int other : rowsOfBody_[id]) {
        const btSolverConstraint& rowJ = pool[other];
        const int j = rowJ.m_frictionIndex;
        matrix_[j * n + i] += Measure(rowJ, rowJ.m_solverBodyIdA == id, linear, angular);
      }
    }
  }
  // Bounds (force caps, one-sided limits): a row whose impulse comes out
  // beyond its bound is held at the bound and the rest solved again, a few
  // rounds at most; the iterations settle what is left.
  impulse_.assign(n, 0.0);
  atBound_.assign(n, 0);
  for (int round = 0; round < kBoundRounds; ++round) {
    free_.clear();
    for (int i = 0; i < n; ++i)
      if (!atBound_[i]) free_.push_back(i);
    const int m = static_cast<int>(free_.size());
    work_.resize(static_cast<std::size_t>(m) * m);
    rhs_.resize(m);
    for (int a = 0; a < m; ++a) {
      const int i = free_[a];
      double r = vector_[i];
      for (int j = 0; j < n; ++j)
        if (atBound_[j]) r -= matrix_[i * n + j] * impulse_[j];
      rhs_[a] = r;
      for (int b = 0; b < m; ++b) work_[a * m + b] = matrix_[i * n + free_[b]];
    }
    CholeskySolve(work_, rhs_, first_, m);
    bool clamped = false;
    for (int a = 0; a < m; ++a) {
      const int i = free_[a];
      const btSolverConstraint& row = pool[rows[i]];
      double value = rhs_[a];
      if (!std::isfinite(value)) value = 0;
      if (value > row.m_upperLimit || value < row.m_lowerLimit) {
        value = value > row.m_upperLimit ? row.m_upperLimit : row.m_lowerLimit;
        atBound_[i] = 1;
        clamped = true;
      }
      impulse_[i] = value;
    }
    if (!clamped) break;
  }
  for (int i = 0; i < n; ++i) {
    btSolverConstraint& row = pool[rows[i]];
    row.m_frictionIndex = 0;
    btScalar impulse = static_cast<btScalar>(impulse_[i]);
    impulse = btMax(row.m_lowerLimit, btMin(row.m_upperLimit, impulse));
    if (impulse == 0) continue;
    row.m_appliedImpulse = impulse;
    btSolverBody& a = m_tmpSolverBodyPool[row.m_solverBodyIdA];
    btSolverBody& b = m_tmpSolverBodyPool[row.m_solverBodyIdB];
    a.internalApplyImpulse(row.m_contactNormal1 * a.internalGetInvMass(), row.m_angularComponentA,
                           impulse);
    b.internalApplyImpulse(row.m_contactNormal2 * b.internalGetInvMass(), row.m_angularComponentB,
                           impulse);
  }
}

}  // namespace host::bullet
