// Building the glTF document of the skeleton and its animations.
#include "tools/export_animations/AnimationDocument.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/quaternion.hpp>

namespace animation_export {
namespace {

// Node 0 is the fighter's root; bone nodes follow in bone-id order.
constexpr int kRootNode = 0;
// A bone with id n sits at node n + 1. This holds only while AddSkeleton pushes the bones straight
// after the root, before any limb node.
constexpr int kFirstBoneNode = 1;

// Appends `floats` to the one buffer as a tightly packed view and returns an
// accessor over it of `type` (TINYGLTF_TYPE_*), `components` floats each.
int AddFloatAccessor(tinygltf::Model& model, const std::vector<float>& floats, int type, int components,
                     bool withBounds) {
  tinygltf::Buffer& buffer = model.buffers[0];
  // The old size of the buffer is where the new data starts. buffers[0] must already exist, which
  // BuildAnimationDocument sees to before anything is added.
  const std::size_t offset = buffer.data.size();
  buffer.data.resize(offset + floats.size() * sizeof(float));
  std::memcpy(buffer.data.data() + offset, floats.data(), floats.size() * sizeof(float));

  tinygltf::BufferView view;
  view.buffer = 0;
  view.byteOffset = offset;
  view.byteLength = floats.size() * sizeof(float);
  model.bufferViews.push_back(view);

  tinygltf::Accessor accessor;
  accessor.bufferView = static_cast<int>(model.bufferViews.size()) - 1;
  accessor.byteOffset = 0;
  accessor.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
  accessor.type = type;
  // Counts elements, not floats: the box's 72 position floats make 24 VEC3 elements.
  accessor.count = floats.size() / components;
  if (withBounds) {  // required for positions and for animation times
    // The bounds start inside out, so the first element replaces both; i % components then picks
    // the component each float belongs to.
    accessor.minValues.assign(components, 1e30);
    accessor.maxValues.assign(components, -1e30);
    for (std::size_t i = 0; i < floats.size(); ++i) {
      const std::size_t c = i % components;
      accessor.minValues[c] = std::min<double>(accessor.minValues[c], floats[i]);
      accessor.maxValues[c] = std::max<double>(accessor.maxValues[c], floats[i]);
    }
  }
  model.accessors.push_back(accessor);
  return static_cast<int>(model.accessors.size()) - 1;
}

int AddIndexAccessor(tinygltf::Model& model, const std::vector<std::uint16_t>& indices) {
  tinygltf::Buffer& buffer = model.buffers[0];
  const std::size_t offset = buffer.data.size();
  buffer.data.resize(offset + indices.size() * sizeof(std::uint16_t));
  std::memcpy(buffer.data.data() + offset, indices.data(), indices.size() * sizeof(std::uint16_t));
  while (buffer.data.size() % 4 != 0) buffer.data.push_back(0);  // the next float view stays aligned

  tinygltf::BufferView view;
  view.buffer = 0;
  view.byteOffset = offset;
  // Leaves out the padding added above, so a reader sees just the indices.
  view.byteLength = indices.size() * sizeof(std::uint16_t);
  model.bufferViews.push_back(view);

  tinygltf::Accessor accessor;
  accessor.bufferView = static_cast<int>(model.bufferViews.size()) - 1;
  accessor.byteOffset = 0;
  accessor.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
  accessor.type = TINYGLTF_TYPE_SCALAR;
  accessor.count = indices.size();
  model.accessors.push_back(accessor);
  return static_cast<int>(model.accessors.size()) - 1;
}

int AddMaterial(tinygltf::Model& model, const char* name, std::vector<double> colour) {
  tinygltf::Material material;
  material.name = name;
  material.pbrMetallicRoughness.baseColorFactor = std::move(colour);
  material.pbrMetallicRoughness.metallicFactor = 0.0;
  material.pbrMetallicRoughness.roughnessFactor = 0.8;
  model.materials.push_back(material);
  return static_cast<int>(model.materials.size()) - 1;
}

// A box 1 wide and deep and 1 tall, centred, with a normal per face; one mesh
// per colour sharing the geometry.
struct BoxMeshes {
  // Indices into model.meshes; -1 is tinygltf's value for no mesh.
  int left = -1, right = -1, middle = -1;
};

BoxMeshes AddBoxMeshes(tinygltf::Model& model) {
  std::vector<float> positions, normals;
  std::vector<std::uint16_t> indices;
  // Six faces with four corners each give 24 vertices and 36 indices. Corners are not shared
  // between faces, because each face needs its own normal.
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {-1.f, 1.f}) {
      glm::vec3 n(0.f);
      n[axis] = sign;
      // Any axis at right angles to n will do for u. With v = n x u, u x v comes back to n for
      // both signs, so one winding order suits every face.
      const glm::vec3 u = axis == 0 ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
      const glm::vec3 v = glm::cross(n, u);
      const auto base = static_cast<std::uint16_t>(positions.size() / 3);
      for (auto [a, b] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}}) {
        // For the +x face, u is +y and v is +z, so the corner (-1, -1) lands at (0.5, -0.5, -0.5).
        const glm::vec3 p = 0.5f * (n + a * u + b * v);
        positions.insert(positions.end(), {p.x, p.y, p.z});
        normals.insert(normals.end(), {n.x, n.y, n.z});
      }
      // Counter-clockwise seen from outside: u x v points along n.
      indices.insert(indices.end(), {base, static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 2),
                                     base, static_cast<std::uint16_t>(base + 2), static_cast<std::uint16_t>(base + 3)});
    }
  }
  const int position = AddFloatAccessor(model, positions, TINYGLTF_TYPE_VEC3, 3, true);
  const int normal = AddFloatAccessor(model, normals, TINYGLTF_TYPE_VEC3, 3, false);
  const int index = AddIndexAccessor(model, indices);
  // The meshes refer to the same three accessors and differ in name and material, so the geometry
  // is stored once.
  auto mesh = [&](const char* name, int material) {
    tinygltf::Primitive primitive;
    primitive.attributes["POSITION"] = position;
    primitive.attributes["NORMAL"] = normal;
    primitive.indices = index;
    primitive.material = material;
    primitive.mode = TINYGLTF_MODE_TRIANGLES;
    tinygltf::Mesh m;
    m.name = name;
    m.primitives.push_back(primitive);
    model.meshes.push_back(m);
    return static_cast<int>(model.meshes.size()) - 1;
  };
  BoxMeshes meshes;
  meshes.left = mesh("LeftLimb", AddMaterial(model, "Left", {0.30, 0.55, 1.0, 1.0}));
  meshes.right = mesh("RightLimb", AddMaterial(model, "Right", {1.0, 0.55, 0.15, 1.0}));
  meshes.middle = mesh("Trunk", AddMaterial(model, "Trunk", {0.85, 0.85, 0.85, 1.0}));
  return meshes;
}

