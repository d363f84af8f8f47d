/*
 * Turns the skeleton description into one model's template tree and the materials it refers to,
 * working on JSON alone. LayOutPuppet sets up a Builder and calls Bone on the hips; Bone then
 * recurses down the skeleton table, gathering for a bone its components, its visible piece, its
 * extras and finally its child bones. The path of the nearest bone above with a body travels down
 * that recursion, so a joint can name the body it hangs from. Materials are a side effect: asking
 * for a colour registers it in the output and returns its path, so the material map is complete
 * only once the whole tree is built.
 */
#include "tools/make_fighters/PuppetLayout.h"

#include <cfloat>
#include <cmath>
#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <glm/common.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/anim/humanoid.h"

namespace tools {

namespace {

using host::HumanBone;
using host::Json;

Json Vec(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }
// A value that is not an array of exactly three entries gives the fallback.
glm::vec3 ReadVec(const Json& j, glm::vec3 fallback = glm::vec3(0.f)) {
  return j.is_array() && j.size() == 3 ? glm::vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>()) : fallback;
}

/// The description entry of `bone`: its own, or its left twin's mirrored.
const Json* BodyEntry(const Json& description, std::string_view bone, bool* mirrored) {
  *mirrored = false;
  std::string name(bone);
  // A right bone is looked up under its left twin's name, so RightHand finds the LeftHand entry.
  // An entry named for the right side would never be reached.
  if (name.rfind("Right", 0) == 0) {
    name = "Left" + name.substr(5);
    *mirrored = true;
  }
  for (const Json& b : description["bodies"])
    if (b.value("bone", "") == name) return &b;
  // Null means the bone has no body: Bone then writes no components for it and lets its children
  // joint to the body further up.
  return nullptr;
}

/// "UpperArm" for "LeftUpperArm": the look table names limbs without side.
std::string LookKey(std::string_view bone) {
  std::string s(bone);
  // Bones without a side, such as Hips, keep their whole name as the key.
  if (s.rfind("Left", 0) == 0) return s.substr(4);
  if (s.rfind("Right", 0) == 0) return s.substr(5);
  return s;
}

struct Builder {
  // Both references point into the caller's description, which must outlive the Builder.
  const Json& description;
  const Json& family;
  std::string familyName, side;
  PuppetLayout out;

  // Returns the resource path of a colour and creates its material on the first request. The
  // side's own colours win over the family's, and a colour found in neither becomes mid grey. The
  // path carries family and side, so the Player and Enemy versions of one colour do not overwrite
  // each other.
  std::string Material(const std::string& colour) {
    const std::string path = "Materials/Fighters/" + familyName + "_" + side + "_" + colour;
    if (!out.materials.count(path)) {
      glm::vec3 c(0.5f);
      if (colour == "eyes") c = glm::vec3(0.06f, 0.06f, 0.08f);
      else if (family["sides"][side].contains(colour)) c = ReadVec(family["sides"][side][colour]);
      else if (family["colors"].contains(colour)) c = ReadVec(family["colors"][colour]);
      // The fighters keep their colours in every stage's fog (they are what
      // the player must read at a glance; the scenery carries the mood).
      out.materials[path] = Json{{"color", {c.x, c.y, c.z, 1.0}}, {"fogged", false}};
    }
    return path;
  }

  static Json Piece(const std::string& name, const char* mesh, glm::vec3 position, glm::vec3 scale,
                    const std::string& material, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
    Json node{{"name", name}, {"position", Vec(position)}, {"scale", Vec(scale)}};
    // glm's constructor takes w first, but the template stores x, y, z, w. An identity rotation is
    // left out.
    if (rotation != glm::quat(1, 0, 0, 0)) node["rotation"] = Json::array({rotation.x, rotation.y, rotation.z, rotation.w});
    node["components"] = Json::array({{{"type", "MeshRenderer"}, {"mesh", mesh}, {"material", material}}});
    return node;
  }

