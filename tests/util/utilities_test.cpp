#include <gtest/gtest.h>

#include "platform/log.h"
#include "tests/support/SteppingFixture.h"
#include "util/ArrayExtension.h"
#include "util/MathUtil.h"
#include "util/RaycastUtil.h"
#include "util/SceneObjectExtension.h"
#include "util/TimeUtil.h"

namespace {

using util::SceneObjectExtension;

TEST(MathUtil, RemapClampsToTheTargetRange) {
  struct Case {
    float value, fromMin, fromMax, toMin, toMax, expected;
  } cases[] = {
      {0.65f, 0.5f, 0.8f, 0, 1, 0.5f}, {2, 0.5f, 0.8f, 0, 1, 1}, {-3, 0.5f, 0.8f, 0, 1, 0},
      {0.7f, 0.5f, 0.8f, 3, 3, 3},     {0.5f, 0, 1, 10, 0, 5},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(util::MathUtil::Remap(c.value, c.fromMin, c.fromMax, c.toMin, c.toMax), c.expected, 1e-5);
  EXPECT_EQ(util::MathUtil::ClampMinY({1, -2, 3}, 0).y, 0);
}

TEST(RaycastUtil, PlaneMeetsTheLine) {
  glm::vec3 p = util::RaycastUtil::Plane({0, 0, -10}, {0, 0, 1}, {0, 0, 0}, {0, 0, 1});
  EXPECT_EQ(p, glm::vec3(0));
  p = util::RaycastUtil::Plane({1, 2, -10}, glm::normalize(glm::vec3(0, 1, 1)), {0, 0, 0}, {0, 0, 1});
  EXPECT_NEAR(p.y, 12, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
}

class SceneUtilTest : public testing_support::SteppingFixture {};

TEST_F(SceneUtilTest, PartialSettersKeepTheOtherComponents) {
  host::SceneObject& parent = Scene().CreateObject("P");
  parent.SetLocalPosition({0, 0, 4});
  host::SceneObject& o = parent.CreateChild("O");
  SceneObjectExtension::SetPositionXY(o, 1, 2);
  EXPECT_EQ(o.Position(), glm::vec3(1, 2, 4));
  SceneObjectExtension::SetRotationEuler(o, 10, 0, 20);
  SceneObjectExtension::SetRotationEulerY(o, 90);
  glm::vec3 e = host::EulerDegreesFromQuat(o.Rotation());
  EXPECT_NEAR(e.x, 10, 1e-3);
  EXPECT_NEAR(e.y, 90, 1e-3);
  EXPECT_NEAR(e.z, 20, 1e-3);
  SceneObjectExtension::SetLocalScaleXY(o, 2);
  EXPECT_EQ(o.LocalScale(), glm::vec3(2, 2, 1));
}

TEST_F(SceneUtilTest, FindLogsTheMissingPath) {
  host::SceneObject& root = Scene().CreateObject("Root");
  root.CreateChild("WindowRoot").CreateChild("CloseButton");
  EXPECT_NE(SceneObjectExtension::Find(root, "WindowRoot/CloseButton"), nullptr);
  std::string last;
  int id = host::Log::AddListener([&](const host::LogMessage& m) { last = m.text; });
  {
    host::ScopedExpectErrors expect;
    EXPECT_EQ(SceneObjectExtension::Find(root, "WindowRoot/OpenButton"), nullptr);
    EXPECT_EQ(last, "[Transform.FindComponent] WindowRoot/OpenButton");
    EXPECT_EQ((SceneObjectExtension::Find<host::Component>(root, "WindowRoot/CloseButton", "Button")), nullptr);
    EXPECT_EQ(last, "[Transform.FindComponent] Button WindowRoot/CloseButton");
  }
  host::Log::RemoveListener(id);
}

TEST_F(SceneUtilTest, RandomChoiceDrawsNothingForAnEmptyList) {
  host::Random copy = Host().random;
  EXPECT_FALSE(util::ArrayExtension::GetRandom(std::vector<int>{}).has_value());
  EXPECT_EQ(copy.Next(), Host().random.Next()) << "no number was drawn";
  std::vector<int> seen(3, 0);
  for (int i = 0; i < 300; ++i) ++seen[*util::ArrayExtension::GetRandom(std::vector<int>{0, 1, 2})];
  for (int n : seen) EXPECT_GT(n, 60);
}

TEST_F(SceneUtilTest, SetTimeScaleAlsoSetsThePhysicsStep) {
  util::TimeUtil::SetTimeScale(0.05f);
  EXPECT_FLOAT_EQ(Time().fixedDeltaTime, 0.02f * 0.05f);
  util::TimeUtil::SetTimeScale(1);
  EXPECT_FLOAT_EQ(Time().fixedDeltaTime, 0.02f);
}

TEST(Random, SameSeedSameSequenceAndRangesHold) {
  host::Random a(42), b(42);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.Next(), b.Next());
  for (int i = 0; i < 1000; ++i) {
    float f = a.Range(-1.f, 2.f);
    EXPECT_GE(f, -1.f);
    EXPECT_LE(f, 2.f);
    int n = a.Range(3, 7);
    EXPECT_GE(n, 3);
    EXPECT_LT(n, 7);
  }
  EXPECT_EQ(a.Range(5, 5), 5);
}

}  // namespace
