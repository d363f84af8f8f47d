/*
 * Keeps a tree of owned objects, delivers the component hooks and carries out deferred deletion.
 * Changes to the tree or to an active state bump version counters, and the hook passes rebuild
 * their shared component list only when the counter has moved. Destroy switches an object off at
 * once and queues it, and FlushDestroyed later calls OnDestroy and frees it. RunStart has to come
 * before the other passes, because they skip components that have not started.
 */
#include "engine/core/scene.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "platform/format.h"
#include "platform/log.h"

namespace host {

// ---------------------------------------------------------------- Component

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (object_) object_->GetScene().ActivityChanged();
  if (!object_ || !object_->ActiveInHierarchy()) return;
  if (enabled && !enableCalled_) {
    // The flag is set before the hook, so a component that disables itself inside OnEnable still
    // gets its matching OnDisable.
    enableCalled_ = true;
    OnEnable();
  } else if (!enabled && enableCalled_) {
    enableCalled_ = false;
    OnDisable();
  }
}

bool Component::IsActiveAndEnabled() const { return enabled_ && object_ && object_->ActiveInHierarchy(); }

// ---------------------------------------------------------------- SceneObject

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

// Members would otherwise be destroyed in reverse order of declaration, components before
// children, so both lists are cleared by hand.
SceneObject::~SceneObject() {
  // Children first, so their components can still reach their parents.
  children_.clear();
  components_.clear();
}

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error(Format("[SceneObject.SetLayer] layer {0} is outside 0..31 on {1}", layer, name_));
    return;
  }
  layer_ = layer;
}

// A destroyed ancestor counts as inactive, so one flag on an object switches off its whole
// subtree.
bool SceneObject::ActiveInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_ || o->destroyed_) return false;
  return true;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Must be read before the flag changes. Under an inactive parent both the old and new results
  // are false, so no hook runs.
  const bool wasActive = ActiveInHierarchy();
  activeSelf_ = active;
  scene_->ActivityChanged();
  PropagateActivation(wasActive);
}

// Takes the activity from before the caller's change and compares it with the present one; equal
// values mean there is nothing to deliver.
void SceneObject::PropagateActivation(bool wasActive) {
  const bool nowActive = ActiveInHierarchy();
  if (wasActive == nowActive) return;
  // Activation reaches every component below whose activity changed. Iterate by
  // index: a hook may add components or children.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->enabled_) continue;
    if (nowActive && !c->enableCalled_) {
      // Attach skips Awake while the object is inactive, so the first activation delivers it here,
      // ahead of OnEnable.
      if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
      }
      c->enableCalled_ = true;
      c->OnEnable();
    } else if (!nowActive && c->enableCalled_) {
      c->enableCalled_ = false;
      c->OnDisable();
    }
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    SceneObject& child = *children_[i];
    // A child that is off itself was inactive before and still is, so its subtree needs no hooks.
    if (!child.activeSelf_) continue;
    // The child was active exactly when this object was.
    child.PropagateActivation(wasActive);
  }
}

// Hands ownership to the caller; dropping the result deletes the object.
std::unique_ptr<SceneObject> SceneObject::Detach() {
  scene_->StructureChanged();
  if (!parent_) return scene_->DetachRoot(this);
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& p) { return p.get() == this; });
  assert(it != siblings.end());
  std::unique_ptr<SceneObject> self = std::move(*it);
  siblings.erase(it);
  parent_ = nullptr;
  return self;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
  if (parent == parent_) return;
  // A cycle would cut the objects off from the roots and make every walk up parent_ endless.
  if (parent && (parent == this || parent->IsDescendantOf(this))) {
    Log::Error(Format("[SceneObject.SetParent] {0} cannot become a child of its own descendant", name_));
    return;
  }
  // Taken before Detach clears parent_. Only position and rotation are kept: an object of local
  // scale 1 leaving a parent of scale 2 goes from world scale 2 to 1.
  const glm::vec3 worldPos = Position();
  const glm::quat worldRot = Rotation();
  const bool wasActive = ActiveInHierarchy();
  std::unique_ptr<SceneObject> self = Detach();
  if (parent) {
    scene_->StructureChanged();
    parent_ = parent;
    parent->children_.push_back(std::move(self));
  } else {
    scene_->AttachRoot(std::move(self));
  }
  if (keepWorld) {
    // With an unrotated, unscaled parent at x = 10, an object at world x = 12 gets local x = 2.
    SetPosition(worldPos);
    SetRotation(worldRot);
  }
  // Moving between two active places runs no hooks; moving under an inactive parent runs
  // OnDisable.
  PropagateActivation(wasActive);
}

