#pragma once
// The humanoid skeleton every fighter shares: bone ids (hips is bone 0), their
// parents and the rest pose. The animator, the ragdoll builder and the models
// all read this one table, so the virtual body and the puppet always agree.
//
// Model space: +y up, the fighter faces +z, its left side is +x. Lengths in
// world units (metres); the hips stand 1.0 above the feet's soles.
#include <array>
#include <cstdint>
#include <string_view>

namespace host {

enum class HumanBone : std::int8_t {
  Hips = 0,
  LeftUpperLeg,
  RightUpperLeg,
  LeftLowerLeg,
  RightLowerLeg,
  LeftFoot,
  RightFoot,
  Spine,
  Chest,
  Neck,
  Head,
  LeftShoulder,
  RightShoulder,
  LeftUpperArm,
  RightUpperArm,
  LeftLowerArm,
  RightLowerArm,
  LeftHand,
  RightHand,
  LeftToes,
  RightToes,
  UpperChest,
  LastBone,  ///< one past the last bone: "none"
};

constexpr int kHumanBoneCount = static_cast<int>(HumanBone::LastBone);

struct HumanBoneInfo {
  HumanBone bone;
  std::string_view name;  ///< also the scene object name of the bone
  HumanBone parent;       ///< LastBone for the hips
  float restX, restY, restZ;  ///< rest offset from the parent, world units
};

/// Rest pose (T-pose, arms along ±x), in bone-id order.
inline constexpr std::array<HumanBoneInfo, kHumanBoneCount> kHumanBones{{
    {HumanBone::Hips, "Hips", HumanBone::LastBone, 0.f, 1.0f, 0.f},
    {HumanBone::LeftUpperLeg, "LeftUpperLeg", HumanBone::Hips, 0.10f, -0.05f, 0.f},
    {HumanBone::RightUpperLeg, "RightUpperLeg", HumanBone::Hips, -0.10f, -0.05f, 0.f},
    {HumanBone::LeftLowerLeg, "LeftLowerLeg", HumanBone::LeftUpperLeg, 0.f, -0.45f, 0.f},
    {HumanBone::RightLowerLeg, "RightLowerLeg", HumanBone::RightUpperLeg, 0.f, -0.45f, 0.f},
    {HumanBone::LeftFoot, "LeftFoot", HumanBone::LeftLowerLeg, 0.f, -0.43f, 0.f},
    {HumanBone::RightFoot, "RightFoot", HumanBone::RightLowerLeg, 0.f, -0.43f, 0.f},
    {HumanBone::Spine, "Spine", HumanBone::Hips, 0.f, 0.10f, 0.f},
    {HumanBone::Chest, "Chest", HumanBone::Spine, 0.f, 0.15f, 0.f},
    {HumanBone::Neck, "Neck", HumanBone::UpperChest, 0.f, 0.15f, 0.f},
    {HumanBone::Head, "Head", HumanBone::Neck, 0.f, 0.10f, 0.f},
    {HumanBone::LeftShoulder, "LeftShoulder", HumanBone::UpperChest, 0.05f, 0.10f, 0.f},
    {HumanBone::RightShoulder, "RightShoulder", HumanBone::UpperChest, -0.05f, 0.10f, 0.f},
    {HumanBone::LeftUpperArm, "LeftUpperArm", HumanBone::LeftShoulder, 0.13f, 0.f, 0.f},
    {HumanBone::RightUpperArm, "RightUpperArm", HumanBone::RightShoulder, -0.13f, 0.f, 0.f},
    {HumanBone::LeftLowerArm, "LeftLowerArm", HumanBone::LeftUpperArm, 0.28f, 0.f, 0.f},
    {HumanBone::RightLowerArm, "RightLowerArm", HumanBone::RightUpperArm, -0.28f, 0.f, 0.f},
    {HumanBone::LeftHand, "LeftHand", HumanBone::LeftLowerArm, 0.26f, 0.f, 0.f},
    {HumanBone::RightHand, "RightHand", HumanBone::RightLowerArm, -0.26f, 0.f, 0.f},
    {HumanBone::LeftToes, "LeftToes", HumanBone::LeftFoot, 0.f, -0.06f, 0.12f},
    {HumanBone::RightToes, "RightToes", HumanBone::RightFoot, 0.f, -0.06f, 0.12f},
    {HumanBone::UpperChest, "UpperChest", HumanBone::Chest, 0.f, 0.15f, 0.f},
}};

inline constexpr const HumanBoneInfo& HumanBoneInfoOf(HumanBone bone) {
  return kHumanBones[static_cast<int>(bone)];
}

/// The bone with that name, or LastBone.
inline constexpr HumanBone HumanBoneFromName(std::string_view name) {
  for (const auto& info : kHumanBones)
    if (info.name == name) return info.bone;
  return HumanBone::LastBone;
}

}  // namespace host
