#pragma once
// The body part a stroke or a skill belongs to.
#include <cstdint>

namespace progression {

/// Limb of a stroke or skill; the values are stored and compared as numbers.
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

}  // namespace progression
