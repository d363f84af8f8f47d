/*
 * Assembles scene objects as ordered JSON, from bare nodes up to meshes and walkable ground. Shape
 * starts from Node, adds rotation and scale, then attaches what Renderer returns; Post and Ground
 * build on Shape. Nothing is shared between calls: each builder returns a new value, while Rotate,
 * AddChild and AddComponent change the node passed in.
 */
#include "TemplateNodes.h"

#include <cstdio>

#include "engine/core/component_registry.h"

namespace levels {

// Skips a leading '#', then reads three hex pairs: "#ff8000" gives (1, 0.502, 0, alpha).
glm::vec4 Hex(const char* hex, float alpha) {
  unsigned r = 0, g = 0, b = 0;
  std::sscanf(hex + (hex[0] == '#' ? 1 : 0), "%02x%02x%02x", &r, &g, &b);
  return {r / 255.0f, g / 255.0f, b / 255.0f, alpha};
}

glm::vec4 Mix(glm::vec4 a, glm::vec4 b, float t) { return a + (b - a) * t; }

Json Renderer(const std::string& mesh, const Look& look) {
  Json r = {{"type", "MeshRenderer"}, {"mesh", mesh}};
  if (!look.material.empty()) r["material"] = look.material;
  r["color"] = Vec(look.color);
  // Emission, lit and transparent are written only when they differ from Look's defaults, so a
  // reader must assume the same defaults.
  if (look.emission != glm::vec3(0)) r["emission"] = Vec(look.emission);
  if (!look.lit) r["lit"] = false;
  if (look.transparent) r["transparent"] = true;
  r["castShadows"] = look.castShadows;
  return r;
}

Json Node(const std::string& name, glm::vec3 position) {
  Json n = {{"name", name}};
  if (position != glm::vec3(0)) n["position"] = Vec(position);
  return n;
}

Json& Rotate(Json& node, glm::vec3 eulerDegrees) {
  if (eulerDegrees != glm::vec3(0)) node["rotation"] = Vec(eulerDegrees);
  return node;
}

Json& AddChild(Json& node, Json child) {
  // Indexing a missing key creates a null, which push_back turns into an array, so the first child
  // needs no setup.
  node["children"].push_back(std::move(child));
  return node;
}

Json& AddComponent(Json& node, Json component) {
  node["components"].push_back(std::move(component));
  return node;
}

Json Shape(const std::string& name, const std::string& mesh, glm::vec3 position, glm::vec3 scale, const Look& look,
           glm::vec3 eulerDegrees) {
  Json n = Node(name, position);
  Rotate(n, eulerDegrees);
  n["scale"] = Vec(scale);
  AddComponent(n, Renderer(mesh, look));
  return n;
}

Json Post(const std::string& name, glm::vec3 base, float radius, float height, const Look& look) {
  // The unit cylinder is 2 high and 1 across: radius 0.2 and height 3 give scale (0.4, 1.5, 0.4),
  // centred 1.5 above the base.
  return Shape(name, "Cylinder", base + glm::vec3(0, height / 2, 0), {radius * 2, height / 2, radius * 2}, look);
}

Json Ground(const std::string& name, glm::vec3 center, glm::vec3 size, const Look& look) {
  Json n = Node(name, center);
  n["tag"] = "Ground";
  n["layer"] = kGroundLayer;
  AddComponent(n, {{"type", "LevelGround"}});
  AddComponent(n, {{"type", "BoxCollider"}, {"center", Vec(glm::vec3(0))}, {"size", Vec(size)}});
  // Only this child is scaled, so the collider's size stays in the parent's unscaled units.
  Json mesh = Shape("Mesh", "Box", glm::vec3(0), size, look);
  mesh["layer"] = kGroundLayer;
  AddChild(n, std::move(mesh));
  return n;
}

}  // namespace levels
