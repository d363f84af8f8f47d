#pragma once
// The developer scenes' building block: a child object drawn as one of the
// renderer's primitive meshes ("Box", "Sphere", "Capsule", "Cylinder",
// "Plane", ...) with its own colour.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/mesh_renderer.h"
#include "engine/core/scene.h"

namespace app {

inline host::SceneObject& Shape(host::SceneObject& parent, const char* name, const char* mesh, glm::vec3 position,
                                glm::vec3 scale, glm::vec4 color) {
  host::SceneObject& o = parent.CreateChild(name);
  o.SetLocalPosition(position);
  o.SetLocalScale(scale);
  auto& r = o.AddComponent<host::MeshRenderer>();
  r.SetPrimitive(mesh);
  r.MaterialInstance().color = color;
  return o;
}

}  // namespace app
