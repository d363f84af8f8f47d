/*
 * A stateless set of static helpers: what they read or change belongs to the object passed in.
 * Many calls forward to a single object method. Setters for some of the axes read the whole
 * vector, edit the chosen components and write it back, so the remaining axes keep their values.
 * Templates and one-line helpers are defined in place, while tree walks and Euler-angle work are
 * only declared. A failed Find logs an error; Get adds no logging of its own.
 */
#pragma once
// Shorthand for finding, activating, placing and rotating scene objects.
// Positions and rotations are world-space unless the name says Local; angles
// are degrees (Euler angles applied in the order z, x, y). For a component,
// pass its object: SceneObjectExtension::SetPositionX(c.Object(), 1).
#include <functional>
#include <string_view>
#include <vector>

#include "platform/format.h"
#include "platform/log.h"
#include "engine/core/scene.h"

namespace util {

class SceneObjectExtension {
 public:
  using Object = host::SceneObject;

  // ---- components ----
  template <typename T>
  static bool HasComponent(const Object& o) { return o.GetComponent<T>() != nullptr; }
  // Forwards without looking for an existing T; GetOrAddComponent is the one that checks first.
  template <typename T>
  static T& AddComponent(Object& o) { return o.AddComponent<T>(); }
  // Adds a component only when the object itself has none, so repeated calls do not pile them up.
  // A T on a child does not count.
  template <typename T>
  static T& GetOrAddComponent(Object& o) {
    if (T* t = o.GetComponent<T>()) return *t;
    return o.AddComponent<T>();
  }
  /// First component of kind T on the object or below, depth first.
  template <typename T>
  static T* Get(const Object& o, bool includeInactive = false) { return o.GetComponentInChildren<T>(includeInactive); }
  template <typename T>
  static std::vector<T*> Gets(const Object& o, bool includeInactive = false) {
    // The list is returned by value, so components added to the subtree later do not appear in it.
    return o.GetComponentsInChildren<T>(includeInactive);
  }
  /// Visits the active components of kind T on the object and below, depth first.
  template <typename T>
  static void ForEach(const Object& o, const std::function<void(T&)>& action) {
    // Calling an empty std::function throws, so an empty action returns before the search starts.
    if (!action) return;
    for (T* t : o.GetComponentsInChildren<T>(false)) action(*t);
  }
  /// The same, with each one's index in that order.
  template <typename T>
  static void ForEach(const Object& o, const std::function<void(T&, int)>& action) {
    if (!action) return;
    // Indices start at 0 and follow visiting order: three components get 0, 1 and 2. The
    // callable's parameter count decides between this overload and the one above.
    int i = 0;
    for (T* t : o.GetComponentsInChildren<T>(false)) action(*t, i++);
  }
  /// Calls action for every direct child.
  static void ForEachChild(const Object& o, const std::function<void(Object&)>& action);

  // ---- find ----
  /// The descendant at "a/b/c", or nullptr with the error "[Transform.FindComponent] path".
  static Object* Find(const Object& o, std::string_view path);
  /// The component of kind T on that descendant, or nullptr with the error
  /// "[Transform.FindComponent] Kind path".
  template <typename T>
  static T* Find(const Object& o, std::string_view path, std::string_view kindName) {
    // A missing descendant and a descendant without a T both end in null with the same message, so
    // the log does not tell them apart. kindName is used for that message alone and is not checked
    // against T.
    Object* found = o.FindPath(path);
    T* t = found ? found->GetComponent<T>() : nullptr;
    if (!t) host::Log::Error(host::Format("[Transform.FindComponent] {0} {1}", kindName, path));
    return t;
  }

  // ---- activation, clean-up, tags and layers ----
  static void SetActive(Object& o, bool active) { o.SetActive(active); }
  /// Destroys every direct child (at the end of the frame).
  static void DestroyChildren(Object& o);
  // Overwrites the tag of the object and of everything below it, including tags set individually
  // on descendants.
  static void SetTagRecursive(Object& o, const std::string& tag);
  // Works like SetTagRecursive: the object first, then each child's subtree.
  static void SetLayerRecursive(Object& o, int layer);

