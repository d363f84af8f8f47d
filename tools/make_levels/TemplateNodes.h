#pragma once
// Building blocks of template JSON: objects, primitive meshes, ground pieces
// and colours. Everything the level builder writes goes through these, so
// the templates share one form.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>
#include <algorithm>
#include <string>

namespace levels {

using Json = nlohmann::ordered_json;

/// Physics layer of walkable ground.
constexpr int kGroundLayer = 6;

inline Json Vec(glm::vec3 v) { return Json::array({v.x, v.y, v.z}); }
inline Json Vec(glm::vec4 v) { return Json::array({v.x, v.y, v.z, v.w}); }
/// A rotation as [x, y, z, w].
inline Json Quat(const glm::quat& q) { return Json::array({q.x, q.y, q.z, q.w}); }

/// "#rrggbb" as an opaque colour.
glm::vec4 Hex(const char* hex, float alpha = 1.0f);
/// Mixes two colours (t = 0: a, 1: b).
glm::vec4 Mix(glm::vec4 a, glm::vec4 b, float t);

/// How a primitive looks.
struct Look {
  glm::vec4 color{1.0f};
  bool lit = true;
  bool castShadows = true;
  glm::vec3 emission{0.0f};
  bool transparent = false;
  std::string material;  ///< "Materials/..." or ""
};
inline Look Flat(glm::vec4 color) { return Look{color}; }
/// A light source (lamp, lit window, sign): drawn unshaded in its own colour,
/// at `strength` (0..1) of it, so neither the hour's light nor the stage's
/// tint (which replaces every shaded material's emission) dims it.
inline Look Glow(glm::vec4 color, float strength = 0.8f) {
  Look l{glm::vec4(glm::vec3(color) * (0.7f + 0.3f * std::min(strength, 1.0f)), color.a)};
  l.lit = false;
  return l;
}
inline Look Unlit(glm::vec4 color) {
  Look l{color};
  l.lit = false;
  l.castShadows = false;
  return l;
}

/// The "MeshRenderer" component of a look.
Json Renderer(const std::string& mesh, const Look& look);

/// An empty object at a local position.
Json Node(const std::string& name, glm::vec3 position = glm::vec3(0));
/// Sets a local rotation from Euler degrees (applied z, x, y like the game).
Json& Rotate(Json& node, glm::vec3 eulerDegrees);
Json& AddChild(Json& node, Json child);
Json& AddComponent(Json& node, Json component);

/// A primitive ("Box", "Sphere", "Capsule", "Cylinder", "Plane", "Quad")
/// centred at `position` and sized by `scale` (the unit primitives of the
/// renderer: box 1, sphere diameter 1, capsule and cylinder radius 0.5 height 2).
Json Shape(const std::string& name, const std::string& mesh, glm::vec3 position, glm::vec3 scale, const Look& look,
           glm::vec3 eulerDegrees = glm::vec3(0));
inline Json Block(const std::string& name, glm::vec3 center, glm::vec3 size, const Look& look,
                  glm::vec3 eulerDegrees = glm::vec3(0)) {
  return Shape(name, "Box", center, size, look, eulerDegrees);
}
/// An upright cylinder standing on `base` (its bottom centre).
Json Post(const std::string& name, glm::vec3 base, float radius, float height, const Look& look);

/// A walkable box: "LevelGround" and a "BoxCollider" of `size` on an
/// unscaled object at `center`, tagged "Ground" on the ground layer, with
/// its look as the child "Mesh".
Json Ground(const std::string& name, glm::vec3 center, glm::vec3 size, const Look& look);

}  // namespace levels
