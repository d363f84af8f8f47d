/*
 * Checks that curves and gradients interpolate linearly between their keys, hold the end values
 * outside them, and give 1 in every channel when they have no keys.
 */
#include <gtest/gtest.h>

#include "engine/core/curve.h"
#include "engine/core/gradient.h"

namespace {

TEST(CurveTest, LinearBetweenKeysConstantOutside) {
  const host::Curve curve({{1.0f, 4.0f}, {0.0f, 2.0f}, {0.5f, 0.0f}});  // unsorted on purpose
  const struct {
    // At 0.25 the value is halfway from 2 down to 0, and at 0.75 halfway from 0 up to 4.
    float t, value;
  } cases[] = {{-1.0f, 2.0f}, {0.0f, 2.0f}, {0.25f, 1.0f}, {0.5f, 0.0f}, {0.75f, 2.0f}, {2.0f, 4.0f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(curve.Evaluate(c.t), c.value) << "t = " << c.t;
  EXPECT_FLOAT_EQ(host::Curve().Evaluate(0.3f), 1.0f);
}

TEST(GradientTest, ColourAndAlphaKeysInterpolateApart) {
  const host::Gradient g({{0.0f, {1, 0, 0}}, {1.0f, {0, 0, 1}}}, {{0.0f, 1.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}});
  EXPECT_EQ(g.Evaluate(0.5f), glm::vec4(0.5f, 0, 0.5f, 1.0f));
  // Alpha is halfway between its keys at 0.5 and 1.
  EXPECT_EQ(g.Evaluate(0.75f).a, 0.5f);
  EXPECT_EQ(g.Evaluate(3.0f), glm::vec4(0, 0, 1, 0));
  EXPECT_EQ(host::Gradient().Evaluate(0.2f), glm::vec4(1.0f));
}

}  // namespace
