#pragma once
// The scene-object model: named objects with tags, layers and activation,
// parent/child transforms, components by kind, lookup by "/" path, deferred
// destroy. Components get their hooks in one fixed order each frame (see
// Scene); destroying during a traversal is queued to the end of the frame.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"

namespace host {

class Scene;
class SceneObject;

/// Behaviour attached to a scene object. Hooks run only while the component is
/// enabled and its object is active in the hierarchy. The life token is a
/// virtual base so a component may also implement another Ref-able interface
/// (host::AnimatedState) and still have one token that Refs of either see.
class Component : public virtual Lifetime {
 public:
  virtual ~Component() = default;

  SceneObject& Object() const { return *object_; }
  /// Name of the kind, as templates spell it (set on registration).
  const std::string& TypeName() const { return typeName_; }

  bool Enabled() const { return enabled_; }
  /// Enabling or disabling calls OnEnable / OnDisable when the object is active.
  void SetEnabled(bool enabled);
  /// Enabled and on an object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  /// Called once, when the component is added (for templates: after every
  /// field of the whole instantiated tree is set), even if the object is inactive.
  virtual void Awake() {}
  /// Called when the component becomes active and enabled.
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  /// Called once before the first Update the component gets.
  virtual void Start() {}
  /// Fixed-rate physics hook (0 or more times per frame).
  virtual void FixedUpdate() {}
  /// Per-frame hook.
  virtual void Update() {}
  /// After every Update of the frame.
  virtual void LateUpdate() {}
  /// Called when the object or the component is really deleted (end of frame).
  virtual void OnDestroy() {}

 private:
  friend class SceneObject;
  friend class Scene;
  friend class ComponentRegistry;
  SceneObject* object_ = nullptr;
  std::string typeName_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
};

/// A node of the scene tree. Owned by its parent (or by the Scene for roots).
class SceneObject : public Lifetime {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject() override;
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  Scene& GetScene() const { return *scene_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  /// Physics and culling layer, 0..31.
  int Layer() const { return layer_; }
  void SetLayer(int layer);

  // --- activation ---
  bool ActiveSelf() const { return activeSelf_; }
  /// Active itself and every ancestor active (and not destroyed).
  bool ActiveInHierarchy() const;
  /// Changes activeSelf; components whose activity changes get OnEnable/OnDisable.
  void SetActive(bool active);
  bool IsDestroyed() const { return destroyed_; }

  // --- hierarchy ---
  SceneObject* Parent() const { return parent_; }
  size_t ChildCount() const { return children_.size(); }
  SceneObject& Child(size_t index) const { return *children_[index]; }
  /// Moves this object under `parent` (nullptr: a root of the scene). With
  /// keepWorld the world placement stays, otherwise the local one.
  void SetParent(SceneObject* parent, bool keepWorld = true);
  /// Creates an empty child.
  SceneObject& CreateChild(std::string name);
  /// The direct child of that name, or nullptr.
  SceneObject* FindChild(std::string_view name) const;
  /// The descendant reached by "a/b/c" (child names), or nullptr. "" is this object.
  SceneObject* FindPath(std::string_view path) const;
  /// The path of names from `ancestor` (exclusive) down to this object.
  std::string PathFrom(const SceneObject* ancestor) const;
  bool IsDescendantOf(const SceneObject* ancestor) const;

  // --- transform (local values relative to the parent) ---
  const glm::vec3& LocalPosition() const { return localPosition_; }
  const glm::quat& LocalRotation() const { return localRotation_; }
  const glm::vec3& LocalScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& p) { localPosition_ = p; }
  void SetLocalRotation(const glm::quat& q) { localRotation_ = glm::normalize(q); }
  void SetLocalScale(const glm::vec3& s) { localScale_ = s; }
  /// World placement, composed through the parents.
  glm::vec3 Position() const;
  glm::quat Rotation() const;
  glm::vec3 LossyScale() const;
  void SetPosition(const glm::vec3& world);
  void SetRotation(const glm::quat& world);
  /// SetPosition and SetRotation at once, giving back what Position() and
  /// Rotation() then read: the same values as those four calls, with the
  /// parents' placement composed once instead of once per call.
  void SetWorldPose(const glm::vec3& position, const glm::quat& rotation, glm::vec3& placedPosition,
                    glm::quat& placedRotation);
  /// Local-to-world matrix (translation, rotation, scale).
  glm::mat4 LocalToWorld() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const { return Rotation() * local; }
  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }

