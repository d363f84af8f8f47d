/*
 * Keeps scene objects and the physics world in step. Components only list themselves and mark
 * shapes dirty; Sync() then builds bodies, static colliders and joints in that order, because a
 * collider must know whether a body claimed it and a joint needs its bodies. Step() syncs, pushes
 * object moves in, simulates, writes poses back and then delivers joint breaks and contacts. Maps
 * keyed by user values and collider ids lead from the world back to components. The synced poses
 * hold what both sides last agreed on, so a difference means the object was moved from outside
 * physics.
 */
#include "engine/physics/physics_scene.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/configurable_joint.h"
#include "platform/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/rigidbody_event.h"

namespace host {

namespace {

// Poses closer than this are the same: what physics wrote, read back
// through the parents, comes back with rounding.
constexpr float kPositionTolerance = 1e-5f;
// For a small turn a, 1 - |dot| is about a * a / 8, so this lets through about 0.0028 radians, or
// 0.16 degrees.
constexpr float kRotationTolerance = 1e-6f;  // 1 - |dot| of unit quaternions
// A kinematic body moved further than this between two steps was put there
// (a spawn), not moved: it gets no speed from the jump.
constexpr float kTeleportDistance = 0.5f;
// Likewise a turn of more than this (radians) between two steps: a fighter
// turned round to face the other way is put so, not spun.
constexpr float kTeleportAngle = 0.5f;

// Squared lengths are compared to spare a square root. The absolute dot product is needed because
// q and -q are the same rotation.
bool SamePose(const glm::vec3& p0, const glm::quat& q0, const glm::vec3& p1, const glm::quat& q1) {
  const glm::vec3 d = p1 - p0;
  return glm::dot(d, d) <= kPositionTolerance * kPositionTolerance &&
         1.f - std::fabs(glm::dot(q0, q1)) <= kRotationTolerance;
}

// The index fills the high 32 bits and the generation the low ones: index 3 with generation 2
// becomes 0x300000002. Ids that share an index but differ in generation therefore stay apart in
// the map.
std::uint64_t ColliderKey(ColliderId id) {
  return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}

// Counts the ancestors: 0 for a root, 2 for a grandchild. BuildBody stores the result, so that
// sorting the bodies need not walk up the tree for every comparison.
int DepthOf(const SceneObject& object) {
  int depth = 0;
  for (const SceneObject* o = object.Parent(); o; o = o->Parent()) ++depth;
  return depth;
}

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

/// The collider's shape placed in the frame of the body whose origin is at
/// `bodyPosition`, `bodyRotation`, with the collider object's scale applied.
ColliderDef PlaceShape(const Collider& collider, const glm::vec3& bodyPosition, const glm::quat& bodyRotation) {
  ColliderDef def = collider.Shape();
  const SceneObject& object = collider.Object();
  const glm::vec3 scale = object.LossyScale();
  const glm::quat toBody = glm::inverse(bodyRotation);
  // The centre goes through the object's full transform and back into the body's frame, so it
  // needs no scaling below. With an unturned body at (0, 1, 0), a centre at world (0, 3, 0)
  // becomes (0, 2, 0).
  const glm::vec3 centerWorld = object.TransformPoint(def.center);
  def.center = toBody * (centerWorld - bodyPosition);
  def.rotation = glm::normalize(toBody * object.Rotation() * def.rotation);
  switch (def.shape) {
    case ColliderShape::Box:
      def.size = glm::abs(def.size * scale);
      break;
    case ColliderShape::Sphere:
      // A sphere cannot stretch into an ellipsoid, so the largest axis scale wins: radius 0.5 at
      // scale (1, 3, 2) gives 1.5.
      def.radius *= std::max(MaxAbs(scale.x, scale.y), std::fabs(scale.z));
      break;
    case ColliderShape::Capsule: {
      // The length takes the scale along the capsule's axis, the radius the larger of the other
      // two. The height is then kept at two radii or more: radius 0.5 and height 2 along y at
      // scale (3, 1, 1) give radius 1.5 and a height raised from 2 to 3.
      const int along = def.axis == Axis::X ? 0 : def.axis == Axis::Y ? 1 : 2;
      const float a = std::fabs(scale[along]);
      const float r = MaxAbs(scale[(along + 1) % 3], scale[(along + 2) % 3]);
      def.radius *= r;
      def.height = std::max(def.height * a, 2.f * def.radius);
      break;
    }
    case ColliderShape::ConvexHull:
    case ColliderShape::TriangleMesh:
      // `def` holds its own copy of the points, so the component's mesh stays unscaled and a
      // rebuild does not apply the scale twice.
      for (glm::vec3& p : def.points) p *= scale;
      break;
  }
  // The trigger flag and the material are read as the shape is built, so a later change to either
  // field waits for the next build.
  def.isTrigger = collider.isTrigger;
  def.material = LoadPhysicsMaterial(collider.material);
  return def;
}

// Drops the refs that no longer lead to a component, so that the lists do not keep growing as
// components are destroyed.
template <typename T>
void Prune(std::vector<Ref<T>>& list) {
  std::erase_if(list, [](const Ref<T>& r) { return !r; });
}

}  // namespace

PhysicsScene::PhysicsScene() = default;
PhysicsScene::~PhysicsScene() = default;

PhysicsScene& PhysicsScene::Of(HostContext& context) {
  PhysicsScene& scene = context.Service<PhysicsScene>();
  // The scene is made without arguments and cannot know its context, so the back pointer is set on
  // each access. The other methods rely on it or test it for null.
  scene.context_ = &context;
  return scene;
}

void PhysicsScene::EnsureWorld() {
  // Makes a world with default settings when none was installed. context_ must already be set,
  // which Of() sees to.
  if (!context_->physics) context_->physics = std::make_shared<PhysicsWorld>();
}

PhysicsWorld& PhysicsScene::World() {
  EnsureWorld();
  return *context_->physics;
}

Rigidbody* PhysicsScene::RigidbodyOf(BodyId body) const {
  // The world is asked for the user value only after the id proved valid. Each build takes a new
  // key from nextKey_, so the key of a destroyed body does not lead to its successor.
  if (!context_ || !context_->physics || !context_->physics->IsValid(body)) return nullptr;
  auto it = bodyByKey_.find(context_->physics->UserValue(body));
  return it == bodyByKey_.end() ? nullptr : it->second.Get();
}

Collider* PhysicsScene::ColliderOf(ColliderId collider) const {
  auto it = colliderById_.find(ColliderKey(collider));
  return it == colliderById_.end() ? nullptr : it->second.Get();
}

// ---------------------------------------------------------------- registration

void PhysicsScene::Add(Rigidbody& body) {
  // Adding twice keeps one entry. The flag asks for a new parents-first sort; the body itself is
  // built at the next Sync().
  if (std::find(bodies_.begin(), bodies_.end(), &body) == bodies_.end()) bodies_.push_back(&body);
  bodiesDirty_ = true;
}

void PhysicsScene::Add(Collider& collider) {
  if (std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end())
    colliders_.push_back(&collider);
  // Shapes are handed over when a body is created, so a collider that joins a rigid body has the
  // whole body rebuilt. Without one, Sync() gives it a static body.
  if (Rigidbody* body = collider.AttachedRigidbody()) body->MarkShapeDirty();
}

void PhysicsScene::Add(ConfigurableJoint& joint) {
  if (std::find(joints_.begin(), joints_.end(), &joint) == joints_.end()) joints_.push_back(&joint);
}

void PhysicsScene::RemoveBody(Rigidbody& body) {
  // The map entries go first, while the world can still name the body's user value and colliders;
  // after DestroyBody there would be no way to find them.
  if (!body.body_.IsNull() && context_ && context_->physics) {
    bodyByKey_.erase(context_->physics->UserValue(body.body_));
    for (ColliderId id : context_->physics->Colliders(body.body_)) {
      auto it = colliderById_.find(ColliderKey(id));
      if (it != colliderById_.end()) {
        if (Collider* c = it->second.Get()) c->id_ = {};
        colliderById_.erase(it);
      }
    }
    context_->physics->DestroyBody(body.body_);
  }
  body.body_ = {};
  std::erase(bodies_, &body);
  // Colliders below it may now be static ones of their own.
  for (const Ref<Collider>& c : colliders_)
    if (c && c->Object().IsDescendantOf(&body.Object())) c->id_ = {};
}

void PhysicsScene::RemoveCollider(Collider& collider) {
  if (context_ && context_->physics) {
    // Only a collider without a rigid body owns a body to destroy. On a rigid body, the shape
    // stays in the world until that body is rebuilt.
    if (!collider.staticBody_.IsNull()) {
      staticByKey_.erase(context_->physics->UserValue(collider.staticBody_));
      context_->physics->DestroyBody(collider.staticBody_);
    }
    // Ends the lookup at once, so events of the current step that are still to be delivered find
    // no collider for this id.
    colliderById_.erase(ColliderKey(collider.id_));
  }
  collider.staticBody_ = {};
  collider.id_ = {};
  std::erase(colliders_, &collider);
  if (Rigidbody* body = collider.AttachedRigidbody()) body->MarkShapeDirty();
}

void PhysicsScene::RemoveJoint(ConfigurableJoint& joint) {
  if (context_ && context_->physics && context_->physics->IsValid(joint.id_)) {
    // The user value is the key of the map entry, so it is read before the joint is destroyed.
    jointByKey_.erase(context_->physics->Joint(joint.id_).userValue);
    context_->physics->DestroyJoint(joint.id_);
  }
  joint.id_ = {};
  std::erase(joints_, &joint);
}

// ---------------------------------------------------------------- building

std::vector<ColliderDef> PhysicsScene::CollectShapes(Rigidbody& body, std::vector<Collider*>& owners) {
  std::vector<ColliderDef> shapes;
  const glm::vec3 position = body.Object().Position();
  const glm::quat rotation = body.Object().Rotation();
  // Depth first over the object and the descendants that belong to it (a
  // descendant with a rigid body of its own starts another body).
  std::vector<const SceneObject*> stack{&body.Object()};
  while (!stack.empty()) {
    const SceneObject* o = stack.back();
    stack.pop_back();
    for (Collider* c : o->GetComponents<Collider>()) {
      if (!c->IsActiveAndEnabled()) continue;
      // Both lists grow together, so owners[i] is the collider behind shapes[i]; BuildBody needs
      // this to hand out the ids.
      shapes.push_back(PlaceShape(*c, position, rotation));
      owners.push_back(c);
    }
    // Children are pushed last to first so that they are popped in their own order. The test comes
    // before the decrement: three children give 2, 1, 0, and none ends the loop before the
    // unsigned index can wrap.
    for (size_t i = o->ChildCount(); i-- > 0;) {
      const SceneObject& child = o->Child(i);
      if (child.ActiveSelf() && !child.GetComponent<Rigidbody>()) stack.push_back(&child);
    }
  }
  return shapes;
}

void PhysicsScene::BuildBody(Rigidbody& body) {
  PhysicsWorld& world = World();
  glm::vec3 velocity(0.f), angularVelocity(0.f);
  if (!body.body_.IsNull()) {
    // Remade with its new shape, keeping its motion; joints on it are
    // remade at the next sync.
    velocity = world.Velocity(body.body_);
    angularVelocity = world.AngularVelocity(body.body_);
    bodyByKey_.erase(world.UserValue(body.body_));
    for (ColliderId id : world.Colliders(body.body_)) colliderById_.erase(ColliderKey(id));
    world.DestroyBody(body.body_);
    body.body_ = {};
  }
  body.shapeDirty_ = false;
  // An inactive body stops here, with its old body destroyed and nothing put in its place.
  if (!body.IsActiveAndEnabled()) return;
  std::vector<Collider*> owners;
  std::vector<ColliderDef> shapes = CollectShapes(body, owners);
  BodyDef def = body.Definition();
  def.userValue = nextKey_++;
  def.velocity = velocity;
  def.angularVelocity = angularVelocity;
  body.body_ = world.CreateBody(def, shapes);
  if (body.body_.IsNull()) return;  // logged by the world
  bodyByKey_[def.userValue] = &body;
  const std::vector<ColliderId> ids = world.Colliders(body.body_);
  // Relies on the world listing its colliders in the order of `shapes`. The second bound keeps the
  // index inside `owners` too.
  for (size_t i = 0; i < ids.size() && i < owners.size(); ++i) {
    // A collider that was static until now joins this body instead.
    Collider& c = *owners[i];
    if (!c.staticBody_.IsNull()) {
      staticByKey_.erase(world.UserValue(c.staticBody_));
      world.DestroyBody(c.staticBody_);
      c.staticBody_ = {};
    }
    c.id_ = ids[i];
    colliderById_[ColliderKey(ids[i])] = &c;
  }
  // Recording the starting pose keeps the next push from taking the new body for a moved one. The
  // world pose shows whether the object moved at all, the local pose whether it moved itself or
  // was carried by a parent.
  body.syncedPosition_ = def.position;
  body.syncedRotation_ = def.rotation;
  body.syncedLocalPosition_ = body.Object().LocalPosition();
  body.syncedLocalRotation_ = body.Object().LocalRotation();
  body.depth_ = DepthOf(body.Object());
  bodiesDirty_ = true;
}

void PhysicsScene::BuildStatic(Collider& collider) {
  PhysicsWorld& world = World();
  BodyDef def;
  // The static body sits at the collider object's own pose, so PlaceShape is left with the scaled
  // centre offset and the shape's own rotation.
  def.isStatic = true;
  def.position = collider.Object().Position();
  def.rotation = collider.Object().Rotation();
  def.layer = collider.Object().Layer();
  def.userValue = nextKey_++;
  BodyId body = world.CreateBody(def, {PlaceShape(collider, def.position, def.rotation)});
  if (body.IsNull()) return;
  collider.staticBody_ = body;
  staticByKey_[def.userValue] = &collider;
  const std::vector<ColliderId> ids = world.Colliders(body);
  if (!ids.empty()) {
    collider.id_ = ids[0];
    colliderById_[ColliderKey(ids[0])] = &collider;
  }
  collider.syncedPosition_ = def.position;
  collider.syncedRotation_ = def.rotation;
}

void PhysicsScene::BuildJoint(ConfigurableJoint& joint) {
  PhysicsWorld& world = World();
  Rigidbody* own = joint.Object().GetComponent<Rigidbody>();
  // This and the returns below leave id_ invalid, so Sync() tries again at each step until the
  // bodies are ready.
  if (!own) return;
  BodyId body = own->Body();
  if (body.IsNull()) return;
  BodyId connected;
  // With no connected body, `connected` stays null and the joint holds its body to the world.
  if (Rigidbody* other = joint.connectedBody.Get()) {
    if (!other->IsActiveAndEnabled()) return;
    connected = other->Body();
    if (connected.IsNull()) return;
  }
  JointDef def = joint.Definition(body, connected);
  def.userValue = nextKey_++;
  joint.id_ = world.CreateJoint(def);
  if (!joint.id_.IsNull()) jointByKey_[def.userValue] = &joint;
}

// ---------------------------------------------------------------- stepping

void PhysicsScene::Sync() {
  if (!context_) return;
  PhysicsWorld& world = World();
  Prune(bodies_);
  Prune(colliders_);
  Prune(joints_);
  // Runs over a copy, as the two loops below do, so that a change to the list during a build
  // cannot invalidate the iteration.
  for (const Ref<Rigidbody>& r : std::vector<Ref<Rigidbody>>(bodies_)) {
    Rigidbody* body = r.Get();
    if (body && body->IsActiveAndEnabled() && (body->body_.IsNull() || body->shapeDirty_)) BuildBody(*body);
  }
  for (const Ref<Collider>& r : std::vector<Ref<Collider>>(colliders_)) {
    Collider* c = r.Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    // The bodies were built above, so a collider that joined one already has its id. The rigid
    // body test keeps a collider from turning static when its body could not be built.
    if (c->id_.IsNull() && c->staticBody_.IsNull() && !c->AttachedRigidbody()) BuildStatic(*c);
  }
  for (const Ref<ConfigurableJoint>& r : std::vector<Ref<ConfigurableJoint>>(joints_)) {
    ConfigurableJoint* j = r.Get();
    // Validity is tested and not just null: a joint lost when one of its bodies was remade still
    // holds its old id, and this is where it is made again.
    if (j && j->IsActiveAndEnabled() && !j->broken_ && !world.IsValid(j->id_)) BuildJoint(*j);
  }
  PushMovedObjects();
}

void PhysicsScene::PushMovedObjects() {
  PhysicsWorld& world = World();
  if (bodiesDirty_) {
    // Parents first, so that writing back a parent never moves a child
    // already written.
    std::stable_sort(bodies_.begin(), bodies_.end(), [](const Ref<Rigidbody>& a, const Ref<Rigidbody>& b) {
      return (a ? a->depth_ : 0) < (b ? b->depth_ : 0);
    });
    bodiesDirty_ = false;
  }
  // Cleared for every body before the main loop, because a child reads the flag its parent may set
  // earlier in the same pass.
  for (const Ref<Rigidbody>& r : bodies_)
    if (r) r->teleported_ = false;
  for (const Ref<Rigidbody>& r : bodies_) {
    Rigidbody* body = r.Get();
    if (!body || body->body_.IsNull()) continue;
    SceneObject& o = body->Object();
    if (world.Layer(body->body_) != o.Layer()) world.SetLayer(body->body_, o.Layer());
    const glm::vec3 p = o.Position();
    const glm::quat q = o.Rotation();
    // The usual way out for a simulated body: its object still stands where the last write-back
    // put it.
    if (SamePose(p, q, body->syncedPosition_, body->syncedRotation_)) continue;
    const bool kinematic = world.Kinematic(body->body_);
    // The local pose tells a move of the object from one it inherits: when a parent walks 1 unit,
    // the child's world position changes but its local one does not.
    const bool movedItself = !SamePose(o.LocalPosition(), o.LocalRotation(), body->syncedLocalPosition_,
                                       body->syncedLocalRotation_);
    // The search starts at the parent, because GetComponentInParent looks at the object itself
    // first and would find this body.
    const Rigidbody* above = o.Parent() ? o.Parent()->GetComponentInParent<Rigidbody>() : nullptr;
    // A parent teleported in this pass is the exception: its children are then teleported along
    // with it and not left behind for the joints to drag. The parents-first order means the
    // parent's flag is already settled.
    const bool pulledByJoints = !kinematic && !movedItself && above && !above->ExistingBody().IsNull() &&
                                world.Kinematic(above->ExistingBody()) && !above->teleported_;
    if (pulledByJoints) {
      // Only the kinematic body above moved, with speed: this body stays
      // where the last step left it and its joints pull it along.
      o.SetPosition(body->syncedPosition_);
      o.SetRotation(body->syncedRotation_);
      // Restoring the world pose under a moved parent changed the local one. Without noting it,
      // the next pass would take this for a move of the object's own.
      body->syncedLocalPosition_ = o.LocalPosition();
      body->syncedLocalRotation_ = o.LocalRotation();
      continue;
    }
    const float jump = glm::length(p - body->syncedPosition_);
    // The angle between two rotations is twice the arc cosine of |dot|. The min keeps a dot
    // product rounded above 1 from giving NaN. A quarter turn has |dot| of about 0.707 and gives
    // 1.571, well past the teleport limit.
    const float turn = 2.f * std::acos(std::min(1.f, std::fabs(glm::dot(q, body->syncedRotation_))));
    // A simulated body moved from outside is put in place however short the way. A kinematic one
    // that did not turn goes through SetPose after moving 0.4 and is teleported after 0.6.
    if (!kinematic || jump > kTeleportDistance || turn > kTeleportAngle) {
      world.Teleport(body->body_, p, q);
      body->teleported_ = true;
    } else {
      world.SetPose(body->body_, p, q);
    }
    body->syncedPosition_ = p;
    body->syncedRotation_ = q;
    body->syncedLocalPosition_ = o.LocalPosition();
    body->syncedLocalRotation_ = o.LocalRotation();
  }
  for (const Ref<Collider>& r : colliders_) {
    Collider* c = r.Get();
    if (!c || c->staticBody_.IsNull()) continue;
    const SceneObject& o = c->Object();
    if (world.Layer(c->staticBody_) != o.Layer()) world.SetLayer(c->staticBody_, o.Layer());
    const glm::vec3 p = o.Position();
    const glm::quat q = o.Rotation();
    if (SamePose(p, q, c->syncedPosition_, c->syncedRotation_)) continue;
    // Only the pose is followed here; the object's scale went into the shape when it was built.
    world.SetPose(c->staticBody_, p, q);
    c->syncedPosition_ = p;
    c->syncedRotation_ = q;
  }
}

void PhysicsScene::WriteBackPoses() {
  PhysicsWorld& world = World();
  for (const Ref<Rigidbody>& r : bodies_) {
    Rigidbody* body = r.Get();
    // A kinematic body is skipped because its object leads and the body follows, through
    // PushMovedObjects.
    if (!body || body->body_.IsNull() || world.Kinematic(body->body_)) continue;
    SceneObject& o = body->Object();
    o.SetWorldPose(world.Position(body->body_), world.Rotation(body->body_), body->syncedPosition_,
                   body->syncedRotation_);
    // The list is sorted parents first, so this local pose is measured against a parent that
    // already has its final place for the step.
    body->syncedLocalPosition_ = o.LocalPosition();
    body->syncedLocalRotation_ = o.LocalRotation();
  }
}

void PhysicsScene::Step(float seconds) {
  // Written as a negated comparison so that NaN is turned away as well; isfinite then stops
  // infinity.
  if (!(seconds > 0.f) || !std::isfinite(seconds)) return;
  if (!context_) return;
  Sync();
  PhysicsWorld& world = World();
  world.Step(seconds);
  // Poses are written before any event goes out, so handlers find the objects where this step left
  // them.
  WriteBackPoses();
  // Copies: a handler may change the world (destroy, disable, step nothing).
  const std::vector<ContactEvent> contacts = world.LastContacts();
  const std::vector<JointBreakEvent> breaks = world.LastJointBreaks();
  // Breaks come before contacts, so a contact handler already sees Broken() as true for a joint
  // that gave way in this step.
  for (const JointBreakEvent& e : breaks) DeliverBreak(e);
  for (const ContactEvent& e : contacts) Deliver(e);
}

// ---------------------------------------------------------------- events

namespace {

// One party to a contact. It holds refs and not plain pointers, because a handler may destroy
// either component while the event is still being delivered.
struct Side {
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;
  int layer = 0;
};

/// The RigidbodyEvent components that hear about contacts of `side`: on the
/// collider's object and on its rigid body's object.
std::vector<Ref<RigidbodyEvent>> Listeners(const Side& side) {
  std::vector<Ref<RigidbodyEvent>> out;
  auto addFrom = [&](const SceneObject& o) {
    for (RigidbodyEvent* e : o.GetComponents<RigidbodyEvent>())
      if (e->IsActiveAndEnabled()) out.push_back(e);
  };
  const Collider* c = side.collider.Get();
  const Rigidbody* b = side.rigidbody.Get();
  if (c) addFrom(c->Object());
  // Added only when it is another object than the collider's, or the same listeners would hear
  // each contact twice.
  if (b && (!c || &b->Object() != &c->Object())) addFrom(b->Object());
  return out;
}

}  // namespace

void PhysicsScene::Deliver(const ContactEvent& event) {
  Side a{ColliderOf(event.colliderA), nullptr, event.layerA};
  Side b{ColliderOf(event.colliderB), nullptr, event.layerB};
  a.rigidbody = a.collider ? a.collider->AttachedRigidbody() : nullptr;
  b.rigidbody = b.collider ? b.collider->AttachedRigidbody() : nullptr;
  // Describes the contact as `self` sees it. The event is written from A's side, so for B the
  // relative velocity and the normals are negated: a normal of (0, 1, 0) becomes (0, -1, 0).
  auto record = [&](const Side& self, const Side& other, bool flip) {
    Collision c;
    c.collider = other.collider;
    c.rigidbody = other.rigidbody;
    c.gameObject = other.collider ? &other.collider->Object() : nullptr;
    c.thisCollider = self.collider;
    c.layer = other.layer;
    c.relativeVelocity = flip ? -event.relativeVelocity : event.relativeVelocity;
    c.contacts = event.points;
    if (flip)
      for (ContactPoint& p : c.contacts) p.normal = -p.normal;
    return c;
  };
  // Both sides' listeners are found before any handler runs.
  const std::vector<Ref<RigidbodyEvent>> hearA = Listeners(a);
  const std::vector<Ref<RigidbodyEvent>> hearB = Listeners(b);
  if (!hearA.empty() && b.collider) {
    const Collision c = record(a, b, false);
    for (const Ref<RigidbodyEvent>& l : hearA)
      if (RigidbodyEvent* e = l.Get(); e && c.collider) e->Raise(event.kind, c);
  }
  // a.collider is looked at again after A's listeners ran, since one of them may have destroyed
  // it; B's listeners then hear nothing.
  if (!hearB.empty() && a.collider) {
    const Collision c = record(b, a, true);
    for (const Ref<RigidbodyEvent>& l : hearB)
      if (RigidbodyEvent* e = l.Get(); e && c.collider) e->Raise(event.kind, c);
  }
}

void PhysicsScene::DeliverBreak(const JointBreakEvent& event) {
  auto it = jointByKey_.find(event.userValue);
  if (it == jointByKey_.end()) return;
  // Copied out first, because the erase destroys the map's own ref.
  Ref<ConfigurableJoint> joint = it->second;
  jointByKey_.erase(it);
  ConfigurableJoint* j = joint.Get();
  if (!j) return;
  // broken_ stops Sync() from making the joint again. Both fields are set before the handlers run,
  // so a setter called from one changes only the component's fields.
  j->broken_ = true;
  j->id_ = {};
  for (JointEvent* e : j->Object().GetComponents<JointEvent>())
    if (e->IsActiveAndEnabled() && e->onJointBreak) e->onJointBreak(event.force);
}

// ---------------------------------------------------------------- set-up

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  Rigidbody::Register(registry);
  // `tag` only carries the collider type into the lambda; it is null and never dereferenced.
  auto common = [](auto& fields, auto* tag) {
    using T = std::remove_pointer_t<decltype(tag)>;
    // The shared fields sit on the base; the list wants the kind's own members.
    fields.Field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger))
        .Field("center", static_cast<glm::vec3 T::*>(&Collider::center))
        .Field("material", static_cast<std::string T::*>(&Collider::material));
  };
  auto& box = registry.Register<BoxCollider>("BoxCollider");
  common(box, static_cast<BoxCollider*>(nullptr));
  box.Field("size", &BoxCollider::size);
  auto& sphere = registry.Register<SphereCollider>("SphereCollider");
  common(sphere, static_cast<SphereCollider*>(nullptr));
  sphere.Field("radius", &SphereCollider::radius);
  auto& capsule = registry.Register<CapsuleCollider>("CapsuleCollider");
  common(capsule, static_cast<CapsuleCollider*>(nullptr));
  capsule.Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
  auto& mesh = registry.Register<MeshCollider>("MeshCollider");
  common(mesh, static_cast<MeshCollider*>(nullptr));
  mesh.Field("convex", &MeshCollider::convex).Field("points", &MeshCollider::points).Field("indices", &MeshCollider::indices);
  ConfigurableJoint::Register(registry);
  registry.Register<RigidbodyEvent>("RigidbodyEvent");
  registry.Register<JointEvent>("JointEvent");
}

void InstallPhysics(HostContext& context, const PhysicsWorldDef& def) {
  // A world that already exists is kept and `def` is then ignored, so custom settings need this
  // call before the first use of World().
  if (!context.physics) context.physics = std::make_shared<PhysicsWorld>(def);
  RegisterPhysicsComponents(context.registry);
  PhysicsScene::Of(context);
  HostContext* c = &context;
  // Meant for one call per context: each call adds another hook, and two hooks would step the
  // world twice per fixed step.
  context.hooks.afterFixedStep.push_back([c](float fixedSeconds) {
    // With automatic simulation off the hook does nothing, and the world advances only when Step()
    // is called directly.
    if (c->physics && c->physics->AutoSimulation()) PhysicsScene::Of(*c).Step(fixedSeconds);
  });
}

}  // namespace host
