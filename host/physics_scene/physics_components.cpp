/*
 * Ties the lifetime of physics bodies to scene components: enabling creates a body and disabling
 * destroys it. A box collider that finds a Rigidbody through its parents makes no body of its own;
 * the Rigidbody collects such boxes into one body. From then on a simulated body's pose flows back
 * to the object in Update, while MovePosition writes object and body together. The box's geometric
 * queries use only the object's transform and need no physics world.
 */
#include "host/physics_components.h"

#include <cmath>

#include "host/context.h"

namespace host {
namespace {

// Null without a current context or a physics world; callers then skip the physics part.
PhysicsWorld* World() {
  HostContext* context = HostContext::TryCurrent();
  return context ? context->physics.get() : nullptr;
}

// The box in the frame of `body` (an ancestor or the box's own object).
ColliderDef BoxInBody(const BoxCollider& box, const SceneObject& body) {
  const SceneObject& object = box.Object();
  ColliderDef def;
  def.shape = ColliderShape::Box;
  def.isTrigger = box.isTrigger;
  // Scale is applied here, and abs keeps a mirrored object valid: size 3 at scale -2 gives 6.
  def.size = glm::abs(box.size * object.LossyScale());
  const glm::quat toBody = glm::inverse(body.Rotation());
  // World offset turned into the body's axes: with an unrotated body at x = 10 and a box centre at
  // x = 12, the result is x = 2.
  def.center = toBody * (box.WorldCenter() - body.Position());
  def.rotation = toBody * object.Rotation();
  return def;
}

void DestroyBody(BodyId& body) {
  if (PhysicsWorld* world = World(); world && !body.IsNull() && world->IsValid(body)) world->DestroyBody(body);
  // The handle is dropped even when the world is already gone, so it is not used again.
  body = BodyId{};
}

}  // namespace

glm::vec3 BoxCollider::WorldCenter() const { return Object().TransformPoint(center); }

glm::vec3 BoxCollider::WorldHalfExtents() const { return glm::abs(size * Object().LossyScale()) * 0.5f; }

bool BoxCollider::Contains(const glm::vec3& world) const {
  // Only rotation and position are undone, not scale, because the half extents already include it.
  // Points exactly on a face count as inside.
  const glm::vec3 local = glm::inverse(Object().Rotation()) * (world - WorldCenter());
  const glm::vec3 half = WorldHalfExtents();
  return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y && std::abs(local.z) <= half.z;
}

bool BoxCollider::TopAt(float x, float z, float& top) const {
  // Ground pieces are level boxes (turned about the vertical axis at most).
  const glm::vec3 c = WorldCenter();
  const glm::vec3 half = WorldHalfExtents();
  // Using the centre's own height removes y from the test, leaving only the footprint to check.
  const glm::vec3 local = glm::inverse(Object().Rotation()) * (glm::vec3(x, c.y, z) - c);
  // On a miss, top keeps the caller's value.
  if (std::abs(local.x) > half.x || std::abs(local.z) > half.z) return false;
  top = c.y + half.y;
  return true;
}

void BoxCollider::OnEnable() {
  if (Object().GetComponentInParent<Rigidbody>()) return;  // part of that body
  PhysicsWorld* world = World();
  if (!world) return;
  BodyDef def;
  def.isStatic = true;
  def.position = Object().Position();
  def.rotation = Object().Rotation();
  def.layer = Object().Layer();
  // The body stands at the object's pose, so an offset box centre is carried by the collider
  // definition.
  static_ = world->CreateBody(def, {BoxInBody(*this, Object())});
}

void BoxCollider::OnDisable() { DestroyBody(static_); }

void Rigidbody::OnEnable() {
  PhysicsWorld* world = World();
  if (!world) return;
  std::vector<ColliderDef> colliders;
  for (BoxCollider* box : Object().GetComponentsInChildren<BoxCollider>()) {
    // A box under a nested Rigidbody belongs to that one; adding it here too would make it collide
    // twice. Disabled boxes are left out.
    if (box->Object().GetComponentInParent<Rigidbody>() != this || !box->Enabled()) continue;
    colliders.push_back(BoxInBody(*box, Object()));
  }
  BodyDef def;
  def.position = Object().Position();
  def.rotation = Object().Rotation();
  def.isKinematic = isKinematic;
  // Zero, negative and NaN masses all fail the comparison and become 1.
  def.mass = mass > 0 ? mass : 1.0f;
  def.useGravity = useGravity;
  def.layer = Object().Layer();
  body_ = world->CreateBody(def, colliders);
}

void Rigidbody::OnDisable() { DestroyBody(body_); }

void Rigidbody::Update() {
  // A kinematic body follows its object, so nothing is copied back.
  if (isKinematic) return;
  PhysicsWorld* world = World();
  if (!world || body_.IsNull() || !world->IsValid(body_)) return;
  Object().SetPosition(world->Position(body_));
  Object().SetRotation(world->Rotation(body_));
}

void Rigidbody::MovePosition(const glm::vec3& world) {
  Object().SetPosition(world);
  PhysicsWorld* physics = World();
  // The body must move too, or the next Update of a simulated body would put the object back.
  if (physics && !body_.IsNull() && physics->IsValid(body_)) physics->SetPose(body_, world, Object().Rotation());
}

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  registry.Register<Rigidbody>("Rigidbody")
      .Field("mass", &Rigidbody::mass)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("useGravity", &Rigidbody::useGravity);
  registry.Register<BoxCollider>("BoxCollider")
      .Field("center", &BoxCollider::center)
      .Field("size", &BoxCollider::size)
      .Field("isTrigger", &BoxCollider::isTrigger);
}

}  // namespace host
