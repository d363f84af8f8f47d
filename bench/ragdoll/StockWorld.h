#pragma once
// The floor for the puppets' physics step: a copy of a physics world's
// bodies (same shapes, masses, inertia, damping, poses, velocities, layers)
// and joints (same bodies, frames, limits, spring and damper) in the
// engine's own dynamics world with its own 6-DoF spring joints and its plain
// sequential-impulse solver, without any of the game's code in the step.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/physics.h"

namespace host::bullet {

class StockWorld {
 public:
  /// Copies `source` as it is now. The copy shares the source's collision
  /// shapes, so it must not outlive it.
  explicit StockWorld(const PhysicsWorld& source);
  ~StockWorld();
  StockWorld(const StockWorld&) = delete;
  StockWorld& operator=(const StockWorld&) = delete;

  void Step(float seconds);
  int BodyCount() const { return static_cast<int>(bodies_.size()); }
  int JointCount() const { return static_cast<int>(joints_.size()); }

 private:
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> joints_;
};

}  // namespace host::bullet
