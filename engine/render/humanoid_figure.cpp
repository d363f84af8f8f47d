// The shape-drawn humanoid of the developer scenes and animation tools.
#include "engine/render/humanoid_figure.h"

#include <vector>

#include <glm/gtc/quaternion.hpp>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/quaternion.hpp>

#include "engine/anim/humanoid.h"
#include "engine/anim/humanoid_skeleton.h"
#include "engine/render/mesh_renderer.h"

namespace host {
namespace {

// Searching backwards from position 0 can match only at the start, so the rest of the name is not
// scanned.
bool StartsWith(std::string_view name, std::string_view prefix) { return name.rfind(prefix, 0) == 0; }

// A limb is coloured by the bone at its far end: the piece ending at LeftUpperLeg runs from the
// parent joint to the top of the leg, so it counts as trunk.
glm::vec4 LimbColour(const HumanBoneInfo& info, const HumanoidFigureLook& look) {
  // The pelvis and collar bones belong to the trunk.
  const bool trunk = info.bone == HumanBone::LeftUpperLeg || info.bone == HumanBone::RightUpperLeg ||
                     info.bone == HumanBone::LeftShoulder || info.bone == HumanBone::RightShoulder;
  // Tested before the name prefixes, which would otherwise give these bones a side colour.
  if (trunk) return look.middle;
  if (StartsWith(info.name, "Left")) return look.left;
  if (StartsWith(info.name, "Right")) return look.right;
  return look.middle;
}

// The scale goes on a separate child, not on the bone itself, so the bones further down are not
// stretched with it.
void AddShape(SceneObject& parent, const char* mesh, glm::vec3 position, glm::quat rotation, glm::vec3 scale,
              glm::vec4 colour) {
  SceneObject& shape = parent.CreateChild("Shape");
  shape.SetLocalPosition(position);
  shape.SetLocalRotation(rotation);
  shape.SetLocalScale(scale);
  auto& renderer = shape.AddComponent<MeshRenderer>();
  renderer.SetPrimitive(mesh);
  renderer.MaterialInstance().color = colour;
}

// The limb from a bone's parent joint to the bone's own joint, drawn under the parent.
void AddLimb(SceneObject& parent, const HumanBoneInfo& info, const HumanoidFigureLook& look) {
  const glm::vec3 offset{info.restX, info.restY, info.restZ};
  const float length = glm::length(offset);
  const glm::vec4 colour = LimbColour(info, look);
  // Thickness follows the colour, so a look whose left or right equals its middle gets the thicker
  // limbs there too.
  const float thickness = colour == look.middle ? 0.16f : 0.11f;
  // The capsule is centred halfway along the offset and its y axis turned onto it. For an offset
  // of (0, -0.4, 0) the centre is (0, -0.2, 0) and the y scale 0.2. The offset must not be zero,
  // since its direction comes from dividing by the length.
  AddShape(parent, "Capsule", offset * 0.5f, glm::rotation(glm::vec3(0, 1, 0), offset / length),
           {thickness, length * 0.5f, thickness}, colour);
}

}  // namespace

AnimatorComponent& BuildHumanoidFigure(SceneObject& parent, const std::string& controller,
                                       const HumanoidFigureLook& look) {
  SceneObject& body = parent.CreateChild("Body");
  std::vector<SceneObject*> objects;
  HumanoidAvatar& avatar = BuildHumanoidSkeleton(body, &objects);
  // The objects are indexed by HumanBone value. A bone whose parent is LastBone has no parent
  // joint, so no limb is drawn to it.
  for (const auto& info : kHumanBones)
    if (info.parent != HumanBone::LastBone) AddLimb(*objects[static_cast<int>(info.parent)], info, look);
  SceneObject& head = *objects[static_cast<int>(HumanBone::Head)];
  const glm::quat none(1, 0, 0, 0);
  AddShape(head, "Sphere", {0.f, 0.11f, 0.f}, none, glm::vec3(0.24f), {0.95f, 0.95f, 0.95f, 1});
  // Set forward along +z so the dot shows on the face: with spheres one unit across, the head
  // reaches 0.12 and the dot 0.145.
  AddShape(head, "Sphere", {0.f, 0.12f, 0.11f}, none, glm::vec3(0.07f), look.face);
  AddShape(*objects[static_cast<int>(HumanBone::LeftHand)], "Sphere", glm::vec3(0.f), none, glm::vec3(0.12f),
           look.left);
  AddShape(*objects[static_cast<int>(HumanBone::RightHand)], "Sphere", glm::vec3(0.f), none, glm::vec3(0.12f),
           look.right);

  auto& animator = body.AddComponent<AnimatorComponent>();
  // The avatar is set first, so it is in place when the controller is assigned.
  animator.SetAvatar(&avatar);
  animator.SetController(controller);
  return animator;
}

}  // namespace host
