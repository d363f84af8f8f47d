#pragma once
// The limb a stroke is drawn from, or the limb class a skill template accepts.
// The numbers are stored in content and compared by value: keep them.
#include <cstdint>
#include <optional>
#include <string_view>

namespace drawfight {

/// Limb of a stroke (single limbs and Body) or of a skill template (the two
/// pair classes, All). Values are fixed: they appear in stored content.
enum class BoneType : std::int32_t {
  None = 0,
  All = 1,
  Body = 10,
  LeftHand = 20,
  RightHand = 21,
  LeftFoot = 30,
  RightFoot = 31,
  LeftHand_RightHand = 100,
  LeftFoot_RightFoot = 101,
};

/// The enumerator's name ("RightFoot"); "None" for a value that is not an enumerator.
std::string_view BoneTypeName(BoneType type);

/// The bone type with that exact enumerator name, or none.
std::optional<BoneType> BoneTypeFromName(std::string_view name);

/// True for the limbs a stroke can start on: Body and the four single hands and feet.
constexpr bool IsSingleLimb(BoneType type) {
  return type == BoneType::Body || type == BoneType::LeftHand || type == BoneType::RightHand ||
         type == BoneType::LeftFoot || type == BoneType::RightFoot;
}

/// The other side's twin of a single hand or foot (LeftHand <-> RightHand,
/// LeftFoot <-> RightFoot); every other value is its own twin.
constexpr BoneType MirroredLimb(BoneType type) {
  switch (type) {
    case BoneType::LeftHand: return BoneType::RightHand;
    case BoneType::RightHand: return BoneType::LeftHand;
    case BoneType::LeftFoot: return BoneType::RightFoot;
    case BoneType::RightFoot: return BoneType::LeftFoot;
    default: return type;
  }
}

}  // namespace drawfight