int MeshOf(const host::HumanBoneInfo& info, const BoxMeshes& meshes) {
  // The pelvis and collar bones belong to the trunk.
  const bool trunk = info.bone == host::HumanBone::LeftUpperLeg || info.bone == host::HumanBone::RightUpperLeg ||
                     info.bone == host::HumanBone::LeftShoulder || info.bone == host::HumanBone::RightShoulder;
  // Must come before the name tests: a limb runs from the parent joint to this bone, so the one
  // ending at LeftUpperLeg crosses the pelvis although its name starts with "Left".
  if (trunk) return meshes.middle;
  if (info.name.rfind("Left", 0) == 0) return meshes.left;
  if (info.name.rfind("Right", 0) == 0) return meshes.right;
  return meshes.middle;
}

void AddSkeleton(tinygltf::Model& model, const BoxMeshes& meshes) {
  tinygltf::Node root;
  root.name = "Fighter";
  model.nodes.push_back(root);
  // The bones all get their nodes in this first pass, so the second can link parents and children
  // by index and append limbs without shifting any bone's number.
  for (const auto& info : host::kHumanBones) {
    tinygltf::Node bone;
    bone.name = std::string(info.name);
    bone.translation = {info.restX, info.restY, info.restZ};
    model.nodes.push_back(bone);
  }
  for (const auto& info : host::kHumanBones) {
    const int node = BoneNode(info.bone);
    // LastBone as parent marks a bone without one; it hangs from the fighter's root and gets no
    // limb.
    const int parent = info.parent == host::HumanBone::LastBone ? kRootNode : BoneNode(info.parent);
    model.nodes[parent].children.push_back(node);
    if (info.parent == host::HumanBone::LastBone) continue;
    // The limb from the parent joint to this one, hung under the parent.
    const glm::vec3 offset{info.restX, info.restY, info.restZ};
    // The offset is divided by this length below, so a bone with a parent needs a rest offset that
    // is not zero.
    const float length = glm::length(offset);
    const int mesh = MeshOf(info, meshes);
    const float thickness = mesh == meshes.middle ? 0.14f : 0.10f;
    // Turns the box's y axis towards the child joint. glTF applies scale before rotation, so the
    // length set on y ends up along the limb.
    const glm::quat along = glm::rotation(glm::vec3(0, 1, 0), offset / length);
    tinygltf::Node limb;
    limb.name = std::string(info.name) + "_Limb";
    limb.mesh = mesh;
    // The box is centred on its origin, so it is placed halfway between the two joints.
    limb.translation = {offset.x * 0.5, offset.y * 0.5, offset.z * 0.5};
    limb.rotation = {along.x, along.y, along.z, along.w};
    limb.scale = {thickness, length, thickness};
    model.nodes.push_back(limb);
    // As a child of the parent joint, the limb swings with that joint's rotation and not with that
    // of the bone at its far end. Nodes are reached by index because push_back may move them in
    // memory.
    model.nodes[parent].children.push_back(static_cast<int>(model.nodes.size()) - 1);
  }
  tinygltf::Node head;
  head.name = "Head_Shape";
  head.mesh = meshes.middle;
  head.translation = {0.0, 0.11, 0.02};
  head.scale = {0.2, 0.24, 0.22};
  model.nodes.push_back(head);
  model.nodes[BoneNode(host::HumanBone::Head)].children.push_back(static_cast<int>(model.nodes.size()) - 1);

  tinygltf::Scene scene;
  scene.name = "Fighter";
  scene.nodes = {kRootNode};
  model.scenes.push_back(scene);
  model.defaultScene = 0;
}

