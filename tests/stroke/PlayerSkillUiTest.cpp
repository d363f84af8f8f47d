/*
 * Checks the ring markers that follow a fighter's hands and feet on the screen: where they sit,
 * how they look at rest and while a stroke is drawn, and which one a press picks. The fixture
 * builds a puppet and the marker template in one host context, and the tests find markers by child
 * name. StartLevel binds a marker to its bone and ManualLateUpdate refreshes it, so tests call
 * them in that order with the same view. The press tests instead place markers through
 * SetScreenPosition and then ask Nearest.
 */
#include "stroke/PlayerSkillUi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/instantiate.h"
#include "platform/log.h"
#include "engine/ui/ui.h"
#include "input/StrokeComponents.h"
#include "tests/stroke/StandInFighter.h"

namespace drawfight {
namespace {

// GoogleTest builds a new fixture for each test, so a test may move the puppet or destroy markers
// without affecting the next one.
class PlayerSkillUiTest : public ::testing::Test {
 protected:
  // Declared first, so it is built before the initialiser of view runs and is destroyed after the
  // other members. The fixture does not delete puppet or markers, which are plain pointers.
  host::ScopedHostContext context;
  host::HumanoidAvatar* puppet = nullptr;
  host::SceneObject* markers = nullptr;
  ScreenView view = testing::MakeMainCamera();

  void SetUp() override {
    RegisterStrokeComponents(context->registry);
    host::RegisterUiComponents(context->registry);
    host::HumanoidAvatar::Register(context->registry);
    puppet = &testing::MakeStandInPuppet(context->scene, "Puppet", glm::vec3(0.f));
    markers = host::Instantiate(context->Templates(), PlayerSkillUi::kTemplate, nullptr);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use markers
    // without checking it again.
    ASSERT_NE(nullptr, markers);
  }

  // EXPECT is used because ASSERT returns without a value and so compiles only in functions that
  // return void.
  PlayerSkillUi& Marker(const char* name) {
    host::SceneObject* object = markers->FindChild(name);
    EXPECT_NE(nullptr, object) << name;
    return *object->GetComponent<PlayerSkillUi>();
  }

