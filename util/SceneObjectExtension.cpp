/*
 * Holds the tree walks and rotation math behind the scene-object shorthand. The single-axis
 * rotation setters convert the current quaternion to Euler degrees, replace one angle and convert
 * back.
 */
#include "util/SceneObjectExtension.h"

#include "engine/core/component_registry.h"

namespace util {

using host::EulerDegreesFromQuat;
using host::QuatFromEulerDegrees;

void SceneObjectExtension::ForEachChild(const Object& o, const std::function<void(Object&)>& action) {
  if (!action) return;
  for (size_t i = 0; i < o.ChildCount(); ++i) action(o.Child(i));
}

host::SceneObject* SceneObjectExtension::Find(const Object& o, std::string_view path) {
  Object* found = o.FindPath(path);
  if (!found) host::Log::Error(host::Format("[Transform.FindComponent] {0}", path));
  return found;
}

void SceneObjectExtension::DestroyChildren(Object& o) {
  // Counting upward relies on Destroy leaving the child list unchanged until the end of the frame;
  // if children left at once, the loop would skip every other one.
  for (size_t i = 0; i < o.ChildCount(); ++i) o.GetScene().Destroy(o.Child(i));
}

void SceneObjectExtension::SetTagRecursive(Object& o, const std::string& tag) {
  o.SetTag(tag);
  for (size_t i = 0; i < o.ChildCount(); ++i) SetTagRecursive(o.Child(i), tag);
}

void SceneObjectExtension::SetLayerRecursive(Object& o, int layer) {
  o.SetLayer(layer);
  for (size_t i = 0; i < o.ChildCount(); ++i) SetLayerRecursive(o.Child(i), layer);
}

void SceneObjectExtension::SetLookRotation(Object& o, const glm::vec3& forward) {
  // A vector this short has no usable direction, so the rotation stays as it is.
  if (glm::length(forward) < 1e-6f) return;
  const glm::vec3 f = glm::normalize(forward);
  glm::vec3 up(0, 1, 0);
  // Within about 0.8 degrees of vertical, the cross product with +y is nearly zero, so +z serves
  // as the up hint.
  if (std::abs(glm::dot(f, up)) > 0.9999f) up = glm::vec3(0, 0, 1);
  // Our objects look along their local +z.
  const glm::vec3 right = glm::normalize(glm::cross(up, f));
  // Both inputs are perpendicular unit vectors, so the result needs no normalizing. Forward (0, 0,
  // 1) gives right (1, 0, 0) and up (0, 1, 0), the identity rotation.
  const glm::vec3 trueUp = glm::cross(f, right);
  o.SetRotation(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

void SceneObjectExtension::SetRotationEuler(Object& o, const glm::vec3& degrees) {
  o.SetRotation(QuatFromEulerDegrees(degrees));
}

void SceneObjectExtension::SetRotationEulerX(Object& o, float x) {
  // A quaternion does not remember the angles it was built from, so the two kept angles are
  // whatever this conversion returns.
  glm::vec3 e = EulerDegreesFromQuat(o.Rotation());
  e.x = x;
  SetRotationEuler(o, e);
}

void SceneObjectExtension::SetRotationEulerY(Object& o, float y) {
  glm::vec3 e = EulerDegreesFromQuat(o.Rotation());
  e.y = y;
  SetRotationEuler(o, e);
}

void SceneObjectExtension::SetRotationEulerZ(Object& o, float z) {
  glm::vec3 e = EulerDegreesFromQuat(o.Rotation());
  e.z = z;
  SetRotationEuler(o, e);
}

void SceneObjectExtension::SetLocalRotationEuler(Object& o, float x, float y, float z) {
  o.SetLocalRotation(QuatFromEulerDegrees({x, y, z}));
}

void SceneObjectExtension::SetLocalRotationEulerX(Object& o, float x) {
  // Reads the rotation relative to the parent, so the parent's own rotation does not enter the
  // angles.
  glm::vec3 e = EulerDegreesFromQuat(o.LocalRotation());
  o.SetLocalRotation(QuatFromEulerDegrees({x, e.y, e.z}));
}

void SceneObjectExtension::SetLocalRotationEulerY(Object& o, float y) {
  glm::vec3 e = EulerDegreesFromQuat(o.LocalRotation());
  o.SetLocalRotation(QuatFromEulerDegrees({e.x, y, e.z}));
}

void SceneObjectExtension::SetLocalRotationEulerZ(Object& o, float z) {
  glm::vec3 e = EulerDegreesFromQuat(o.LocalRotation());
  o.SetLocalRotation(QuatFromEulerDegrees({e.x, e.y, z}));
}

}  // namespace util