  /// The visible piece matching a collider, thickened by the family.
  Json ShapePiece(const Json& collider, float sign, float thickness, const std::string& material) {
    const std::string shape = collider.value("shape", "Box");
    glm::vec3 center = ReadVec(collider["center"]);
    // Mirroring flips x only: a centre at x 0.05 on the left limb lies at -0.05 on the right.
    center.x *= sign;
    if (shape == "Sphere") {
      const float r = collider.value("radius", 0.1f);
      // The scale is the diameter, so radius 0.1 gives 0.2. Thickness is not applied to spheres.
      return Piece("Mesh", "Sphere", center, glm::vec3(2.f * r), material);
    }
    if (shape == "Capsule") {
      const float r = collider.value("radius", 0.1f) * thickness;
      const float h = collider.value("height", 0.3f);
      // 0 lays the capsule along x, 1 along y and 2 along z. It looks the same from both ends, so
      // the direction of the quarter turn does not matter, nor does mirroring.
      const int direction = collider.value("direction", 1);
      // The unit capsule stands along y: lay it along the collider's axis.
      glm::quat rotation(1, 0, 0, 0);
      if (direction == 0) rotation = glm::angleAxis(glm::radians(90.f), glm::vec3(0, 0, 1));
      if (direction == 2) rotation = glm::angleAxis(glm::radians(90.f), glm::vec3(1, 0, 0));
      // The mesh is two units tall, hence the half. The height is never less than the two round
      // caps: radius 0.1 at thickness 1.5 gives r 0.15, so a height of 0.2 is raised to 0.3 and
      // the y scale is 0.15.
      return Piece("Mesh", "Capsule", center, glm::vec3(2.f * r, std::max(h, 2.f * r) / 2.f, 2.f * r), material,
                   rotation);
    }
    glm::vec3 size = ReadVec(collider["size"], glm::vec3(0.1f));
    if (shape == "Pill") {
      // A capsule standing along y, squashed to the size: a torso segment.
      size.x *= thickness;
      size.z *= thickness;
      return Piece("Mesh", "Capsule", center, {size.x, size.y / 2.f, size.z}, material);
    }
    // Only width and depth grow with thickness; the length stays, so the piece still spans the
    // same stretch of the limb.
    size.x *= thickness;
    size.z *= thickness;
    return Piece("Mesh", "Box", center, size, material);
  }

  // The physics shape takes no thickness, so the families share the same colliders and differ only
  // in what is drawn.
  Json Collider(const Json& c, float sign) {
    const std::string shape = c.value("shape", "Box");
    glm::vec3 center = ReadVec(c["center"]);
    center.x *= sign;
    Json j{{"type", shape + "Collider"}, {"center", Vec(center)}};
    if (shape == "Sphere") j["radius"] = c.value("radius", 0.1f);
    if (shape == "Capsule") {
      j["radius"] = c.value("radius", 0.1f);
      j["height"] = c.value("height", 0.3f);
      j["direction"] = c.value("direction", 1);
    }
    if (shape == "Box") j["size"] = Vec(ReadVec(c["size"], glm::vec3(0.1f)));
    return j;
  }

  // An empty `connected` becomes null, which is the case for the hips. The drive is laid out with
  // zero spring and damper, so it pulls towards no pose by itself.
  Json Joint(const Json& j, const std::string& connected) const {
    Json joint{{"type", "ConfigurableJoint"},
               // How far a joint may come apart (after hard hits, fast swings
               // at the normal step) before it is put back at the end of the step.
               {"projectionDistance", description.value("projectionDistance", 0.1f)},
               {"connectedBody", connected.empty() ? Json(nullptr) : Json(connected)},
               {"axis", Vec({1, 0, 0})},
               {"secondaryAxis", Vec({0, 1, 0})},
               {"rotationDriveMode", 1},
               {"slerpDrive", {{"positionSpring", 0}, {"positionDamper", 0}, {"maximumForce", FLT_MAX}}}};
    if (j.value("free", false)) {
      // The hips: placed on the animated hips every tick, held by nothing.
      for (const char* k : {"xMotion", "yMotion", "zMotion", "angularXMotion", "angularYMotion", "angularZMotion"})
        joint[k] = 2;
      // Leaves before the limits are read, so twist and swing values on a free joint have no
      // effect.
      return joint;
    }
    // Twist is a low and high pair in degrees about x, the joint's main axis. Right limbs can use
    // the left limbs' numbers: mirroring across x keeps the sense of a turn about x, and each
    // swing limit is a single value without a side.
    const Json twist = j.value("twist", Json::array({-45, 45}));
    joint["angularXMotion"] = 1;
    joint["angularYMotion"] = 1;
    joint["angularZMotion"] = 1;
    joint["lowAngularXLimit"] = twist[0];
    joint["highAngularXLimit"] = twist[1];
    joint["angularYLimit"] = j.value("swingY", 45.f);
    joint["angularZLimit"] = j.value("swingZ", 45.f);
    return joint;
  }