  // Holds Ref instead of raw pointers because NearestMarkerToThePress destroys a marker while its
  // list is still in use. The order matters too: Nearest settles ties in favour of the earlier
  // entry.
  std::vector<host::Ref<PlayerSkillUi>> All() {
    std::vector<host::Ref<PlayerSkillUi>> out;
    for (PlayerSkillUi* m : markers->GetComponentsInChildren<PlayerSkillUi>()) out.emplace_back(m);
    return out;
  }
};

TEST_F(PlayerSkillUiTest, MarkersSitOnTheirBonesOnScreen) {
  const std::vector<std::pair<const char*, host::HumanBone>> cases{{"RightHand", host::HumanBone::RightHand},
                                                                   {"LeftHand", host::HumanBone::LeftHand},
                                                                   {"RightFoot", host::HumanBone::RightFoot},
                                                                   {"LeftFoot", host::HumanBone::LeftFoot}};
  for (const auto& [name, bone] : cases) {
    SCOPED_TRACE(name);
    PlayerSkillUi& marker = Marker(name);
    marker.StartLevel(puppet, view);
    ASSERT_EQ(puppet->Bone(bone), marker.target.Get());
    // Recomputed from the bone with the same view that StartLevel got, so the check does not
    // depend on the pose or the camera that the helpers choose.
    const glm::vec3 expected = view.WorldToScreen(puppet->Bone(bone)->Position());
    EXPECT_NEAR(expected.x, marker.ScreenPosition().x, 1e-3f);
    EXPECT_NEAR(expected.y, marker.ScreenPosition().y, 1e-3f);
    EXPECT_EQ(0.f, marker.ScreenPosition().z);
    // At rest: the normal sprite, opaque and light (its dark edge is in the
    // sprite), its own size, the image at 0.75.
    EXPECT_EQ(PlayerSkillUi::kDefaultSprite, marker.Look().sprite);
    EXPECT_EQ(1.f, marker.Look().color.a);
    // White adds up to 3, so a sum above 1.5 means lighter than mid grey on average, without tying
    // the test to one tint.
    EXPECT_GT(marker.Look().color.r + marker.Look().color.g + marker.Look().color.b, 1.5f);
    EXPECT_EQ(glm::vec2(96.f, 96.f), marker.Look().size);
    ASSERT_NE(nullptr, marker.ImageObject());
    EXPECT_EQ(glm::vec3(0.75f), marker.ImageObject()->LocalScale());
    // The canvas image draws that look and leaves the finger to the input surface.
    const host::UiImage* shown = marker.ImageObject()->GetComponent<host::UiImage>();
    ASSERT_NE(nullptr, shown);
    EXPECT_EQ(PlayerSkillUi::kDefaultSprite, shown->sprite);
    EXPECT_EQ(marker.Look().color, shown->color);
    EXPECT_FALSE(shown->raycastTarget);
    // The rect keeps the full 96 by 96. The reduction comes from the local scale alone: 96 × 0.75
    // = 72.
    EXPECT_EQ(glm::vec2(96.f, 96.f), marker.ImageObject()->GetComponent<host::RectTransform>()->Size());
  }
  // The feet are below the hands on the screen.
  EXPECT_LT(Marker("RightFoot").ScreenPosition().y, Marker("RightHand").ScreenPosition().y);
  // The two hands (and the two feet) tell apart by colour where they meet.
  EXPECT_NE(Marker("RightHand").Look().color, Marker("LeftHand").Look().color);
  EXPECT_NE(Marker("RightFoot").Look().color, Marker("LeftFoot").Look().color);
}

TEST_F(PlayerSkillUiTest, MarkerFollowsItsBoneAndLightsUpWhileDrawing) {
  PlayerSkillUi& marker = Marker("RightFoot");
  marker.StartLevel(puppet, view);
  const glm::vec3 before = marker.ScreenPosition();
  // Position and colour are copied by value, so they keep the resting state for the comparisons
  // after the marker has changed.
  const glm::vec4 rest = marker.Look().color;
  puppet->Object().SetPosition(glm::vec3(1.f, 0.f, 0.f));
  // Set directly, with no input event involved; the look is read only after the next
  // ManualLateUpdate.
  marker.pointerDown = true;
  marker.ManualLateUpdate(view);
  EXPECT_GT(marker.ScreenPosition().x, before.x + 10.f);
  EXPECT_EQ(PlayerSkillUi::kActiveSprite, marker.Look().sprite);
  EXPECT_NE(rest, marker.Look().color);
  marker.ManualLateUpdate(view);
  EXPECT_EQ(PlayerSkillUi::kActiveSprite, marker.Look().sprite) << "stays lit while the stroke is drawn";
  marker.pointerDown = false;
  marker.ManualLateUpdate(view);
  EXPECT_EQ(PlayerSkillUi::kDefaultSprite, marker.Look().sprite);
  EXPECT_EQ(rest, marker.Look().color);
}

TEST_F(PlayerSkillUiTest, MarkerWithoutABoneNeverMovesNorChangesLook) {
  // None of these types names a single limb, so StartLevel finds no bone to bind. The position is
  // set before StartLevel to show that neither it nor the update overwrites it.
  for (BoneType type : {BoneType::None, BoneType::LeftHand_RightHand, BoneType::All}) {
    SCOPED_TRACE(static_cast<int>(type));
    PlayerSkillUi& marker = Marker("LeftHand");
    marker.boneType = type;
    marker.SetScreenPosition({5.f, 6.f});
    marker.StartLevel(puppet, view);
    marker.pointerDown = true;
    marker.ManualLateUpdate(view);
    EXPECT_FALSE(marker.target);
    EXPECT_EQ(glm::vec3(5.f, 6.f, 0.f), marker.ScreenPosition());
    EXPECT_EQ("", marker.Look().sprite);
  }
}

TEST_F(PlayerSkillUiTest, MissingImageChildIsLogged) {
  PlayerSkillUi& marker = Marker("LeftFoot");
  context->scene.DestroyImmediate(*marker.Object().FindChild("Image"));
  // Opened after the child is destroyed and before StartLevel, so the count covers just what
  // StartLevel logs.
  host::ScopedExpectErrors expect;
  marker.StartLevel(puppet, view);
  EXPECT_EQ(1, expect.Count());
  EXPECT_EQ(PlayerSkillUi::kDefaultSprite, marker.Look().sprite);  // the marker still works
}

TEST_F(PlayerSkillUiTest, NearestMarkerToThePress) {
  std::vector<host::Ref<PlayerSkillUi>> all = All();
  ASSERT_EQ(4u, all.size());
  const std::vector<glm::vec3> at{{100, 100, 0}, {200, 100, 0}, {100, 300, 0}, {300, 300, 0}};
  for (std::size_t i = 0; i < all.size(); ++i) all[i]->SetScreenPosition(glm::vec2(at[i]));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    glm::vec2 pointer;
    int expected;  // index into all, -1 for none
  };
  // For the far press the squared distances are about 40.8, 39.9, 42.5 and 40.6 million, so index
  // 1 wins, with no limit on reach. The press at (150, 100) is 50 from both of the first two.
  const std::vector<Case> cases{
      {"on a marker", {200, 100}, 1},
      {"nearer to the third", {120, 260}, 2},
      {"far outside every marker", {5000, -4000}, 1},
      {"equally far from the first two: the earlier wins", {150, 100}, 0},
      {"a NaN press chooses none", {nan, 100}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerSkillUi* chosen = PlayerSkillUi::Nearest(all, c.pointer);
    EXPECT_EQ(c.expected < 0 ? nullptr : all[static_cast<std::size_t>(c.expected)].Get(), chosen);
  }
  context->scene.DestroyImmediate(all[1]->Object());
  // The press lies exactly where the destroyed marker was. Of those left, index 0 is 100 away and
  // the other two about 224.
  EXPECT_EQ(all[0].Get(), PlayerSkillUi::Nearest(all, {200, 100}));  // a marker that is gone is passed over
  EXPECT_EQ(nullptr, PlayerSkillUi::Nearest({}, {0, 0}));
}

// Hands close together get rings drawn apart; the markers stay on the hands,
// and a press on either drawn ring chooses that ring's own marker (even
// where the two hands are on one point).
TEST_F(PlayerSkillUiTest, CloseHandsAreDrawnApartAndEachRingStillPressesItsOwnHand) {
  PlayerSkillUi& right = Marker("RightHand");
  PlayerSkillUi& left = Marker("LeftHand");
  right.StartLevel(puppet, view);
  left.StartLevel(puppet, view);
  // The right hand comes first, so it would win a tie. With both hands at (300, 400), measuring to
  // the markers would tie; the left hand can be chosen only if Nearest measures to the drawn
  // rings.
  const std::vector<host::Ref<PlayerSkillUi>> both{host::Ref<PlayerSkillUi>(&right), host::Ref<PlayerSkillUi>(&left)};
  const struct {
    const char* name;
    glm::vec2 right, left;
  } cases[] = {
      {"on one point", {300, 400}, {300, 400}},
      {"nearly on one point", {305, 402}, {298, 399}},
      {"apart already", {420, 400}, {300, 400}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    right.SetScreenPosition(c.right);
    left.SetScreenPosition(c.left);
    PlayerSkillUi::SpreadApart(right, left, 0.8f);
    // Read back from the screen because the drawn width depends on scaling; the required gap is a
    // share of it.
    const float width = right.ImageObject()->GetComponent<host::RectTransform>()->ScreenRect().z;
    ASSERT_GT(width, 10.f);
    const glm::vec2 r = right.RingScreenPosition(), l = left.RingScreenPosition();
    EXPECT_GE(std::hypot(r.x - l.x, r.y - l.y), 0.8f * width - 0.01f);
    EXPECT_EQ(glm::vec2(right.ScreenPosition()), c.right) << "the marker stays on its hand";
    EXPECT_EQ(glm::vec2(left.ScreenPosition()), c.left);
    EXPECT_EQ(&right, PlayerSkillUi::Nearest(both, r));
    EXPECT_EQ(&left, PlayerSkillUi::Nearest(both, l));
    if (std::hypot(c.right.x - c.left.x, c.right.y - c.left.y) > width) {
      EXPECT_EQ(r, c.right) << "rings far enough apart stay on their markers";
    }
  }
  EXPECT_GT(right.RingScreenPosition().x, left.RingScreenPosition().x);
}

}  // namespace
}  // namespace drawfight
