/*
 * Checks the util helpers and the host's random generator against values worked out by hand. The
 * math and raycast tests call pure functions, while the SceneUtilTest cases use the stepping
 * fixture for a scene, the time settings and the host's generator. Most scene cases build a small
 * object tree, apply one helper and read the result back from the objects. Parents are placed off
 * the origin where a mix-up of local and world space would otherwise go unseen.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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
  // 0.65 lies (0.65 - 0.5) / 0.3 = 0.5 of the way through its source range; 2 and -3 fall outside
  // it and stop at the target's ends. The 3..3 row has a target of zero width, and the last row's
  // target runs downwards, so half of 10..0 is 5.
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
  // The direction climbs as much in y as in z. Covering the 10 units from z = -10 to the plane
  // therefore adds 10 to y, giving 2 + 10 = 12; normalizing rounds, hence the tolerance.
  p = util::RaycastUtil::Plane({1, 2, -10}, glm::normalize(glm::vec3(0, 1, 1)), {0, 0, 0}, {0, 0, 1});
  EXPECT_NEAR(p.y, 12, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
}

class SceneUtilTest : public testing_support::SteppingFixture {};

TEST_F(SceneUtilTest, PartialSettersKeepTheOtherComponents) {
  host::SceneObject& parent = Scene().CreateObject("P");
  parent.SetLocalPosition({0, 0, 4});
  host::SceneObject& o = parent.CreateChild("O");
  // The child's local z is 0, so the 4 expected below comes from the parent: this setter works on
  // the world position.
  SceneObjectExtension::SetPositionXY(o, 1, 2);
  EXPECT_EQ(o.Position(), glm::vec3(1, 2, 4));
  SceneObjectExtension::SetRotationEuler(o, 10, 0, 20);
  // Replaces the yaw of 0 set just before; pitch 10 and roll 20 must survive the trip through the
  // quaternion.
  SceneObjectExtension::SetRotationEulerY(o, 90);
  glm::vec3 e = host::EulerDegreesFromQuat(o.Rotation());
  EXPECT_NEAR(e.x, 10, 1e-3);
  EXPECT_NEAR(e.y, 90, 1e-3);
  EXPECT_NEAR(e.z, 20, 1e-3);
  // The single value goes to both x and y, and z stays at 1.
  SceneObjectExtension::SetLocalScaleXY(o, 2);
  EXPECT_EQ(o.LocalScale(), glm::vec3(2, 2, 1));
}

// The local two-axis setters and adders change only the components they
// name, relative to the parent (which is moved, turned and scaled here so a
// world-space slip shows).
TEST_F(SceneUtilTest, LocalTwoAxisSettersKeepTheThirdComponent) {
  // Each case starts from (1, 2, 3). The vector forms are given (7, 8, 9), so a component that
  // should be ignored would show up as a wrong 7, 8 or 9 in the result.
  struct Case {
    const char* name;
    void (*apply)(host::SceneObject&);
    glm::vec3 expected;
  };
  const Case cases[] = {
      {"SetLocalPositionXZ", [](host::SceneObject& o) { SceneObjectExtension::SetLocalPositionXZ(o, 7, 9); }, {7, 2, 9}},
      {"SetLocalPositionXZ from a vector",
       [](host::SceneObject& o) { SceneObjectExtension::SetLocalPositionXZ(o, glm::vec3(7, 8, 9)); }, {7, 2, 9}},
      {"SetLocalPositionYZ", [](host::SceneObject& o) { SceneObjectExtension::SetLocalPositionYZ(o, 8, 9); }, {1, 8, 9}},
      {"SetLocalPositionYZ from a vector",
       [](host::SceneObject& o) { SceneObjectExtension::SetLocalPositionYZ(o, glm::vec3(7, 8, 9)); }, {1, 8, 9}},
      {"SetLocalPositionXY from a vector",
       [](host::SceneObject& o) { SceneObjectExtension::SetLocalPositionXY(o, glm::vec3(7, 8, 9)); }, {7, 8, 3}},
      {"AddLocalPositionXY", [](host::SceneObject& o) { SceneObjectExtension::AddLocalPositionXY(o, 0.5f, -1); },
       {1.5f, 1, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::SceneObject& parent = Scene().CreateObject("P");
    parent.SetLocalPosition({10, 20, 30});
    parent.SetLocalRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));
    parent.SetLocalScale(glm::vec3(2));
    host::SceneObject& o = parent.CreateChild("O");
    o.SetLocalPosition({1, 2, 3});
    c.apply(o);
    EXPECT_EQ(o.LocalPosition(), c.expected);
  }
}

// ForEach without an index visits the same active components, in the same
// depth-first order, as the indexed form.
TEST_F(SceneUtilTest, ForEachVisitsActiveComponentsDepthFirst) {
  struct Marker : host::Component {};
  host::SceneObject& root = Scene().CreateObject("Root");
  host::SceneObject& a = root.CreateChild("A");
  host::SceneObject& hidden = root.CreateChild("Hidden");
  host::SceneObject& b = a.CreateChild("B");
  // The markers are added in another order than the expected one, so Root, A, B has to come from
  // the tree and not from the order of adding.
  root.AddComponent<Marker>();
  b.AddComponent<Marker>();
  hidden.AddComponent<Marker>();
  a.AddComponent<Marker>();
  hidden.SetActive(false);

  std::vector<std::string> plain, indexed;
  SceneObjectExtension::ForEach<Marker>(root, [&](Marker& m) { plain.push_back(m.Object().Name()); });
  SceneObjectExtension::ForEach<Marker>(root, [&](Marker& m, int i) {
    indexed.push_back(m.Object().Name() + std::to_string(i));
  });
  EXPECT_EQ(plain, (std::vector<std::string>{"Root", "A", "B"}));
  EXPECT_EQ(indexed, (std::vector<std::string>{"Root0", "A1", "B2"}));
  SceneObjectExtension::ForEach<Marker>(root, std::function<void(Marker&)>());  // no action: nothing happens
}

TEST_F(SceneUtilTest, FindLogsTheMissingPath) {
  host::SceneObject& root = Scene().CreateObject("Root");
  root.CreateChild("WindowRoot").CreateChild("CloseButton");
  EXPECT_NE(SceneObjectExtension::Find(root, "WindowRoot/CloseButton"), nullptr);
  std::string last;
  // The listener writes to a local by reference, so it must be removed before the test returns.
  int id = host::Log::AddListener([&](const host::LogMessage& m) { last = m.text; });
  {
    host::ScopedExpectErrors expect;
    EXPECT_EQ(SceneObjectExtension::Find(root, "WindowRoot/OpenButton"), nullptr);
    EXPECT_EQ(last, "[Transform.FindComponent] WindowRoot/OpenButton");
    // The object exists here but has no component named "Button"; the message then puts the
    // component name before the path.
    EXPECT_EQ((SceneObjectExtension::Find<host::Component>(root, "WindowRoot/CloseButton", "Button")), nullptr);
    EXPECT_EQ(last, "[Transform.FindComponent] Button WindowRoot/CloseButton");
  }
  host::Log::RemoveListener(id);
}

TEST_F(SceneUtilTest, RandomChoiceDrawsNothingForAnEmptyList) {
  // A copy taken before the call: its next number matches the host's next one only if the empty
  // list left the generator's state alone.
  host::Random copy = Host().random;
  EXPECT_FALSE(util::ArrayExtension::GetRandom(std::vector<int>{}).has_value());
  EXPECT_EQ(copy.Next(), Host().random.Next()) << "no number was drawn";
  std::vector<int> seen(3, 0);
  // About 100 hits are expected for each value, so the bound of 60 leaves wide room for chance
  // while still catching a choice that is badly skewed or never made.
  for (int i = 0; i < 300; ++i) ++seen[*util::ArrayExtension::GetRandom(std::vector<int>{0, 1, 2})];
  for (int n : seen) EXPECT_GT(n, 60);
}

TEST_F(SceneUtilTest, SetTimeScaleAlsoSetsThePhysicsStep) {
  util::TimeUtil::SetTimeScale(0.05f);
  EXPECT_FLOAT_EQ(Time().fixedDeltaTime, 0.02f * 0.05f);
  // Going back to 0.02 shows that the step is worked out from a fixed base; scaling the current
  // step of 0.001 by 1 would leave it at 0.001.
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
    // The integer range leaves out its upper end, so 3 to 6 can come up, while the float range
    // above may touch both ends. An integer range of no width, as in the last check, gives its
    // lower bound.
    int n = a.Range(3, 7);
    EXPECT_GE(n, 3);
    EXPECT_LT(n, 7);
  }
  EXPECT_EQ(a.Range(5, 5), 5);
}

}  // namespace