  // ---- world position ----
  static glm::vec3 GetPosition(const Object& o) { return o.Position(); }
  // Goes to the world origin wherever the parent is; ResetLocalPosition goes to the parent's
  // origin instead.
  static void ResetPosition(Object& o) { o.SetPosition(glm::vec3(0)); }
  static void SetPosition(Object& o, const glm::vec3& v) { o.SetPosition(v); }
  static void SetPosition(Object& o, float x, float y, float z) { o.SetPosition({x, y, z}); }
  // Does the same as SetPosition with a vector.
  static void SetPositionXYZ(Object& o, const glm::vec3& v) { o.SetPosition(v); }
  // Replaces one world coordinate through Modify: an object at (5, 6, 7) given x = 1 ends at (1,
  // 6, 7).
  static void SetPositionX(Object& o, float x) { Modify(o, [&](glm::vec3& p) { p.x = x; }); }
  static void SetPositionY(Object& o, float y) { Modify(o, [&](glm::vec3& p) { p.y = y; }); }
  static void SetPositionZ(Object& o, float z) { Modify(o, [&](glm::vec3& p) { p.z = z; }); }
  static void SetPositionXY(Object& o, float x, float y) { Modify(o, [&](glm::vec3& p) { p.x = x; p.y = y; }); }
  // v.z is ignored and the object keeps its own z: at (1, 2, 3), a v of (7, 8, 9) gives (7, 8, 3).
  static void SetPositionXY(Object& o, const glm::vec3& v) { SetPositionXY(o, v.x, v.y); }
  static void SetPositionXZ(Object& o, float x, float z) { Modify(o, [&](glm::vec3& p) { p.x = x; p.z = z; }); }
  // v.y is ignored, so the object's height stays as it was.
  static void SetPositionXZ(Object& o, const glm::vec3& v) { SetPositionXZ(o, v.x, v.z); }
  static void SetPositionYZ(Object& o, float y, float z) { Modify(o, [&](glm::vec3& p) { p.y = y; p.z = z; }); }
  static void SetPositionYZ(Object& o, const glm::vec3& v) { SetPositionYZ(o, v.y, v.z); }
  // The offset runs along the world axes and is not turned by the object's own rotation.
  static void AddPosition(Object& o, const glm::vec3& v) { o.SetPosition(o.Position() + v); }
  static void AddPositionX(Object& o, float x) { AddPosition(o, {x, 0, 0}); }
  static void AddPositionY(Object& o, float y) { AddPosition(o, {0, y, 0}); }
  static void AddPositionZ(Object& o, float z) { AddPosition(o, {0, 0, z}); }
  static void AddPositionXY(Object& o, float x, float y) { AddPosition(o, {x, y, 0}); }

  // ---- local position ----
  static glm::vec3 GetLocalPosition(const Object& o) { return o.LocalPosition(); }
  static void ResetLocalPosition(Object& o) { o.SetLocalPosition(glm::vec3(0)); }
  static void SetLocalPosition(Object& o, const glm::vec3& v) { o.SetLocalPosition(v); }
  static void SetLocalPosition(Object& o, float x, float y, float z) { o.SetLocalPosition({x, y, z}); }
  // The local setters mirror the world ones but go through ModifyLocal, so the value is relative
  // to the parent.
  static void SetLocalPositionX(Object& o, float x) { ModifyLocal(o, [&](glm::vec3& p) { p.x = x; }); }
  static void SetLocalPositionY(Object& o, float y) { ModifyLocal(o, [&](glm::vec3& p) { p.y = y; }); }
  static void SetLocalPositionZ(Object& o, float z) { ModifyLocal(o, [&](glm::vec3& p) { p.z = z; }); }
  static void SetLocalPositionXY(Object& o, float x, float y) { ModifyLocal(o, [&](glm::vec3& p) { p.x = x; p.y = y; }); }
  static void SetLocalPositionXY(Object& o, const glm::vec3& v) { SetLocalPositionXY(o, v.x, v.y); }
  static void SetLocalPositionXZ(Object& o, float x, float z) { ModifyLocal(o, [&](glm::vec3& p) { p.x = x; p.z = z; }); }
  static void SetLocalPositionXZ(Object& o, const glm::vec3& v) { SetLocalPositionXZ(o, v.x, v.z); }
  static void SetLocalPositionYZ(Object& o, float y, float z) { ModifyLocal(o, [&](glm::vec3& p) { p.y = y; p.z = z; }); }
  static void SetLocalPositionYZ(Object& o, const glm::vec3& v) { SetLocalPositionYZ(o, v.y, v.z); }
  // Adds to the position relative to the parent, so the offset is measured along the parent's
  // axes.
  static void AddLocalPosition(Object& o, const glm::vec3& v) { o.SetLocalPosition(o.LocalPosition() + v); }
  static void AddLocalPositionX(Object& o, float x) { AddLocalPosition(o, {x, 0, 0}); }
  static void AddLocalPositionY(Object& o, float y) { AddLocalPosition(o, {0, y, 0}); }
  static void AddLocalPositionZ(Object& o, float z) { AddLocalPosition(o, {0, 0, z}); }
  static void AddLocalPositionXY(Object& o, float x, float y) { AddLocalPosition(o, {x, y, 0}); }