// No version is bumped: an object without components adds nothing to the cached lists, and Attach
// bumps it when a component arrives. The child inherits the layer but not the tag.
SceneObject& SceneObject::CreateChild(std::string name) {
  auto child = std::make_unique<SceneObject>(*scene_, std::move(name));
  child->parent_ = this;
  child->layer_ = layer_;
  SceneObject& ref = *child;
  children_.push_back(std::move(child));
  return ref;
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

// Empty parts are skipped, so "/a//b/" finds the same object as "a/b". Each step takes the first
// child of that name and does not go back to try a later one.
SceneObject* SceneObject::FindPath(std::string_view path) const {
  const SceneObject* current = this;
  while (!path.empty() && current) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    if (!part.empty()) current = current->FindChild(part);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<SceneObject*>(current);
}

// For c in a/b/c, the path from a is "b/c". A null ancestor, or one not above this object, gives
// the path from the root.
std::string SceneObject::PathFrom(const SceneObject* ancestor) const {
  std::string path;
  for (const SceneObject* o = this; o && o != ancestor; o = o->parent_) {
    path = path.empty() ? o->name_ : o->name_ + "/" + path;
  }
  return path;
}

bool SceneObject::IsDescendantOf(const SceneObject* ancestor) const {
  for (const SceneObject* o = parent_; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

glm::vec3 SceneObject::Position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

glm::quat SceneObject::Rotation() const {
  // Normalizing stops rounding errors from building up through a deep chain of products.
  return parent_ ? glm::normalize(parent_->Rotation() * localRotation_) : localRotation_;
}

// Multiplies axis by axis and ignores rotation, so below a rotated object with uneven scale it
// differs from the stretch in LocalToWorld.
glm::vec3 SceneObject::LossyScale() const { return parent_ ? parent_->LossyScale() * localScale_ : localScale_; }

void SceneObject::SetPosition(const glm::vec3& world) {
  // Inverts the parent's matrix, so no ancestor may have a zero scale on an axis.
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

void SceneObject::SetRotation(const glm::quat& world) {
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * world) : glm::normalize(world);
}

void SceneObject::SetWorldPose(const glm::vec3& position, const glm::quat& rotation, glm::vec3& placedPosition,
                               glm::quat& placedRotation) {
  if (!parent_) {
    SetPosition(position);
    SetRotation(rotation);
    placedPosition = localPosition_;
    placedRotation = localRotation_;
    return;
  }
  // The arithmetic of InverseTransformPoint, SetRotation, TransformPoint and
  // Rotation, on the parent's placement computed once.
  const glm::mat4 parentToWorld = parent_->LocalToWorld();
  const glm::quat parentRotation = parent_->Rotation();
  localPosition_ = glm::vec3(glm::inverse(parentToWorld) * glm::vec4(position, 1.f));
  localRotation_ = glm::normalize(glm::inverse(parentRotation) * rotation);
  // Mapped back from the stored local value instead of copying the input, so it carries the same
  // rounding that Position() would show.
  placedPosition = glm::vec3(parentToWorld * glm::vec4(localPosition_, 1.f));
  placedRotation = glm::normalize(parentRotation * localRotation_);
}

glm::mat4 SceneObject::LocalToWorld() const {
  glm::mat4 local = glm::mat4_cast(localRotation_);
  // Scaling the rotation's columns applies scale first, then rotation, then translation. With
  // scale 2, no rotation and position x = 5, local x = 1 lands at 7.
  local[0] *= localScale_.x;
  local[1] *= localScale_.y;
  local[2] *= localScale_.z;
  local[3] = glm::vec4(localPosition_, 1.f);
  return parent_ ? parent_->LocalToWorld() * local : local;
}

glm::vec3 SceneObject::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(LocalToWorld() * glm::vec4(local, 1.f));
}

glm::vec3 SceneObject::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(glm::inverse(LocalToWorld()) * glm::vec4(world, 1.f));
}

Component& SceneObject::Attach(std::unique_ptr<Component> component, bool awake) {
  Component& ref = *component;
  ref.object_ = this;
  components_.push_back(std::move(component));
  scene_->StructureChanged();
  if (awake && ActiveInHierarchy()) {
    // Set before the call, so an activation change made inside Awake cannot run Awake again.
    ref.awoken_ = true;
    ref.Awake();
    // Checked again because Awake may have disabled the component, switched the object off, or
    // already caused OnEnable.
    if (ref.enabled_ && !ref.enableCalled_ && ref.object_ && ActiveInHierarchy()) {
      ref.enableCalled_ = true;
      ref.OnEnable();
    }
  }
  return ref;
}

// Only queues: the component stays enabled and keeps getting hooks until FlushDestroyed.
void SceneObject::DestroyComponent(Component& component) { scene_->QueueComponentDestroy(&component); }

namespace {

// OnDestroy for every component of a subtree, deepest first.
void CallOnDestroy(SceneObject& object) {
  for (size_t i = 0; i < object.ChildCount(); ++i) CallOnDestroy(object.Child(i));
  for (size_t i = 0; i < object.ComponentCount(); ++i) object.ComponentAt(i).OnDestroy();
}

}  // namespace

// ---------------------------------------------------------------- Scene

Scene::Scene() = default;
// Clearing here lets OnDestroy hooks run while the scene's members still exist.
Scene::~Scene() { Clear(); }

SceneObject& Scene::CreateObject(std::string name) {
  auto object = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject& ref = *object;
  roots_.push_back(std::move(object));
  return ref;
}

void Scene::AttachRoot(std::unique_ptr<SceneObject> object) {
  StructureChanged();
  roots_.push_back(std::move(object));
}

std::size_t Scene::NextTypeSlot() {
  // Slots are shared by every scene; a kind may first be asked for on any thread.
  static std::atomic<std::size_t> next{0};
  return next.fetch_add(1);
}

std::unique_ptr<SceneObject> Scene::DetachRoot(SceneObject* object) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [object](auto& p) { return p.get() == object; });
  assert(it != roots_.end());
  std::unique_ptr<SceneObject> owned = std::move(*it);
  roots_.erase(it);
  StructureChanged();
  return owned;
}

