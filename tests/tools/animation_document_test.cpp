// The exported glTF document, read back the way any glTF reader reads it,
// puts every bone where the game's skeleton puts it, at every sample of every
// state (so the hierarchy, rest offsets, quaternion order and hips track are
// all as the game plays them).
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>

#include "tools/export_animations/AnimationDocument.h"

namespace animation_export {
namespace {

// Loads an animator controller, builds a glTF document from it and sends that through JSON text
// and back, so what is compared is what a reader would receive. For a sample index, PoseAt gathers
// the local transforms with the help of Floats, and WorldOf multiplies them up the node tree. The
// result is held against host::ComputeModelSpace, run on the same clip at the same time. The
// helpers index straight into the model, so a sample index has to lie below the key count of every
// sampler it is used on.
std::shared_ptr<const host::AnimatorController> SkillAnimator() {
  return host::AnimatorController::Load("Skills/SkillAnimator",
                                        host::AnimatorController::AssetFolderReader(DRAWFIGHT_ASSETS_DIR));
}

// The last flag asks for JSON text instead of the binary container, which is what
// LoadASCIIFromString can parse. EXPECT does not stop the test, so after a failed read the caller
// still gets whatever was parsed.
tinygltf::Model WriteAndReadBack(const tinygltf::Model& model) {
  std::stringstream text;
  tinygltf::TinyGLTF io;
  EXPECT_TRUE(io.WriteGltfSceneToStream(&model, text, false, false));
  const std::string json = text.str();
  tinygltf::Model read;
  std::string error, warning;
  EXPECT_TRUE(io.LoadASCIIFromString(&read, &error, &warning, json.c_str(), static_cast<unsigned>(json.size()), ""))
      << error;
  return read;
}

// Returns the accessor's elements as one flat array: 31 rotations of four components give 124
// floats. The single memcpy needs tightly packed 32-bit floats, as neither the component type nor
// a byte stride is looked at.
std::vector<float> Floats(const tinygltf::Model& model, int accessorIndex) {
  const tinygltf::Accessor& accessor = model.accessors[accessorIndex];
  const tinygltf::BufferView& view = model.bufferViews[accessor.bufferView];
  const int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type));
  std::vector<float> values(accessor.count * components);
  std::memcpy(values.data(), model.buffers[view.buffer].data.data() + view.byteOffset + accessor.byteOffset,
              values.size() * sizeof(float));
  return values;
}

// Local transforms of every node at sample `i` of `animation`, by glTF's rules
// (translation × rotation × scale, animated channels replacing the node's own).
struct NodePose {
  glm::vec3 t{0.f};
  glm::quat r{1, 0, 0, 0};
  glm::vec3 s{1.f};
};

// The nodes' own transforms go in first and the channels overwrite them after; the other way round
// the rest pose would wipe out the animation.
std::vector<NodePose> PoseAt(const tinygltf::Model& model, const tinygltf::Animation& animation, std::size_t i) {
  std::vector<NodePose> nodes(model.nodes.size());
  for (std::size_t n = 0; n < model.nodes.size(); ++n) {
    const auto& node = model.nodes[n];
    if (node.translation.size() == 3) nodes[n].t = {node.translation[0], node.translation[1], node.translation[2]};
    // glTF stores a quaternion as x, y, z, w while this glm constructor takes w first, hence index
    // 3 in front.
    if (node.rotation.size() == 4)
      nodes[n].r = glm::quat(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                             static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2]));
    if (node.scale.size() == 3) nodes[n].s = {node.scale[0], node.scale[1], node.scale[2]};
  }
  for (const auto& channel : animation.channels) {
    const std::vector<float> values = Floats(model, animation.samplers[channel.sampler].output);
    // Keys lie one after another, four floats each: sample 2 takes floats 8 to 11, with w at 11.
    if (channel.target_path == "rotation")
      nodes[channel.target_node].r = glm::quat(values[i * 4 + 3], values[i * 4], values[i * 4 + 1], values[i * 4 + 2]);
    if (channel.target_path == "translation")
      nodes[channel.target_node].t = {values[i * 3], values[i * 3 + 1], values[i * 3 + 2]};
  }
  return nodes;
}

// Climbs from the node to its root, putting each parent's matrix on the left, so a point goes
// through the deepest node's transform first.
glm::mat4 WorldOf(const tinygltf::Model& model, const std::vector<NodePose>& pose, int node) {
  glm::mat4 world(1.f);
  for (int n = node; n >= 0;) {
    const NodePose& p = pose[n];
    world = glm::translate(glm::mat4(1.f), p.t) * glm::mat4_cast(p.r) * glm::scale(glm::mat4(1.f), p.s) * world;
    // glTF nodes list their children but not their parent, so the parent is searched for. When no
    // node lists n, parent stays -1 and the climb ends.
    int parent = -1;
    for (std::size_t candidate = 0; candidate < model.nodes.size() && parent < 0; ++candidate)
      for (int child : model.nodes[candidate].children)
        if (child == n) parent = static_cast<int>(candidate);
    n = parent;
  }
  return world;
}

TEST(AnimationDocument, ReadBackItPlaysEveryStateAsTheGameDoes) {
  const auto controller = SkillAnimator();
  ASSERT_NE(controller, nullptr);
  constexpr float kStep = 0.1f;
  const tinygltf::Model model = WriteAndReadBack(BuildAnimationDocument(*controller, kStep));
  // Has to hold before the loop, which uses one index for both lists.
  ASSERT_EQ(model.animations.size(), controller->states().size());
  ASSERT_EQ(model.scenes.size(), 1u);

  for (std::size_t a = 0; a < model.animations.size(); ++a) {
    const host::AnimatorState& state = controller->states()[a];
    const tinygltf::Animation& animation = model.animations[a];
    EXPECT_EQ(animation.name, state.name);
    // The first sampler's times stand for all channels, since PoseAt applies one sample index to
    // each of them.
    const std::vector<float> times = Floats(model, animation.samplers[0].input);
    ASSERT_GE(times.size(), 2u);
    EXPECT_FLOAT_EQ(times.front(), 0.f);
    EXPECT_FLOAT_EQ(times.back(), state.clip->length) << state.name << ": the last sample is the clip's end";
    for (std::size_t i = 0; i < times.size(); ++i) {
      const auto expected = host::ComputeModelSpace(state.clip->Sample(times[i]));
      const std::vector<NodePose> pose = PoseAt(model, animation, i);
      for (const auto& info : host::kHumanBones) {
        // Column 3 of the world matrix is the translation, which is the bone's position.
        const glm::vec3 got = WorldOf(model, pose, BoneNode(info.bone))[3];
        EXPECT_LT(glm::distance(got, expected[static_cast<int>(info.bone)].position), 1e-3f)
            << state.name << " at " << times[i] << " s: " << info.name;
      }
    }
  }
}

}  // namespace
}  // namespace animation_export
