#pragma once
// "MeshRenderer": draws a mesh with a material at its object's placement.
//
//   {"type": "MeshRenderer", "mesh": "Capsule", "material": "Materials/Skin",
//    "color": [1, 0.8, 0.6, 1], "castShadows": true}
//
// `mesh` names a unit primitive, centred, sized by the object's scale:
//   "Box" 1x1x1, "Sphere" diameter 1, "Capsule" radius 0.5 height 2 along y,
//   "Cylinder" radius 0.5 height 2 along y, "Plane" 10x10 on x-z facing +y,
//   "Quad" 1x1 on x-y facing +z.
// `material` is a material resource path (host/scene_material.h) or "". The
// inline `color`, `emission`, `lit`, `receiveShadows`, `transparent` and
// `doubleSided` override the material's values when they are written; the
// renderer then draws with its own instance. Code may replace the mesh by a
// run-time one (SetMesh), e.g. a stroke tube rebuilt every frame.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/mesh.h"
#include "engine/core/scene.h"
#include "engine/render/scene_material.h"

namespace host {

class MeshRenderer : public Component {
 public:
  // --- template fields ---
  std::string mesh = "Box";
  std::string material;
  std::optional<glm::vec4> color;
  std::optional<glm::vec3> emission;
  std::optional<bool> lit;
  std::optional<bool> receiveShadows;
  std::optional<bool> transparent;
  std::optional<bool> doubleSided;
  bool castShadows = true;

  void Awake() override;

  /// The material drawn with: the instance when one was taken, else the shared one.
  /// Never null after Awake (a white lit material when nothing was named).
  const std::shared_ptr<SceneMaterial>& SharedMaterial() const { return material_; }
  /// Draws with `shared` (several renderers may hold the same one). Drops an instance.
  void SetSharedMaterial(std::shared_ptr<SceneMaterial> shared);
  /// The renderer's own copy of its material, made on first call from the
  /// current one; changing it changes this renderer alone.
  SceneMaterial& MaterialInstance();
  bool HasInstance() const { return ownsInstance_; }

  /// Replaces the primitive by a run-time mesh (copied); counts a new version.
  void SetMesh(const Mesh& runtime);
  void SetMesh(Mesh&& runtime);
  /// Back to a primitive by name ("Box", ...).
  void SetPrimitive(std::string primitive);
  /// The run-time mesh, or nullptr when a primitive is drawn.
  const Mesh* RuntimeMesh() const { return hasRuntimeMesh_ ? &runtimeMesh_ : nullptr; }
  /// Grows every time the run-time mesh changes (the renderer re-uploads then).
  std::uint64_t MeshVersion() const { return meshVersion_; }

 private:
  void ApplyOverrides();

  std::shared_ptr<SceneMaterial> material_;
  bool ownsInstance_ = false;
  Mesh runtimeMesh_;
  bool hasRuntimeMesh_ = false;
  std::uint64_t meshVersion_ = 0;
};

/// The unit primitive of a MeshRenderer `mesh` name, or nullptr for an unknown name.
const Mesh* UnitPrimitive(const std::string& name);

}  // namespace host
