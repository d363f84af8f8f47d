/*
 * Builds simple figures from primitive meshes and hangs them on a level's fighter objects. Dress
 * looks up the children by name, Mannequin assembles a figure from Part calls, and the bones it
 * reports go into the returned preview. That struct holds plain pointers into the level's objects,
 * so it is usable only as long as they exist.
 */
#include "stage/StagePreview.h"

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/render/mesh_renderer.h"

namespace drawfight {
namespace {

using host::SceneObject;

SceneObject& Part(SceneObject& parent, const char* name, const char* mesh, glm::vec3 position, glm::vec3 scale,
                  glm::vec4 color, glm::vec3 euler = glm::vec3(0)) {
  SceneObject& o = parent.CreateChild(name);
  o.SetLocalPosition(position);
  // Angles arrive in degrees; the quaternion constructor needs radians.
  o.SetLocalRotation(glm::quat(glm::radians(euler)));
  o.SetLocalScale(scale);
  auto& r = o.AddComponent<host::MeshRenderer>();
  r.SetPrimitive(mesh);
  r.MaterialInstance().color = color;
  return o;
}

// A fighter in a guard stance facing +x (facing -1: -x), 2.2 units tall.
SceneObject& Mannequin(SceneObject& fighter, glm::vec4 suit, glm::vec4 trim, int facing,
                       std::vector<SceneObject*>& bones) {
  const glm::vec4 skin{0.98f, 0.80f, 0.64f, 1.f};
  SceneObject& body = fighter.CreateChild("Mannequin");
  // The pose is laid out facing +x; half a turn about y makes it face -x, so both fighters share
  // one set of numbers.
  body.SetLocalRotation(glm::angleAxis(glm::radians(facing > 0 ? 0.f : 180.f), glm::vec3(0, 1, 0)));
  SceneObject& hips = Part(body, "Hips", "Sphere", {0, 1.0f, 0}, {0.46f, 0.3f, 0.34f}, trim);
  Part(body, "Torso", "Capsule", {0.04f, 1.42f, 0}, {0.44f, 0.3f, 0.3f}, suit, {0, 0, -6});
  SceneObject& head = Part(body, "Head", "Sphere", {0.1f, 1.98f, 0}, glm::vec3(0.36f), skin);
  // A child of the head, so the head's 0.36 scale applies: the offset 0.18 becomes about 0.065
  // units.
  Part(head, "Band", "Box", {0, 0.18f, 0}, {1.06f, 0.22f, 1.06f}, trim);
  Part(body, "LegL", "Capsule", {-0.16f, 0.52f, 0.14f}, {0.2f, 0.27f, 0.2f}, suit, {0, 0, -14});
  Part(body, "LegR", "Capsule", {0.2f, 0.52f, -0.14f}, {0.2f, 0.27f, 0.2f}, suit, {0, 0, 14});
  SceneObject& footL = Part(body, "FootL", "Box", {-0.26f, 0.07f, 0.14f}, {0.3f, 0.14f, 0.16f}, trim);
  SceneObject& footR = Part(body, "FootR", "Box", {0.36f, 0.07f, -0.14f}, {0.3f, 0.14f, 0.16f}, trim);
  Part(body, "ArmL", "Capsule", {0.26f, 1.5f, 0.22f}, {0.16f, 0.22f, 0.16f}, suit, {0, 0, 70});
  Part(body, "ArmR", "Capsule", {0.2f, 1.36f, -0.24f}, {0.16f, 0.22f, 0.16f}, suit, {0, 0, 55});
  SceneObject& handL = Part(body, "HandL", "Sphere", {0.52f, 1.62f, 0.22f}, glm::vec3(0.2f), trim);
  SceneObject& handR = Part(body, "HandR", "Sphere", {0.44f, 1.5f, -0.24f}, glm::vec3(0.2f), trim);
  // The order is fixed: Dress takes entry 1 as the head.
  bones = {&hips, &head, &footL, &footR, &handL, &handR};
  return body;
}

}  // namespace

StagePreview StagePreview::Dress(host::SceneObject& level, int enemyCount) {
  StagePreview preview;
  if (SceneObject* player = level.FindChild("Player")) {
    // Mannequin also fills playerBones, which the next line reads. Without a player child, the
    // list stays empty and playerHead null.
    preview.figures.push_back(&Mannequin(*player, kPlayerSuit, {0.98f, 0.86f, 0.2f, 1}, +1, preview.playerBones));
    preview.playerHead = preview.playerBones[1];
  }
  for (int i = 0; i < enemyCount; ++i) {
    // Added before the lookup, so entry i belongs to opponent i even if that one is absent or
    // hidden. With a count of 3 there are three lists, and only the first can hold bones.
    preview.enemyBones.emplace_back();
    SceneObject* enemy = level.FindChild("Enemy_" + std::to_string(i + 1));
    if (!enemy) continue;
    if (i > 0) {
      enemy->SetActive(false);
      continue;
    }
    preview.figures.push_back(&Mannequin(*enemy, kEnemySuit, {0.22f, 0.2f, 0.26f, 1}, -1, preview.enemyBones.back()));
    preview.enemyHead = preview.enemyBones.back()[1];
  }
  return preview;
}

}  // namespace drawfight
