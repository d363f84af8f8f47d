// The strokes the recognition evaluation draws: the figures must be the
// move list's shapes at their tabled size, and the drawing must report the
// size and slant it really used, or the evaluation's tables would mislead.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "stroke/BuiltInSkills.h"
#include "stroke/HumanStrokeGenerator.h"
#include "stroke/SkillLibrary.h"
#include "stroke/SkillShape.h"
#include "stroke/StrokeCapture.h"

namespace drawfight {
namespace {

HumanStrokeStyle SteadyHand() {
  HumanStrokeStyle style;
  style.minScale = style.maxScale = 1.f;
  style.maxRotationDegrees = 0.f;
  style.maxTremor = 0.f;
  style.speedWobble = 0.f;
  style.maxCornerRadius = 0.f;
  style.maxRestFrames = 0;
  return style;
}

std::vector<glm::vec3> Capture(const std::vector<glm::vec3>& finger) {
  StrokeCapture capture;
  capture.Press();
  for (const glm::vec3& p : finger) capture.HoldPoint(p + glm::vec3(0.f, 2.f, 0.f), {});
  std::vector<glm::vec3> skillInputs, skillSearchInputs;
  capture.Release(1.f, skillInputs, skillSearchInputs);
  return skillSearchInputs;
}

// Every form of every skill's figure, drawn by a steady hand at its own size
// through the capture, is its own skill for a library of all ten, from either
// limb of the skill's class.
TEST(SkillShapes, EveryFigureAtItsOwnSizeIsItsOwnSkill) {
  ASSERT_EQ(BuiltInSkills().size(), SkillShapes().size());
  SkillLibrary library;
  library.SetSkillNames(nullptr);
  HumanStrokeGenerator hand([] { return 0.5f; }, SteadyHand());
  for (std::size_t s = 0; s < SkillShapes().size(); ++s) {
    const SkillShape& shape = SkillShapes()[s];
    EXPECT_EQ(BuiltInSkills()[s].key, shape.key);
    EXPECT_EQ(BuiltInSkills()[s].limbClass, shape.limbClass);
    const bool foot = shape.limbClass == BoneType::LeftFoot_RightFoot;
    for (std::size_t f = 0; f < shape.forms.size(); ++f) {
      const std::vector<glm::vec3> stroke = Capture(hand.Draw(shape.forms[f]));
      for (BoneType limb : foot ? std::vector<BoneType>{BoneType::LeftFoot, BoneType::RightFoot}
                                : std::vector<BoneType>{BoneType::LeftHand, BoneType::RightHand}) {
        SCOPED_TRACE(std::string(shape.key) + " form " + std::to_string(f) + " from " +
                     std::string(BoneTypeName(limb)));
        const std::shared_ptr<SkillData> skill = library.GetSkill(stroke, limb);
        ASSERT_NE(nullptr, skill);
        EXPECT_EQ(shape.key, skill->animationName);
      }
    }
  }
}

// A straight line drawn at a given size and slant ends where that size and
// slant put it, and the drawing reports both.
TEST(HumanStrokeGenerator, ReportsTheSizeAndSlantItDrew) {
  struct Case {
    float uniform;  // every random draw
    float scale, slantDegrees;
  };
  const std::vector<Case> cases = {{0.f, 0.6f, -15.f}, {0.5f, 1.1f, 0.f}, {0.999f, 1.599f, 14.97f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uniform);
    HumanStrokeStyle style;
    style.maxTremor = 0.f;
    style.maxRestFrames = 0;
    HumanStrokeGenerator hand([&] { return c.uniform; }, style);
    const std::vector<glm::vec3> finger = hand.Draw({{0.f, 0.f}, {2.f, 0.f}});
    EXPECT_NEAR(c.scale, hand.lastDrawing().scale, 1e-3f);
    EXPECT_NEAR(c.slantDegrees, hand.lastDrawing().slantDegrees, 1e-2f);
    ASSERT_GE(finger.size(), 2u);
    EXPECT_EQ(glm::vec3(0.f), finger.front());
    const float radians = c.slantDegrees * 3.14159265f / 180.f;
    const glm::vec3 end(2.f * c.scale * std::cos(radians), 2.f * c.scale * std::sin(radians), 0.f);
    EXPECT_NEAR(0.f, glm::length(finger.back() - end), 1e-3f);
  }
  // A figure of one point is the press alone and reports no size or slant.
  HumanStrokeGenerator hand([] { return 0.f; });
  EXPECT_EQ(1u, hand.Draw({{1.f, 1.f}}).size());
  EXPECT_EQ(1.f, hand.lastDrawing().scale);
  EXPECT_EQ(0.f, hand.lastDrawing().slantDegrees);
}

}  // namespace
}  // namespace drawfight
