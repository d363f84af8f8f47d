// The built-in player's ground check: a move is safe only with ground under
// the fighter the whole way. Two roofs with a gap between them, as on the
// rooftop stage: a kick that would slide on over the gap onto the next roof
// still drops the fighter into it.
#include <gtest/gtest.h>

#include "frame/Autoplayer.h"

namespace drawfight::testing {
namespace {

// A flat piece of ground from `left` to `right` (world units), top at y = 0.
StrokeCapture::GroundRay Roof(float left, float right) {
  return [left, right](const glm::vec3& origin) -> std::optional<float> {
    if (origin.x < left || origin.x > right) return std::nullopt;
    return origin.y;
  };
}

TEST(AutoplayerGround, AMoveIsSafeOnlyWithGroundAllTheWay) {
  const std::vector<StrokeCapture::GroundRay> roofs = {Roof(-10.f, 5.4f), Roof(7.f, 17.f)};
  struct Move {
    float from, to;
    bool safe;
    const char* what;
  };
  const Move moves[] = {
      {0.f, 4.f, true, "forward on one roof"},
      {4.f, -8.f, true, "backwards on one roof"},
      {2.f, 6.f, false, "ends in the gap"},
      {2.f, 9.f, false, "ends on the next roof, over the gap"},
      {9.f, 3.f, false, "back over the gap"},
      {8.f, 16.5f, true, "along the next roof"},
      {-9.f, -11.f, false, "off the far edge"},
      {1.f, 1.f, true, "standing still"},
  };
  for (const Move& move : moves) {
    EXPECT_EQ(GroundAllTheWay(roofs, move.from, move.to), move.safe) << move.what;
  }
  EXPECT_FALSE(GroundAllTheWay({}, 0.f, 0.f)) << "no ground at all";
}

}  // namespace
}  // namespace drawfight::testing