  // ---- local scale ----
  static glm::vec3 GetLocalScale(const Object& o) { return o.LocalScale(); }
  // The neutral scale is 1 on each axis; 0 would collapse the object.
  static void ResetLocalScale(Object& o) { o.SetLocalScale(glm::vec3(1)); }
  static void SetLocalScale(Object& o, const glm::vec3& v) { o.SetLocalScale(v); }
  // Scales z as well; use SetLocalScaleXY to leave the depth alone.
  static void SetLocalScale(Object& o, float s) { o.SetLocalScale(glm::vec3(s)); }
  static void SetLocalScale(Object& o, float x, float y, float z) { o.SetLocalScale({x, y, z}); }
  // s is a copy, so the change takes effect only through the SetLocalScale call at the end.
  static void SetLocalScaleX(Object& o, float x) { auto s = o.LocalScale(); s.x = x; o.SetLocalScale(s); }
  static void SetLocalScaleY(Object& o, float y) { auto s = o.LocalScale(); s.y = y; o.SetLocalScale(s); }
  static void SetLocalScaleZ(Object& o, float z) { auto s = o.LocalScale(); s.z = z; o.SetLocalScale(s); }
  // Uniform in x and y only: a scale of (1, 1, 3) given s = 2 becomes (2, 2, 3).
  static void SetLocalScaleXY(Object& o, float s) { SetLocalScaleXY(o, s, s); }
  static void SetLocalScaleXY(Object& o, float x, float y) { auto s = o.LocalScale(); s.x = x; s.y = y; o.SetLocalScale(s); }

  // ---- rotation ----
  static glm::quat GetRotation(const Object& o) { return o.Rotation(); }
  // The glm::quat constructor takes w first, so (1, 0, 0, 0) is the identity rotation.
  static void ResetRotation(Object& o) { o.SetRotation(glm::quat(1, 0, 0, 0)); }
  static void SetRotation(Object& o, const glm::quat& q) { o.SetRotation(q); }
  /// Looks along forward with the world up (+y).
  static void SetLookRotation(Object& o, const glm::vec3& forward);
  static void SetRotationEuler(Object& o, const glm::vec3& degrees);
  static void SetRotationEuler(Object& o, float x, float y, float z) { SetRotationEuler(o, {x, y, z}); }
  // The other two angles are read back from the current rotation. To set several angles, pass them
  // together to SetRotationEuler, since each single-axis call converts to angles and back again.
  static void SetRotationEulerX(Object& o, float x);
  static void SetRotationEulerY(Object& o, float y);
  static void SetRotationEulerZ(Object& o, float z);
  static glm::quat GetLocalRotation(const Object& o) { return o.LocalRotation(); }
  // Aligns the object with its parent, whereas ResetRotation aligns it with the world axes.
  static void ResetLocalRotation(Object& o) { o.SetLocalRotation(glm::quat(1, 0, 0, 0)); }
  static void SetLocalRotation(Object& o, const glm::quat& q) { o.SetLocalRotation(q); }
  static void SetLocalRotationEuler(Object& o, float x, float y, float z);
  // Like SetRotationEulerX, but it reads and writes the rotation relative to the parent.
  static void SetLocalRotationEulerX(Object& o, float x);
  static void SetLocalRotationEulerY(Object& o, float y);
  static void SetLocalRotationEulerZ(Object& o, float z);

 private:
  // Runs fn on a copy of the world position and writes the result back. fn must edit its argument
  // in place, since its return value is ignored. Setters that change two axes still make a single
  // SetPosition call.
  template <typename Fn>
  static void Modify(Object& o, Fn&& fn) {
    glm::vec3 p = o.Position();
    fn(p);
    o.SetPosition(p);
  }
  // The counterpart of Modify for the local position. The two must not be mixed up: under a moved,
  // turned or scaled parent, the same numbers mean different places.
  template <typename Fn>
  static void ModifyLocal(Object& o, Fn&& fn) {
    glm::vec3 p = o.LocalPosition();
    fn(p);
    o.SetLocalPosition(p);
  }
};

}  // namespace util
