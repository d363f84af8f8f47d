/*
 * Builds small camera rigs in code and checks which bones each target group receives and which
 * camera is active afterwards. Camera, group and enemy belong together by index, and a camera
 * after the last enemy's serves as the clear camera. FrameFighters fills the groups and turns on
 * camera 0, so the switching tests call it before they activate another. Switching leaves one
 * camera active, and deactivating leaves none.
 */
#include <gtest/gtest.h>

#include "stage/LevelCamera.h"
#include "tests/support/SteppingFixture.h"

namespace {

using drawfight::LevelCamera;
using host::SceneObject;

class LevelCameraTest : public testing_support::SteppingFixture {
 protected:
  // Declared before the rig, since members are initialised in order and the rig is added to this
  // object.
  SceneObject& rigObject = Scene().CreateObject("Camera");
  LevelCamera& rig = rigObject.AddComponent<LevelCamera>();

  // A rig with one camera and group per name, in order.
  void AddCameras(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      SceneObject& o = rigObject.CreateChild(name);
      auto& group = o.AddComponent<host::CameraTargetGroup>();
      auto& camera = o.AddComponent<host::VirtualCamera>();
      camera.follow = &group;
      rig.virtualCameras.push_back(&camera);
      rig.targetGroups.push_back(&group);
    }
  }
  // Six bones per fighter, named P0 to P5 for "P", so a group with the player and one enemy holds
  // twelve.
  std::vector<SceneObject*> Bones(const std::string& fighter) {
    SceneObject& root = Scene().CreateObject(fighter);
    std::vector<SceneObject*> out;
    for (int i = 0; i < 6; ++i) out.push_back(&root.CreateChild(fighter + std::to_string(i)));
    return out;
  }
  // Keeps the group's own order, so comparing the result checks order as well as content.
  std::vector<SceneObject*> Members(size_t group) const {
    std::vector<SceneObject*> out;
    for (const auto& m : rig.targetGroups[group]->members) out.push_back(m.target.Get());
    return out;
  }
  bool Active(size_t camera) const { return rig.virtualCameras[camera]->Object().ActiveSelf(); }
};

TEST_F(LevelCameraTest, ThreeEnemiesStartWithCameraZeroAndTwelveMembersEach) {
  AddCameras({"Camera0", "Camera1", "Camera2"});
  auto player = Bones("P");
  std::vector<std::vector<SceneObject*>> enemies = {Bones("A"), Bones("B"), Bones("C")};
  rig.targetGroups[1]->AddMember(player[0], 3, 3);  // left over from the template: replaced
  rig.FrameFighters(player, enemies);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Active(i), i == 0);
    // The player's bones come first, then those of the enemy with the group's index. If the
    // left-over member survived, group 1 would hold thirteen.
    std::vector<SceneObject*> expected = player;
    expected.insert(expected.end(), enemies[i].begin(), enemies[i].end());
    EXPECT_EQ(Members(i), expected) << "group " << i;
    for (const auto& m : rig.targetGroups[i]->members) {
      EXPECT_EQ(m.weight, 1.0f);
      EXPECT_EQ(m.radius, LevelCamera::kMemberRadius);
    }
  }
}

TEST_F(LevelCameraTest, AClearCameraAfterTheEnemiesFramesThePlayerAlone) {
  AddCameras({"Camera0", "Camera1", "ClearCamera"});
  auto player = Bones("P");
  // Two enemies for three cameras, so index 2 has no enemy and its group gets the player's six
  // bones only.
  rig.FrameFighters(player, {Bones("A"), Bones("B")});
  EXPECT_EQ(Members(2), player);
  EXPECT_EQ(Members(0).size(), 12u);
  EXPECT_FALSE(Active(2));

  ASSERT_TRUE(rig.ActivateClearCamera());
  EXPECT_FALSE(Active(0));
  EXPECT_FALSE(Active(1));
  EXPECT_TRUE(Active(2));
}

TEST_F(LevelCameraTest, SwitchingMakesOneCameraTheOnlyActiveOne) {
  AddCameras({"Camera0", "Camera1", "Camera2"});
  rig.FrameFighters(Bones("P"), {Bones("A"), Bones("B"), Bones("C")});
  rig.ActivateCamera(1);
  EXPECT_FALSE(Active(0));
  EXPECT_TRUE(Active(1));
  EXPECT_FALSE(Active(2));
  EXPECT_FALSE(rig.ActivateClearCamera());  // no clear camera: nothing changes
  EXPECT_TRUE(Active(1));
  rig.DeactivateCameras();
  for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(Active(i));
}

TEST_F(LevelCameraTest, ACameraWithoutAGroupIsSkipped) {
  AddCameras({"Camera0", "Camera1"});
  // Leaves two cameras but one group, so framing must not reach for a group at index 1. The first
  // pair is still filled as usual.
  rig.targetGroups.pop_back();
  rig.FrameFighters(Bones("P"), {Bones("A"), Bones("B")});
  EXPECT_EQ(Members(0).size(), 12u);
  EXPECT_FALSE(Active(1));
}

TEST_F(LevelCameraTest, ShakeFiresTheImpulseSource) {
  auto& source = rigObject.AddComponent<host::CameraImpulseSource>();
  rig.impulseSource = &source;
  rig.Shake();
  // The impulse shows straight after the call, without a frame being stepped.
  EXPECT_FALSE(source.AtRest());
  rig.impulseSource = nullptr;
  rig.Shake();  // a rig without a source shakes nothing
}

}  // namespace
