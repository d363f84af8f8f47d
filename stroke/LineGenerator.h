#pragma once
// A tube swept along a path: the path's points are resampled, smoothed with a
// quadratic B-spline and resampled again, a fixed cross-section ring is
// carried along it and both ends are capped. The scene side gives it the
// world positions of its object's children and uploads the result.
#include <glm/vec3.hpp>
#include <vector>

#include "stroke/TubeMesh.h"

namespace host {
template <typename S>
class FieldList;
}

namespace drawfight {

/// Authored settings of a tube (defaults: a 2 × 2 square tube, rings 1 apart).
struct LineGeneratorSettings {
  /// The template fields, named as the members (LineGeneratorComponent.cpp).
  static void Describe(host::FieldList<LineGeneratorSettings>& fields);

  /// Cross-section ring in its own frame (z along the tube), world units.
  std::vector<glm::vec3> tubeVertices{{-1.f, 1.f, 0.f}, {1.f, 1.f, 0.f}, {1.f, -1.f, 0.f}, {-1.f, -1.f, 0.f}};
  /// Triangles (index triples into the ring) that close each end.
  std::vector<int> gapIndices{0, 1, 2, 2, 3, 0};
  bool splitVertex = true;          ///< every side has its own vertices (flat sides)
  bool gap = true;                  ///< close both ends
  bool useResample = true;          ///< resample the raw points before smoothing
  float resampleDistance = 1.f;     ///< world units
  bool useSpline = true;            ///< smooth with the B-spline
  int splineDiv = 20;               ///< curve samples per control point
  bool useResampleSpline = true;    ///< resample the smoothed curve
  float resampleSplineDistance = 1.f;  ///< world units
  bool update = false;              ///< rebuild every frame (read by the scene side)
};

/// Builds the tube mesh. The working lists and the mesh are reused between builds.
class LineGenerator {
 public:
  LineGeneratorSettings settings;

  /// Rebuilds the mesh from the path's raw points (the children's world
  /// positions, in order). Fewer than 2 points, or a path whose points all
  /// coincide, leave the mesh empty. Consecutive coincident path points are
  /// merged so that no ring gets an undefined direction.
  void Generate(const std::vector<glm::vec3>& rawPoints);

  /// The generated mesh.
  const TubeMesh& mesh() const { return _mesh; }
  /// The path as swept: one ring per point.
  const std::vector<glm::vec3>& pathPoints() const { return _resampleSplinePoints; }
  /// The ring as used by the build (split or closed form).
  const std::vector<glm::vec3>& tubeVertices() const { return _calculatedTubeVertices; }

 private:
  void GetPoints(const std::vector<glm::vec3>& rawPoints);
  void GetTubeVertices();
  std::vector<int> GetGapIndices() const;
  void AddTubeIndices(int rings, int ringSize);
  void AddCaps(int rings, int ringSize);
  void RecalculateNormals();

  TubeMesh _mesh;
  std::vector<glm::vec3> _calculatedTubeVertices;
  std::vector<glm::vec3> _rawPoints, _resamplePoints, _splinePoints, _resampleSplinePoints;
  std::vector<float> _ringDistance;  // path length at each ring, for v
};

}  // namespace drawfight
