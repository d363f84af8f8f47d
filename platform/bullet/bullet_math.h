#pragma once
// Conversions between the game's glm values and Bullet's.
#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace host::bullet {

inline btVector3 ToBt(glm::vec3 v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(glm::quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

/// The rotation vector (axis × angle, radians) of q, taking the short way.
inline btVector3 RotationVector(btQuaternion q) {
  if (q.w() < 0) q = -q;
  btVector3 v(q.x(), q.y(), q.z());
  btScalar s = v.length();
  if (s < btScalar(1e-9)) return v * btScalar(2);
  btScalar angle = btScalar(2) * btAtan2(s, q.w());
  return v * (angle / s);
}

}  // namespace host::bullet
