#pragma once
// The engine's dynamics world with one correction to how fast bodies turn.
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace host::bullet {

/// The engine's world, except that a body spinning faster than a quarter
/// turn per step still turns by its whole angular velocity: the engine
/// shortens such a turn, while the centre of mass moves its full way, so a
/// bone flung round its joint would come off the joint by the difference.
class ExactRotationWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void integrateTransforms(btScalar h) override;

 private:
  struct Fast {
    btRigidBody* body;
    btQuaternion rotation;
  };
  std::vector<Fast> fast_;
};

}  // namespace host::bullet
