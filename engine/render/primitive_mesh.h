#pragma once
// The basic shapes every stage and fighter is built from. All are centred on
// the model origin, sizes in world units, with unit normals and uvs in [0, 1].
#include "platform/mesh.h"

namespace host {

/// Axis-aligned box of the given full size; 24 vertices (hard edges), 12 triangles.
Mesh MakeBox(glm::vec3 size);
/// UV sphere; `segments` around y (>= 3), `rings` from pole to pole (>= 2).
Mesh MakeSphere(float radius, int segments = 24, int rings = 16);
/// Capsule along y: `height` is the full length including both caps
/// (clamped to at least 2 * radius). `rings` per hemisphere (>= 1).
Mesh MakeCapsule(float radius, float height, int segments = 24, int rings = 8);
/// Closed cylinder along y of full `height`, with flat caps.
Mesh MakeCylinder(float radius, float height, int segments = 24);
/// Flat plane in x-z facing +y; `subdivisions` cells along each side (>= 1).
Mesh MakePlane(glm::vec2 size, int subdivisions = 1);
/// Quad in x-y facing +z (towards a camera at +z), for sprites and billboards.
Mesh MakeQuad(glm::vec2 size);

}  // namespace host
