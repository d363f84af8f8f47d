#pragma once
// "LineGenerator": a tube along the object's children. Each build takes the
// world positions of the object's direct children in order, sweeps the tube
// along them (LineGenerator) and gives the result to the object's
// MeshRenderer and, if the object has one, its MeshCollider.
//
//   {"type": "LineGenerator", "settings": {"update": true, "splineDiv": 10,
//    "tubeVertices": [[-0.1, 0.1, 0], [0.1, 0.1, 0], [0.1, -0.1, 0], [-0.1, -0.1, 0]]}}
//
// `settings` takes the members of LineGeneratorSettings by name; the defaults
// give a 2 × 2 square tube with rings 1 apart that is not rebuilt at run time.
#include "engine/core/component_registry.h"
#include "engine/core/scene.h"
#include "stroke/LineGenerator.h"

namespace drawfight {

class LineGeneratorComponent : public host::Component {
 public:
  /// Authored; `settings.update` rebuilds the tube every frame.
  LineGeneratorSettings settings;

  /// A mesh collider of the object that has no mesh yet is switched off
  /// until the first build gives it one.
  void Awake() override;
  /// Rebuilds when `settings.update` is on.
  void Update() override;
  /// Builds the tube now. The mesh is given in the object's own frame, so it
  /// shows where the children are whatever the object's placement. Fewer than
  /// two children give an empty mesh; the collider is then switched off (a
  /// collider needs triangles) and on again by the next build that has some.
  void Generate();

  /// The builder with the last build's path and mesh (world units).
  const LineGenerator& generator() const { return _generator; }

  static void Register(host::ComponentRegistry& registry);

 private:
  LineGenerator _generator;
  std::vector<glm::vec3> _childPositions;
};

}  // namespace drawfight