SceneObject* Scene::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  for (auto& r : roots_) {
    if (r->Name() != rootName || r->IsDestroyed()) continue;
    if (slash == std::string_view::npos) return r.get();
    // Roots may share a name; if the rest of the path fails under one, the next is tried.
    if (SceneObject* found = r->FindPath(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void Scene::Destroy(SceneObject& object) {
  // A second call does nothing, so an object is queued and its hooks run once.
  if (object.destroyed_) return;
  const bool wasActive = object.ActiveInHierarchy();
  object.destroyed_ = true;
  ActivityChanged();
  // A destroyed object no longer runs hooks this frame.
  object.PropagateActivation(wasActive);
  pendingDestroy_.push_back(Ref<SceneObject>(&object));
}

void Scene::DestroyImmediate(SceneObject& object) {
  // A pass is running a hook of some component; deleting at once could free that component while
  // its own function is still executing.
  if (InTraversal()) {
    Log::Error("[Scene.DestroyImmediate] called during a hook pass; use Destroy, which deletes at the end of the frame");
    Destroy(object);
    return;
  }
  const bool wasActive = object.ActiveInHierarchy();
  object.destroyed_ = true;
  ActivityChanged();
  object.PropagateActivation(wasActive);
  CallOnDestroy(object);
  std::unique_ptr<SceneObject> owned = object.Detach();
  owned.reset();
}

void Scene::QueueComponentDestroy(Component* component) {
  pendingComponentDestroy_.push_back(Ref<Component>(component));
}

template <typename Fn>
void Scene::ForEachActiveComponent(Fn&& fn) {
  // Snapshot first: hooks may create, reparent or destroy objects. Each entry
  // is re-checked for life and activity before its hook runs. The snapshot
  // is the same list a new walk would give until the tree or an activity
  // changes, so passes and frames share it until then.
  if (!passList_ || passListVersion_ != activityVersion_) {
    // A pass still iterating the old list keeps it; this one gets a new one.
    if (!passList_ || passList_.use_count() > 1) passList_ = std::make_shared<std::vector<Ref<Component>>>();
    RebuildPassList(*passList_);
    passListVersion_ = activityVersion_;
  }
  // This copy keeps the list alive if a nested pass replaces passList_. Components added during
  // the pass are not in it and wait for a later one.
  const std::shared_ptr<std::vector<Ref<Component>>> snapshot = passList_;
  // A counter rather than a flag, so the end of a nested pass does not end InTraversal for the
  // outer one.
  ++traversalDepth_;
  for (auto& ref : *snapshot) {
    Component* c = ref.Get();
    if (c && c->IsActiveAndEnabled()) fn(*c);
  }
  --traversalDepth_;
}

void Scene::RebuildPassList(std::vector<Ref<Component>>& snapshot) {
  snapshot.clear();
  struct Walker {
    std::vector<Ref<Component>>& out;
    void Walk(SceneObject& o) {
      // Stopping here leaves out the whole subtree, which matches ActiveInHierarchy.
      if (!o.ActiveSelf() || o.IsDestroyed()) return;
      for (size_t i = 0; i < o.ComponentCount(); ++i) {
        Component& c = o.ComponentAt(i);
        if (c.Enabled()) out.emplace_back(&c);
      }
      for (size_t i = 0; i < o.ChildCount(); ++i) Walk(o.Child(i));
    }
  } walker{snapshot};
  for (auto& r : roots_) walker.Walk(*r);
}

void Scene::RunStart() {
  ForEachActiveComponent([](Component& c) {
    if (!c.started_) {
      c.started_ = true;
      c.Start();
    }
  });
}

void Scene::RunFixedUpdate() {
  ForEachActiveComponent([](Component& c) {
    // The list may have been rebuilt since RunStart, so a component added later is passed over
    // until its Start has run.
    if (c.started_) c.FixedUpdate();
  });
}

void Scene::RunUpdate() {
  ForEachActiveComponent([](Component& c) {
    if (c.started_) c.Update();
  });
}

void Scene::RunLateUpdate() {
  ForEachActiveComponent([](Component& c) {
    if (c.started_) c.LateUpdate();
  });
}

void Scene::FlushDestroyed() {
  // Destroy hooks may destroy more; loop until the queues stay empty.
  while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
    std::vector<Ref<Component>> components;
    // Swapping leaves an empty queue for the hooks to fill, so the list being iterated does not
    // change. Component deletions go first, and a removed component is no longer there when
    // CallOnDestroy visits its object.
    components.swap(pendingComponentDestroy_);
    for (auto& ref : components) {
      Component* c = ref.Get();
      // Null when the component was queued twice or has already gone with its object.
      if (!c) continue;
      SceneObject& owner = c->Object();
      if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
      }
      c->OnDestroy();
      auto& list = owner.components_;
      StructureChanged();
      list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
    }
    std::vector<Ref<SceneObject>> objects;
    objects.swap(pendingDestroy_);
    for (auto& ref : objects) {
      SceneObject* o = ref.Get();
      if (!o) continue;  // deleted with an ancestor already
      // Runs while the object is still attached, so hooks can reach its parents.
      CallOnDestroy(*o);
      std::unique_ptr<SceneObject> owned = o->Detach();
      owned.reset();
    }
  }
}

void Scene::Clear() {
  pendingDestroy_.clear();
  pendingComponentDestroy_.clear();
  // The list is read again on each turn, so roots created by an OnDestroy hook are deleted too.
  while (!roots_.empty()) {
    std::unique_ptr<SceneObject> last = std::move(roots_.back());
    roots_.pop_back();
    StructureChanged();
    // With the flag set, a hook that calls Destroy on this object returns at once and queues
    // nothing.
    last->destroyed_ = true;
    CallOnDestroy(*last);
    last.reset();
  }
}

}  // namespace host
