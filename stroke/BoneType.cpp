/*
 * Converts bone types to their enumerator names and back by scanning one shared table, so both
 * directions agree.
 */
#include "stroke/BoneType.h"

#include <array>
#include <utility>

namespace drawfight {
namespace {

// A new enumerator needs a row and a larger count here, or its name reads "None".
constexpr std::array<std::pair<BoneType, std::string_view>, 9> kNames{{
    {BoneType::None, "None"},
    {BoneType::All, "All"},
    {BoneType::Body, "Body"},
    {BoneType::LeftHand, "LeftHand"},
    {BoneType::RightHand, "RightHand"},
    {BoneType::LeftFoot, "LeftFoot"},
    {BoneType::RightFoot, "RightFoot"},
    {BoneType::LeftHand_RightHand, "LeftHand_RightHand"},
    {BoneType::LeftFoot_RightFoot, "LeftFoot_RightFoot"},
}};

}  // namespace

std::string_view BoneTypeName(BoneType type) {
  for (const auto& [value, name] : kNames) {
    if (value == type) return name;
  }
  return "None";
}

// Case matters: "lefthand" gives nullopt, while "None" gives BoneType::None.
std::optional<BoneType> BoneTypeFromName(std::string_view name) {
  for (const auto& [value, text] : kNames) {
    if (text == name) return value;
  }
  return std::nullopt;
}

}  // namespace drawfight
