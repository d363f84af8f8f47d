// Two fighters' labels step aside from each other only when they would
// overlap, each by half of what is missing, and both agree on the sides.
#include <gtest/gtest.h>

#include "ui/LabelSpacing.h"

#include <cmath>
#include <limits>

namespace {

using drawfight::SeparateLabels;

// Runs SeparateLabels on pairs of screen points with one label size, with no scene or HUD needed.
// The table covers pairs that are clear of each other and pairs that overlap, in both orders; the
// second test feeds a point that is not finite.
TEST(LabelSpacing, OverlappingLabelsPartSymmetricallyAndApartOnesStay) {
  const glm::vec2 size{190, 80};
  struct Case {
    const char* what;
    glm::vec2 first, second;
    float firstShift, secondShift;
  };
  // In the first close row the centres are 390 - 300 = 90 apart and 190 wide, so 100 is missing
  // and each label moves 50.
  const Case cases[] = {
      {"far apart across", {100, 500}, {400, 500}, 0, 0},
      {"exactly apart across", {100, 500}, {290, 500}, 0, 0},
      {"one above the other, clear", {100, 500}, {150, 600}, 0, 0},
      {"close, second on the right", {300, 500}, {390, 510}, -50, 50},
      {"close, second on the left", {300, 500}, {210, 490}, 50, -50},
      {"on top of each other: the first goes left", {300, 500}, {300, 500}, -95, 95},
  };
  for (const Case& c : cases) {
    const drawfight::LabelShifts s = SeparateLabels(c.first, c.second, size);
    EXPECT_FLOAT_EQ(s.first, c.firstShift) << c.what;
    EXPECT_FLOAT_EQ(s.second, c.secondShift) << c.what;
    // Labels that moved must end exactly one width apart, such as 250 and 440.
    if (s.first != 0 || s.second != 0) {
      EXPECT_NEAR(std::abs((c.second.x + s.second) - (c.first.x + s.first)), size.x, 1e-3f) << c.what;
    }
  }
}

TEST(LabelSpacing, APointOffTheScreenMovesNothing) {
  const float inf = std::numeric_limits<float>::infinity();
  const drawfight::LabelShifts s = SeparateLabels({inf, 0}, {10, 0}, {190, 80});
  // A NaN from arithmetic on infinity would fail here too, as it equals nothing.
  EXPECT_EQ(s.first, 0.f);
  EXPECT_EQ(s.second, 0.f);
}

}  // namespace