  // --- components ---
  /// Adds a component of kind T constructed from args; Awake (and OnEnable
  /// when active) run at once.
  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned), true);
    return ref;
  }
  /// Adds an already built component; with awake false the caller runs the
  /// lifecycle later (template instantiation sets fields first).
  Component& Attach(std::unique_ptr<Component> component, bool awake);

  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  /// First component of kind T on this object or a descendant, depth first.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : children_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  /// All components of kind T on this object and its descendants, depth first.
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  size_t ComponentCount() const { return components_.size(); }
  Component& ComponentAt(size_t index) const { return *components_[index]; }
  /// Removes a component at the end of the frame (OnDisable and OnDestroy run).
  void DestroyComponent(Component& component);

 private:
  friend class Scene;
  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
  }
  void PropagateActivation(bool wasActive);
  std::unique_ptr<SceneObject> Detach();

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  glm::vec3 localPosition_{0.f};
  glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
  glm::vec3 localScale_{1.f};
};

/// Owns the root objects, runs the component hooks, and performs deferred
/// destruction at the end of each frame.
class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  /// Creates an empty root object.
  SceneObject& CreateObject(std::string name);
  size_t RootCount() const { return roots_.size(); }
  SceneObject& Root(size_t index) const { return *roots_[index]; }
  /// The root object of that name, or the object at "root/child/..." path.
  SceneObject* Find(std::string_view path) const;

  /// Marks the object (and its subtree) for deletion at the end of the frame.
  /// It stays readable until then; Refs to it read null afterwards.
  void Destroy(SceneObject& object);
  /// Deletes at once. Refused (logged, deferred instead) during a hook pass.
  void DestroyImmediate(SceneObject& object);

  // Hook passes, called by the frame loop in this order each frame.
  void RunStart();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  /// Deletes everything destroyed during the frame.
  void FlushDestroyed();
  /// True while a hook pass iterates the scene.
  bool InTraversal() const { return traversalDepth_ > 0; }

  /// Deletes every object now (end of a test or of the program).
  void Clear();

  /// Every component of kind T in the scene, in tree order (roots in order,
  /// each depth first, an object's components before its children's), whether
  /// active and enabled or not: callers check what they need. The same list
  /// and order as walking every root with GetComponentsInChildren<T>(true),
  /// without the walk while nothing changed: the list is rebuilt on the first
  /// call after a component was added or deleted or an object was moved in or
  /// out of the tree. The reference stays valid until such a change.
  template <typename T>
  const std::vector<T*>& ComponentsOfType() const;

  /// Counts changes of the tree's shape (components added or deleted, objects
  /// reparented or deleted); caches built from the tree compare it.
  std::uint64_t StructureVersion() const { return structureVersion_; }

 private:
  friend class SceneObject;
  friend class Component;
  struct TypeListBase {
    virtual ~TypeListBase() = default;
    std::uint64_t version = 0;
  };
  template <typename T>
  struct TypeList : TypeListBase {
    std::vector<T*> items;
  };
  static std::size_t NextTypeSlot();
  template <typename T>
  static std::size_t TypeSlot() {
    static const std::size_t slot = NextTypeSlot();
    return slot;
  }
  void StructureChanged() {
    ++structureVersion_;
    ++activityVersion_;
  }
  // An object's activeSelf or destroyed flag or a component's enabled flag changed.
  void ActivityChanged() { ++activityVersion_; }
  template <typename Fn>
  void ForEachActiveComponent(Fn&& fn);
  void RebuildPassList(std::vector<Ref<Component>>& snapshot);
  void AttachRoot(std::unique_ptr<SceneObject> object);
  std::unique_ptr<SceneObject> DetachRoot(SceneObject* object);
  void QueueComponentDestroy(Component* component);

  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<Ref<SceneObject>> pendingDestroy_;
  std::vector<Ref<Component>> pendingComponentDestroy_;
  // The components a hook pass visits, in tree order, kept while neither the
  // tree nor any activity changed (a pass that runs inside another keeps the
  // outer one's list alive through its own reference).
  std::shared_ptr<std::vector<Ref<Component>>> passList_;
  std::uint64_t passListVersion_ = 0;
  int traversalDepth_ = 0;
  std::uint64_t structureVersion_ = 1;
  std::uint64_t activityVersion_ = 1;
  mutable std::vector<std::unique_ptr<TypeListBase>> typeLists_;  // by TypeSlot
};

template <typename T>
const std::vector<T*>& Scene::ComponentsOfType() const {
  const std::size_t slot = TypeSlot<T>();
  if (typeLists_.size() <= slot) typeLists_.resize(slot + 1);
  if (!typeLists_[slot]) typeLists_[slot] = std::make_unique<TypeList<T>>();
  auto& list = static_cast<TypeList<T>&>(*typeLists_[slot]);
  if (list.version != structureVersion_) {
    list.items.clear();
    for (auto& root : roots_) root->CollectInChildren<T>(list.items, true);
    list.version = structureVersion_;
  }
  return list.items;
}

}  // namespace host
