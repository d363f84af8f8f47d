/*
 * Settles what a renderer draws: a named unit shape or a run-time mesh, with a shared material or
 * a private copy. Awake picks the material and then lays the inline overrides over it. Those
 * writes go through MaterialInstance, which copies a shared material first so that its other users
 * keep their look. The mesh setters switch the source and raise the version.
 */
#include "engine/render/mesh_renderer.h"

#include <map>

#include "platform/format.h"
#include "platform/log.h"
#include "engine/render/primitive_mesh.h"

namespace host {
namespace {

// The unit shapes of the "mesh" names; built once, shared by every context.
const std::map<std::string, Mesh>& Primitives() {
  // Built on the first call and const afterwards, so the pointers UnitPrimitive hands out stay
  // valid.
  static const std::map<std::string, Mesh> primitives = {
      {"Box", MakeBox({1.0f, 1.0f, 1.0f})},
      {"Sphere", MakeSphere(0.5f)},
      {"Capsule", MakeCapsule(0.5f, 2.0f)},
      {"Cylinder", MakeCylinder(0.5f, 2.0f)},
      {"Plane", MakePlane({10.0f, 10.0f}, 4)},
      {"Quad", MakeQuad({1.0f, 1.0f})},
  };
  return primitives;
}

}  // namespace

const Mesh* UnitPrimitive(const std::string& name) {
  const auto& primitives = Primitives();
  auto it = primitives.find(name);
  return it == primitives.end() ? nullptr : &it->second;
}

void MeshRenderer::Awake() {
  // An unknown name is only logged, and Awake carries on to set up the material.
  if (!hasRuntimeMesh_ && !mesh.empty() && UnitPrimitive(mesh) == nullptr) {
    Log::Error(Format("[MeshRenderer.Awake] {0}: no primitive mesh '{1}'", Object().Name(), mesh));
  }
  if (!material_) {
    material_ = material.empty() ? std::make_shared<SceneMaterial>() : LoadSharedMaterial(material);
    // A fresh default belongs to this renderer alone and can be written directly; a loaded one
    // must be copied first.
    ownsInstance_ = material.empty();
  }
  ApplyOverrides();
}

void MeshRenderer::ApplyOverrides() {
  // Tests whether a value was written, not what it is: `lit` set to false still counts as an
  // override.
  if (!color && !emission && !lit && !receiveShadows && !transparent && !doubleSided) return;
  SceneMaterial& m = MaterialInstance();
  if (color) m.color = *color;
  if (emission) m.emission = *emission;
  if (lit) m.lit = *lit;
  if (receiveShadows) m.receiveShadows = *receiveShadows;
  if (transparent) m.transparent = *transparent;
  if (doubleSided) m.doubleSided = *doubleSided;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<SceneMaterial> shared) {
  material_ = shared ? std::move(shared) : std::make_shared<SceneMaterial>();
  // Marked as not owned, so a later MaterialInstance call copies it instead of writing into the
  // caller's object.
  ownsInstance_ = false;
}

SceneMaterial& MeshRenderer::MaterialInstance() {
  if (!material_) material_ = std::make_shared<SceneMaterial>();
  if (!ownsInstance_) {
    material_ = std::make_shared<SceneMaterial>(*material_);
    ownsInstance_ = true;
  }
  return *material_;
}

void MeshRenderer::SetMesh(const Mesh& runtime) {
  runtimeMesh_ = runtime;
  hasRuntimeMesh_ = true;
  ++meshVersion_;
}

void MeshRenderer::SetMesh(Mesh&& runtime) {
  runtimeMesh_ = std::move(runtime);
  hasRuntimeMesh_ = true;
  ++meshVersion_;
}

void MeshRenderer::SetPrimitive(std::string primitive) {
  mesh = std::move(primitive);
  hasRuntimeMesh_ = false;
  runtimeMesh_ = Mesh();
  ++meshVersion_;
}

}  // namespace host