// Bakes one state into an animation: the clip is sampled at a fixed step, and the poses are then
// split into one channel per bone, plus one for the hips' position.
void AddAnimation(tinygltf::Model& model, const host::AnimatorState& state, float sampleSeconds) {
  const host::AnimationClip& clip = *state.clip;
  // Enough steps to reach the end, plus one for time 0: 0.25 s at 0.1 s gives 3 + 1 = 4 samples at
  // 0, 0.1, 0.2 and 0.25, the last cut to the clip's length. The 1e-4 stops a rounding error in
  // the division from adding a sample when the step fits evenly.
  const int samples = std::max(2, static_cast<int>(std::ceil(clip.length / sampleSeconds - 1e-4f)) + 1);
  std::vector<float> times;
  std::vector<host::Pose> poses;
  for (int i = 0; i < samples; ++i) {
    const float t = std::min(clip.length, static_cast<float>(i) * sampleSeconds);
    times.push_back(t);
    poses.push_back(clip.Sample(t));
  }
  tinygltf::Animation animation;
  animation.name = state.name;
  // One time accessor serves every channel, so each channel must supply exactly one value per
  // sampled pose.
  const int input = AddFloatAccessor(model, times, TINYGLTF_TYPE_SCALAR, 1, true);
  auto channel = [&](int node, const char* path, const std::vector<float>& values, int type, int components) {
    tinygltf::AnimationSampler sampler;
    sampler.input = input;
    sampler.output = AddFloatAccessor(model, values, type, components, false);
    sampler.interpolation = "LINEAR";
    animation.samplers.push_back(sampler);
    tinygltf::AnimationChannel target;
    target.sampler = static_cast<int>(animation.samplers.size()) - 1;
    target.target_node = node;
    target.target_path = path;
    animation.channels.push_back(target);
  };
  for (const auto& info : host::kHumanBones) {
    std::vector<float> rotations;
    // Starting from the identity makes the first key's w non-negative. Since q and -q are the same
    // rotation, flipping the sign changes no pose, just the path between keys.
    glm::quat previous(1, 0, 0, 0);
    for (const host::Pose& pose : poses) {
      glm::quat q = pose.rotation(info.bone);
      if (glm::dot(q, previous) < 0.f) q = -q;  // keep neighbours on one side: linear blends take the short way
      previous = q;
      rotations.insert(rotations.end(), {q.x, q.y, q.z, q.w});  // glTF order: x, y, z, w
    }
    channel(BoneNode(info.bone), "rotation", rotations, TINYGLTF_TYPE_VEC4, 4);
  }
  // The hips alone get a translation channel; the other bones keep the rest offsets stored in
  // their nodes and move by rotation.
  std::vector<float> hips;
  for (const host::Pose& pose : poses) hips.insert(hips.end(), {pose.hipsPosition.x, pose.hipsPosition.y, pose.hipsPosition.z});
  channel(BoneNode(host::HumanBone::Hips), "translation", hips, TINYGLTF_TYPE_VEC3, 3);
  model.animations.push_back(animation);
}

}  // namespace

int BoneNode(host::HumanBone bone) { return kFirstBoneNode + static_cast<int>(bone); }

// The order matters: the buffer must exist before any accessor is added, the meshes before the
// limbs that refer to them, and the skeleton before the animations that target its nodes.
// sampleSeconds must be above zero, as clip lengths are divided by it.
tinygltf::Model BuildAnimationDocument(const host::AnimatorController& controller, float sampleSeconds) {
  tinygltf::Model model;
  model.asset.version = "2.0";
  model.asset.generator = "drawfight export_animations";
  model.buffers.emplace_back();
  const BoxMeshes meshes = AddBoxMeshes(model);
  AddSkeleton(model, meshes);
  for (const auto& state : controller.states()) AddAnimation(model, state, sampleSeconds);
  return model;
}

}  // namespace animation_export