  /// The limb trail the skills switch on ("Hand_L_Trail", ...), off at first.
  Json Trail(HumanBone bone) {
    // Expects a hand or a foot; another bone would come out as the right foot's trail.
    const bool hand = bone == HumanBone::LeftHand || bone == HumanBone::RightHand;
    const bool left = bone == HumanBone::LeftHand || bone == HumanBone::LeftFoot;
    const std::string name = std::string(hand ? "Hand_" : "Foot_") + (left ? "L" : "R") + "_Trail";
    // x points to the fighter's left, so the hand's offset changes sign with the side, while the
    // foot's lies below and ahead of the bone and suits both.
    const glm::vec3 tip = hand ? glm::vec3(left ? 0.06f : -0.06f, 0.f, 0.f) : glm::vec3(0.f, -0.04f, 0.1f);
    // Read straight from the side's colours, without the family fallback that Material has, so
    // each side must define a trim. Mixing halfway to white turns a channel of 0.2 into 0.6.
    glm::vec3 c = ReadVec(family["sides"][side]["trim"]);
    c = glm::mix(c, glm::vec3(1.f), 0.5f);
    return Json{{"name", name},
                {"position", Vec(tip)},
                {"components", Json::array({{{"type", "TrailRenderer"},
                                             {"time", 0.25},
                                             {"emitting", false},
                                             {"startWidth", 0.2},
                                             {"endWidth", 0.0},
                                             {"startColor", {c.x, c.y, c.z, 0.85}},
                                             {"endColor", {c.x, c.y, c.z, 0.0}}}})}};
  }

  bool HasExtra(const char* extra) const {
    for (const Json& e : family["extras"])
      if (e.get<std::string>() == extra) return true;
    return false;
  }

  /// Pieces beyond the bodies: faces, hair, pads, the training dummy's target.
  void AddExtras(HumanBone bone, float sign, Json& children) {
    // Requested for every bone, so both materials are written for each model even when none of its
    // extras uses them.
    const std::string team = Material("team"), trim = Material("trim");
    switch (bone) {
      case HumanBone::Head:
        children.push_back(Piece("Mesh_EyeL", "Sphere", {0.045f, 0.12f, 0.11f}, glm::vec3(0.035f), Material("eyes")));
        children.push_back(Piece("Mesh_EyeR", "Sphere", {-0.045f, 0.12f, 0.11f}, glm::vec3(0.035f), Material("eyes")));
        if (HasExtra("hair"))
          children.push_back(Piece("Mesh_Hair", "Box", {0.f, 0.2f, -0.015f}, {0.23f, 0.08f, 0.23f}, Material("hair")));
        if (HasExtra("headband"))
          children.push_back(Piece("Mesh_Band", "Cylinder", {0.f, 0.16f, 0.f}, {0.26f, 0.025f, 0.26f}, team));
        break;
      case HumanBone::LeftUpperArm:
      case HumanBone::RightUpperArm:
        if (HasExtra("shoulderPads"))
          children.push_back(Piece("Mesh_Pad", "Sphere", {0.03f * sign, 0.02f, 0.f}, glm::vec3(0.19f), trim));
        break;
      case HumanBone::LeftLowerArm:
      case HumanBone::RightLowerArm:
      case HumanBone::LeftLowerLeg:
      case HumanBone::RightLowerLeg:
        // The zero offset puts the ball at the bone's own origin, which is the elbow or the knee.
        if (HasExtra("jointBalls"))
          children.push_back(Piece("Mesh_Joint", "Sphere", glm::vec3(0.f), glm::vec3(0.13f), Material("shoes")));
        break;
      case HumanBone::LeftHand:
      case HumanBone::RightHand:
      case HumanBone::LeftFoot:
      case HumanBone::RightFoot:
        // Trails do not depend on the family's extras, because the skills look for them on any
        // model.
        children.push_back(Trail(bone));
        break;
      case HumanBone::Hips:
        if (HasExtra("belt"))
          children.push_back(Piece("Mesh_Belt", "Box", {0.f, 0.06f, 0.f}, {0.42f, 0.07f, 0.3f}, trim));
        break;
      case HumanBone::UpperChest:
        // The cylinder stands along y, so a quarter turn about x makes the thin disc face forward.
        if (HasExtra("target"))
          children.push_back(Piece("Mesh_Target", "Cylinder", {0.f, 0.03f, 0.14f}, {0.2f, 0.01f, 0.2f}, trim,
                                   glm::angleAxis(glm::radians(90.f), glm::vec3(1, 0, 0))));
        break;
      default:
        break;
    }
  }

