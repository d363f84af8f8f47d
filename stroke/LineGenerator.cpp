/*
 * Turns a list of path points into a tube mesh: the points are resampled and smoothed, a
 * cross-section ring is placed at the first one and slid on from segment to segment, and quads
 * join neighbouring rings. The order in Generate matters because the steps append to one _mesh.
 * Ring vertices come first, so that an index is ring number × ring size + place in the ring; caps
 * then copy finished ring vertices, and normals are summed last from all triangles.
 */
#include "stroke/LineGenerator.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "stroke/LineUtil.h"
#include "stroke/PlaneCast.h"

namespace drawfight {
namespace {

constexpr float kTiny = 1e-6f;
const glm::vec3 kWorldUp(0.f, 1.f, 0.f);

// The rotation whose +z looks along `forward` with +y as close to world up as
// possible. A vertical forward has no such +y; world −z stands in for up so the
// ring keeps a defined frame.
glm::mat3 LookRotation(const glm::vec3& forward) {
  const glm::vec3 f = glm::normalize(forward);
  glm::vec3 x = glm::cross(kWorldUp, f);
  // For f = (0, 1, 0) the first product is zero; this one gives x = (1, 0, 0), and y then becomes
  // (0, 0, −1).
  if (glm::length(x) < kTiny) x = glm::cross(glm::vec3(0.f, 0.f, -1.f), f);
  x = glm::normalize(x);
  const glm::vec3 y = glm::cross(f, x);
  return glm::mat3(x, y, f);
}

}  // namespace

void LineGenerator::GetPoints(const std::vector<glm::vec3>& rawPoints) {
  _rawPoints.clear();
  _resamplePoints.clear();
  _splinePoints.clear();
  _resampleSplinePoints.clear();
  _rawPoints = rawPoints;
  if (_rawPoints.size() < 2) return;
  if (settings.useResample) {
    LineUtil::Resample(_rawPoints, settings.resampleDistance, _resamplePoints);
  } else {
    _resamplePoints = _rawPoints;
  }
  if (settings.useSpline) {
    // Degree 2 with clamped ends makes the curve start and end exactly on the first and last
    // control points: at t = −0.5 the weights 0, 0.5 and 0.5 all fall on point 0. Four control
    // points with splineDiv 20 give 81 samples.
    LineUtil::BSpline(_resamplePoints, settings.splineDiv, 2, false, _splinePoints);
  } else {
    _splinePoints = _rawPoints;  // the raw points, not the resampled ones
  }
  std::vector<glm::vec3> final;
  if (settings.useResampleSpline) {
    LineUtil::Resample(_splinePoints, settings.resampleSplineDistance, final);
  } else {
    final = _splinePoints;
  }
  // Coincident neighbours would give a ring no direction.
  for (const glm::vec3& p : final) {
    // Compares with the last point kept, not the last one read, so a run of tiny steps still
    // yields a point once it has moved far enough.
    if (_resampleSplinePoints.empty() || glm::length(p - _resampleSplinePoints.back()) > kTiny) {
      _resampleSplinePoints.push_back(p);
    }
  }
}

// Four corners become 8 ring vertices in split form (0 1 1 2 2 3 3 0) and 5 in closed form (0 1 2
// 3 0). Either way the ring ends on its first corner, so AddTubeIndices needs no wrap-around.
void LineGenerator::GetTubeVertices() {
  _calculatedTubeVertices.clear();
  const std::vector<glm::vec3>& corners = settings.tubeVertices;
  const std::size_t n = corners.size();
  if (n == 0) return;
  if (settings.splitVertex) {
    for (std::size_t i = 0; i < n; ++i) {
      _calculatedTubeVertices.push_back(corners[i]);
      _calculatedTubeVertices.push_back(corners[(i + 1) % n]);
    }
  } else {
    _calculatedTubeVertices = corners;
    _calculatedTubeVertices.push_back(corners[0]);
  }
}

std::vector<int> LineGenerator::GetGapIndices() const {
  // In split mode corner c is ring vertex 2c (the start of its side).
  // A trailing incomplete triangle and triangles naming a corner the ring
  // lacks are left out.
  std::vector<int> indices;
  const int ringSize = static_cast<int>(_calculatedTubeVertices.size());
  const std::vector<int>& gap = settings.gapIndices;
  for (std::size_t t = 0; t + 2 < gap.size(); t += 3) {
    int triangle[3];
    bool inside = true;
    for (std::size_t k = 0; k < 3; ++k) {
      // With the default square in split form, the triangle 2, 3, 0 becomes 4, 6, 0.
      triangle[k] = settings.splitVertex ? gap[t + k] * 2 : gap[t + k];
      inside = inside && triangle[k] >= 0 && triangle[k] < ringSize;
    }
    if (inside) indices.insert(indices.end(), triangle, triangle + 3);
  }
  return indices;
}

void LineGenerator::Generate(const std::vector<glm::vec3>& rawPoints) {
  _mesh.Clear();
  GetPoints(rawPoints);
  const std::vector<glm::vec3>& path = _resampleSplinePoints;
  if (path.size() < 2) return;
  GetTubeVertices();
  const std::vector<glm::vec3>& ring = _calculatedTubeVertices;
  const int ringSize = static_cast<int>(ring.size());
  if (ringSize == 0) return;

  _ringDistance.assign(1, 0.f);
  for (std::size_t i = 1; i < path.size(); ++i) {
    _ringDistance.push_back(_ringDistance.back() + glm::length(path[i] - path[i - 1]));
  }

  // Only this ring is oriented by a rotation. Later rings are projected from the one before, so
  // the tube does not twist about its axis. GetPoints has merged coincident points, so the
  // direction is not zero.
  const glm::mat3 first = LookRotation(path[1] - path[0]);
  for (const glm::vec3& r : ring) _mesh.positions.push_back(path[0] + first * r);

  for (std::size_t i = 1; i < path.size(); ++i) {
    const glm::vec3 segment = path[i] - path[i - 1];
    glm::vec3 normal = glm::normalize(segment);
    if (i + 1 < path.size()) {
      // The mitre plane at a corner: both adjoining segments meet it at the same angle, so the
      // sides stay parallel to their segment. The last ring has no next segment and is cut square.
      const glm::vec3 bisector = glm::normalize(segment) + glm::normalize(path[i + 1] - path[i]);
      // A path that turns straight back has no bisector; cut square to the segment.
      if (glm::length(bisector) > kTiny) normal = glm::normalize(bisector);
    }
    const std::size_t previous = (i - 1) * static_cast<std::size_t>(ringSize);
    for (int j = 0; j < ringSize; ++j) {
      const glm::vec3 from = _mesh.positions[previous + static_cast<std::size_t>(j)];
      const std::optional<glm::vec3> onPlane = PlaneCast::Intersect(from, segment, path[i], normal);
      // A vertex is pushed even without a crossing, since the next ring finds its predecessors by
      // position in the list.
      _mesh.positions.push_back(onPlane ? *onPlane : from + segment);
    }
  }

  for (std::size_t i = 0; i < path.size(); ++i) {
    for (int j = 0; j < ringSize; ++j) {
      // v is the path length in world units and is not scaled to 0…1, while u runs from 0 to 1
      // around the ring.
      const float u = ringSize > 1 ? static_cast<float>(j) / static_cast<float>(ringSize - 1) : 0.f;
      _mesh.uvs.emplace_back(u, _ringDistance[i]);
    }
  }

  AddTubeIndices(static_cast<int>(path.size()), ringSize);
  if (settings.gap) AddCaps(static_cast<int>(path.size()), ringSize);
  RecalculateNormals();
}

void LineGenerator::AddTubeIndices(int rings, int ringSize) {
  for (int i = 0; i + 1 < rings; ++i) {
    const auto a = static_cast<std::uint32_t>(i * ringSize);
    const auto b = static_cast<std::uint32_t>((i + 1) * ringSize);
    for (int j = 0; j + 1 < ringSize; ++j) {
      const auto k = static_cast<std::uint32_t>(j);
      // In split form every second quad joins two copies of one corner; it has no area and adds
      // nothing to the normals.
      _mesh.indices.insert(_mesh.indices.end(), {a + k, b + k, b + k + 1});
      _mesh.indices.insert(_mesh.indices.end(), {b + k + 1, a + k + 1, a + k});
    }
  }
}

// Each cap triangle gets its own copies of the ring vertices, so its normals are not averaged with
// those of the sides. The far end is wound the other way round so that, with the default ring,
// both caps face outward.
void LineGenerator::AddCaps(int rings, int ringSize) {
  const std::vector<int> caps = GetGapIndices();
  const std::size_t lastRing = static_cast<std::size_t>((rings - 1) * ringSize);
  const auto addCap = [&](std::size_t ringStart, bool reversed) {
    for (std::size_t t = 0; t + 2 < caps.size(); t += 3) {
      const auto base = static_cast<std::uint32_t>(_mesh.positions.size());
      for (int k = 0; k < 3; ++k) {
        const std::size_t source = ringStart + static_cast<std::size_t>(caps[t + static_cast<std::size_t>(k)]);
        _mesh.positions.push_back(_mesh.positions[source]);
        _mesh.uvs.push_back(_mesh.uvs[source]);
      }
      if (reversed) {
        _mesh.indices.insert(_mesh.indices.end(), {base + 2, base + 1, base});
      } else {
        _mesh.indices.insert(_mesh.indices.end(), {base, base + 1, base + 2});
      }
    }
  };
  addCap(lastRing, true);
  addCap(0, false);
}

void LineGenerator::RecalculateNormals() {
  _mesh.normals.assign(_mesh.positions.size(), glm::vec3(0.f));
  for (std::size_t t = 0; t + 2 < _mesh.indices.size(); t += 3) {
    const std::uint32_t a = _mesh.indices[t], b = _mesh.indices[t + 1], c = _mesh.indices[t + 2];
    // Area-weighted: a zero-area triangle adds nothing.
    const glm::vec3 n = glm::cross(_mesh.positions[b] - _mesh.positions[a], _mesh.positions[c] - _mesh.positions[a]);
    _mesh.normals[a] += n;
    _mesh.normals[b] += n;
    _mesh.normals[c] += n;
  }
  // A vertex touched only by zero-area triangles keeps a zero normal instead of dividing by zero.
  for (glm::vec3& n : _mesh.normals) {
    const float length = glm::length(n);
    n = length > kTiny ? n / length : glm::vec3(0.f);
  }
}

}  // namespace drawfight
