/*
 * Connects the tube builder to a scene object: child positions go in as the path, and the mesh
 * comes back in world space, is moved into the object's frame and is handed to the collider and
 * renderer. Awake builds nothing; Update builds each time it runs while settings.update is on, and
 * otherwise a tube appears only when Generate is called.
 */
#include "stroke/LineGeneratorComponent.h"

#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "platform/mesh.h"

namespace drawfight {

// The strings are the keys used in authored data, so renaming one breaks templates that use it. A
// new setting needs its own line here to be authored.
void LineGeneratorSettings::Describe(host::FieldList<LineGeneratorSettings>& fields) {
  fields.Field("tubeVertices", &LineGeneratorSettings::tubeVertices)
      .Field("gapIndices", &LineGeneratorSettings::gapIndices)
      .Field("splitVertex", &LineGeneratorSettings::splitVertex)
      .Field("gap", &LineGeneratorSettings::gap)
      .Field("useResample", &LineGeneratorSettings::useResample)
      .Field("resampleDistance", &LineGeneratorSettings::resampleDistance)
      .Field("useSpline", &LineGeneratorSettings::useSpline)
      .Field("splineDiv", &LineGeneratorSettings::splineDiv)
      .Field("useResampleSpline", &LineGeneratorSettings::useResampleSpline)
      .Field("resampleSplineDistance", &LineGeneratorSettings::resampleSplineDistance)
      .Field("update", &LineGeneratorSettings::update);
}

void LineGeneratorComponent::Awake() {
  host::MeshCollider* collider = Object().GetComponent<host::MeshCollider>();
  if (collider && collider->points.empty()) collider->SetEnabled(false);
}

void LineGeneratorComponent::Update() {
  if (settings.update) Generate();
}

void LineGeneratorComponent::Generate() {
  host::SceneObject& object = Object();
  _childPositions.clear();
  for (std::size_t i = 0; i < object.ChildCount(); ++i) _childPositions.push_back(object.Child(i).Position());
  // Copied at every build, so a changed setting takes effect with the next Generate.
  _generator.settings = settings;
  _generator.Generate(_childPositions);
  const TubeMesh& tube = _generator.mesh();

  // World positions into the object's own frame (normals turn with it).
  host::Mesh mesh;
  // Normals are only rotated, not moved, so they keep the length the builder gave them.
  const glm::quat toLocal = glm::inverse(object.Rotation());
  mesh.positions.reserve(tube.positions.size());
  for (const glm::vec3& p : tube.positions) mesh.positions.push_back(object.InverseTransformPoint(p));
  mesh.normals.reserve(tube.normals.size());
  for (const glm::vec3& n : tube.normals) mesh.normals.push_back(toLocal * n);
  mesh.uvs = tube.uvs;
  mesh.indices = tube.indices;

  // The collider has to come before the renderer, because the renderer's call moves the mesh away.
  // With no triangles the collider is switched off, yet the renderer still receives the empty
  // mesh.
  if (host::MeshCollider* collider = object.GetComponent<host::MeshCollider>()) {
    if (mesh.indices.empty()) {
      collider->SetEnabled(false);
    } else {
      std::vector<int> indices(mesh.indices.begin(), mesh.indices.end());
      collider->SetMesh(mesh.positions, std::move(indices));
      collider->SetEnabled(true);
    }
  }
  if (host::MeshRenderer* renderer = object.GetComponent<host::MeshRenderer>()) renderer->SetMesh(std::move(mesh));
}

void LineGeneratorComponent::Register(host::ComponentRegistry& registry) {
  registry.Register<LineGeneratorComponent>("LineGenerator").Field("settings", &LineGeneratorComponent::settings);
}

}  // namespace drawfight