  // `path` is this bone's path from the model root, `bodyAbove` that of the nearest ancestor with
  // a body, or empty. A bone without an entry passes `bodyAbove` on unchanged, so a gap in the
  // bodies does not break the chain of joints.
  Json Bone(HumanBone bone, const std::string& path, const std::string& bodyAbove) {
    const host::HumanBoneInfo& info = host::HumanBoneInfoOf(bone);
    Json node{{"name", std::string(info.name)}, {"position", Vec({info.restX, info.restY, info.restZ})}};
    bool mirrored = false;
    const Json* entry = BodyEntry(description, info.name, &mirrored);
    const float sign = mirrored ? -1.f : 1.f;
    Json components = Json::array();
    Json children = Json::array();
    std::string bodyHere = bodyAbove;
    if (entry) {
      components.push_back({{"type", "Rigidbody"},
                            {"mass", (*entry)["mass"]},
                            {"isKinematic", entry->value("kinematic", false)},
                            {"maxAngularVelocity", FLT_MAX}});
      components.push_back(Collider((*entry)["collider"], sign));
      components.push_back(Joint((*entry)["joint"], bodyAbove));
      // A bone missing from the look table is drawn in the skin colour.
      const std::string colour = family["look"].value(LookKey(info.name), "skin");
      // The head is not thickened: eyes, hair and headband sit at fixed offsets and would no
      // longer fit a wider one.
      const float thickness = bone == HumanBone::Head ? 1.f : family.value("thickness", 1.f);
      // The look follows the collider unless the description gives a piece.
      const Json& piece = entry->contains("piece") ? (*entry)["piece"] : (*entry)["collider"];
      children.push_back(ShapePiece(piece, sign, thickness, Material(colour)));
      bodyHere = path;
    }
    AddExtras(bone, sign, children);
    // Children are found by scanning the table for bones that name this one as parent.
    for (const host::HumanBoneInfo& child : host::kHumanBones)
      if (child.parent == bone) children.push_back(Bone(child.bone, path + "/" + std::string(child.name), bodyHere));
    if (!components.empty()) node["components"] = components;
    if (!children.empty()) node["children"] = children;
    return node;
  }
};

}  // namespace

// `family` must exist in the description, since a const lookup cannot add a missing key.
PuppetLayout LayOutPuppet(const Json& description, const std::string& family, const std::string& side,
                          const std::string& name) {
  Builder b{description, description["families"][family], family, side, {}};
  Json avatar = Json::array();
  // Lists the bones in table order. The paths start at Hips because they are relative to the
  // Ragdoll object, unlike the joints' paths, which start at the model root with "Ragdoll/".
  for (const host::HumanBoneInfo& info : host::kHumanBones) {
    std::string path(info.name);
    // Climbs to the root bone, whose parent is LastBone, putting each ancestor's name in front.
    for (HumanBone p = info.parent; p != HumanBone::LastBone; p = host::HumanBoneInfoOf(p).parent)
      path = std::string(host::HumanBoneInfoOf(p).name) + "/" + path;
    avatar.push_back(path);
  }
  Json ragdoll{{"name", "Ragdoll"},
               {"components", Json::array({{{"type", "HumanoidAvatar"}, {"bones", avatar}}})},
               {"children", Json::array({b.Bone(HumanBone::Hips, "Ragdoll/Hips", "")})}};
  // Only the ragdoll body is named here; the virtual body does not exist until the authoring steps
  // have run.
  b.out.root = Json{{"name", name},
                    {"components", Json::array({{{"type", "ActiveRagdoll"}, {"_ragdollBody", "Ragdoll"}}})},
                    {"children", Json::array({ragdoll})}};
  return b.out;
}

}  // namespace tools
