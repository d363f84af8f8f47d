// Poses of the humanoid skeleton: blending, mirroring and forward kinematics.
#include <cmath>

#include "engine/anim/animation.h"

namespace host {
namespace {

// Parents before children: the bone ids are not in that order (the neck and
// shoulders hang from the upper chest, the last id).
std::array<HumanBone, kHumanBoneCount> ParentFirstOrder() {
  std::array<HumanBone, kHumanBoneCount> order{};
  std::array<bool, kHumanBoneCount> placed{};
  int count = 0;
  while (count < kHumanBoneCount) {
    for (const auto& info : kHumanBones) {
      const int id = static_cast<int>(info.bone);
      if (placed[id]) continue;
      if (info.parent == HumanBone::LastBone || placed[static_cast<int>(info.parent)]) {
        placed[id] = true;
        order[count++] = info.bone;
      }
    }
  }
  return order;
}

// The bone on the other side ("LeftHand" <-> "RightHand"); middle bones map to themselves.
std::array<HumanBone, kHumanBoneCount> MirrorBones() {
  std::array<HumanBone, kHumanBoneCount> result{};
  for (const auto& info : kHumanBones) {
    std::string other(info.name);
    if (other.rfind("Left", 0) == 0)
      other = "Right" + other.substr(4);
    else if (other.rfind("Right", 0) == 0)
      other = "Left" + other.substr(5);
    const HumanBone mirrored = HumanBoneFromName(other);
    result[static_cast<int>(info.bone)] = mirrored == HumanBone::LastBone ? info.bone : mirrored;
  }
  return result;
}

}  // namespace

Pose::Pose() { rotations.fill(glm::quat(1.f, 0.f, 0.f, 0.f)); }

glm::quat SlerpShortest(const glm::quat& a, const glm::quat& b, float weight) {
  glm::quat to = b;
  float cosine = glm::dot(a, b);
  if (cosine < 0.f) {  // q and -q are the same rotation: take the short way round
    to = -b;
    cosine = -cosine;
  }
  if (cosine > 0.9995f) {  // nearly equal: normalised lerp avoids dividing by sin(0)
    return glm::normalize(a * (1.f - weight) + to * weight);
  }
  const float angle = std::acos(cosine);
  const float sine = std::sin(angle);
  return a * (std::sin((1.f - weight) * angle) / sine) + to * (std::sin(weight * angle) / sine);
}

Pose BlendPoses(const Pose& from, const Pose& to, float weight) {
  Pose out;
  for (int i = 0; i < kHumanBoneCount; ++i)
    out.rotations[i] = SlerpShortest(from.rotations[i], to.rotations[i], weight);
  out.hipsPosition = from.hipsPosition + (to.hipsPosition - from.hipsPosition) * weight;
  return out;
}

Pose MirrorPose(const Pose& pose) {
  static const auto kOther = MirrorBones();
  Pose out;
  for (int i = 0; i < kHumanBoneCount; ++i) {
    // Reflecting through x = 0 keeps the x part of the rotation axis and flips y and z.
    const glm::quat& q = pose.rotations[i];
    out.rotations[static_cast<int>(kOther[i])] = glm::quat(q.w, q.x, -q.y, -q.z);
  }
  out.hipsPosition = {-pose.hipsPosition.x, pose.hipsPosition.y, pose.hipsPosition.z};
  return out;
}

std::array<BoneTransform, kHumanBoneCount> ComputeModelSpace(const Pose& pose) {
  static const auto kOrder = ParentFirstOrder();
  std::array<BoneTransform, kHumanBoneCount> out{};
  for (HumanBone bone : kOrder) {
    const auto& info = HumanBoneInfoOf(bone);
    const int id = static_cast<int>(bone);
    if (info.parent == HumanBone::LastBone) {
      out[id] = {pose.hipsPosition, pose.rotations[id]};
      continue;
    }
    const BoneTransform& parent = out[static_cast<int>(info.parent)];
    out[id].position = parent.position + parent.rotation * glm::vec3(info.restX, info.restY, info.restZ);
    out[id].rotation = parent.rotation * pose.rotations[id];
  }
  return out;
}

}  // namespace host
