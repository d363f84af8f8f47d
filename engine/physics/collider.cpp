/*
 * Turns collider components into shape descriptions and tells the physics scene when they come, go
 * or change. Enabling lists the collider with the scene and disabling takes it out; the body
 * behind it is built later, when the scene syncs and asks for Shape(). Shape() gives unscaled
 * values in the object's own frame, while the box queries read the live transform with scale
 * applied and so answer before a body exists. A new capsule height or mesh marks the rigid body's
 * shape dirty or, with no rigid body, lists the collider afresh so that its static body is
 * rebuilt.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/log.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigidbody.h"

namespace host {

Rigidbody* Collider::AttachedRigidbody() const { return Object().GetComponentInParent<Rigidbody>(); }

glm::vec3 Collider::ClosestPoint(const glm::vec3& point) const {
  HostContext* context = HostContext::TryCurrent();
  // id_ is null from enabling until the next sync builds the body, so a query in that gap gives
  // back the point itself.
  if (!context || id_.IsNull()) return point;
  return PhysicsScene::Of(*context).World().ClosestPoint(id_, point);
}

void Collider::OnEnable() {
  if (HostContext* context = HostContext::TryCurrent()) PhysicsScene::Of(*context).Add(*this);
}
void Collider::OnDisable() {
  if (HostContext* context = HostContext::TryCurrent()) PhysicsScene::Of(*context).RemoveCollider(*this);
}
// After OnDisable already ran, this finds null handles and no list entry; all that is left is
// marking an attached rigid body dirty again.
void Collider::OnDestroy() { OnDisable(); }

ColliderDef BoxCollider::Shape() const {
  ColliderDef def;
  def.shape = ColliderShape::Box;
  def.center = center;
  def.size = size;
  return def;
}

glm::vec3 BoxCollider::WorldCenter() const { return Object().TransformPoint(center); }

// The absolute value keeps the extents positive under a mirrored scale: size 2 at scale -3 gives
// 3.
glm::vec3 BoxCollider::WorldHalfExtents() const { return glm::abs(size * Object().LossyScale()) * 0.5f; }

bool BoxCollider::Contains(const glm::vec3& world) const {
  // The inverse rotation brings the offset into the box's own axes, so one comparison per axis is
  // enough. A point exactly on a face counts as inside.
  const glm::vec3 local = glm::inverse(Object().Rotation()) * (world - WorldCenter());
  const glm::vec3 half = WorldHalfExtents();
  return std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y && std::fabs(local.z) <= half.z;
}

bool BoxCollider::TopAt(float x, float z, float& top) const {
  const glm::vec3 c = WorldCenter();
  const glm::vec3 half = WorldHalfExtents();
  // Taking y from the centre makes the offset purely horizontal; turned about the vertical axis
  // alone, the box then has its top at c.y + half.y. `top` is left untouched on a miss.
  const glm::vec3 local = glm::inverse(Object().Rotation()) * (glm::vec3(x, c.y, z) - c);
  if (std::fabs(local.x) > half.x || std::fabs(local.z) > half.z) return false;
  top = c.y + half.y;
  return true;
}

ColliderDef SphereCollider::Shape() const {
  ColliderDef def;
  def.shape = ColliderShape::Sphere;
  def.center = center;
  def.radius = radius;
  return def;
}

void CapsuleCollider::SetHeight(float newHeight) {
  height = newHeight;
  if (Rigidbody* body = AttachedRigidbody()) body->MarkShapeDirty();
  else if (HostContext* context = HostContext::TryCurrent()) {
    // A static capsule: made again with its new size.
    PhysicsScene& scene = PhysicsScene::Of(*context);
    // Removal destroys the static body and clears the ids, which is what makes the next sync build
    // it again. Add() alone would find the collider already listed and keep the old size.
    scene.RemoveCollider(*this);
    scene.Add(*this);
  }
}

ColliderDef CapsuleCollider::Shape() const {
  ColliderDef def;
  def.shape = ColliderShape::Capsule;
  def.center = center;
  def.radius = radius;
  // The engine needs the caps inside the length: a shorter capsule is a ball.
  def.height = std::max(height, 2.f * radius);
  // Any direction other than 0 or 2 falls back to the y axis.
  def.axis = direction == 0 ? Axis::X : direction == 2 ? Axis::Z : Axis::Y;
  return def;
}

void MeshCollider::SetMesh(std::vector<glm::vec3> newPoints, std::vector<int> newIndices) {
  points = std::move(newPoints);
  indices = std::move(newIndices);
  if (!IsActiveAndEnabled()) return;  // made from the new mesh when it is switched on
  if (Rigidbody* body = AttachedRigidbody()) body->MarkShapeDirty();
  else if (HostContext* context = HostContext::TryCurrent()) {
    PhysicsScene& scene = PhysicsScene::Of(*context);
    scene.RemoveCollider(*this);
    scene.Add(*this);
  }
}

ColliderDef MeshCollider::Shape() const {
  ColliderDef def;
  def.shape = convex ? ColliderShape::ConvexHull : ColliderShape::TriangleMesh;
  def.center = center;
  def.points = points;
  // A negative index becomes 0, because the cast alone would turn -1 into 4294967295.
  for (int i : indices) def.indices.push_back(static_cast<std::uint32_t>(std::max(i, 0)));
  return def;
}

namespace {

// A missing key counts as success; only a present value that is no string or no known name gives
// false. `out` is written only on a match, so the caller's default survives otherwise.
bool ReadCombine(const Json& j, const char* key, CombineMode* out) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_string()) return false;
  const std::string s = it->get<std::string>();
  if (s == "Average") *out = CombineMode::Average;
  else if (s == "Minimum") *out = CombineMode::Minimum;
  else if (s == "Multiply") *out = CombineMode::Multiply;
  else if (s == "Maximum") *out = CombineMode::Maximum;
  else return false;
  return true;
}

}  // namespace

PhysicsMaterial LoadPhysicsMaterial(const std::string& path) {
  PhysicsMaterial material;
  if (path.empty()) return material;
  HostContext* context = HostContext::TryCurrent();
  if (!context) return material;
  const Json* j = context->resources.LoadJson(path);
  if (!j || !j->is_object()) {
    Log::Error("[PhysicsMaterial.Load] no physics material " + path);
    return material;
  }
  // Each number falls back on its own: a missing key is silent, a wrong type is logged, and both
  // leave the default in place.
  auto number = [&](const char* key, float* out) {
    auto it = j->find(key);
    if (it == j->end()) return;
    if (it->is_number()) *out = it->get<float>();
    else Log::Error("[PhysicsMaterial.Load] " + path + ": " + key + " is not a number");
  };
  number("dynamicFriction", &material.friction);
  number("bounciness", &material.bounciness);
  // Friction has a floor but no ceiling, while bounciness is held to 0..1: a file with -1 and 3
  // gives 0 and 1.
  material.friction = std::max(material.friction, 0.f);
  material.bounciness = std::clamp(material.bounciness, 0.f, 1.f);
  if (!ReadCombine(*j, "frictionCombine", &material.frictionCombine) ||
      !ReadCombine(*j, "bounceCombine", &material.bounceCombine))
    Log::Error("[PhysicsMaterial.Load] " + path + ": a combine mode is not Average, Minimum, Multiply or Maximum");
  return material;
}

}  // namespace host
