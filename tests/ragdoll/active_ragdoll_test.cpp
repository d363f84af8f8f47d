// The active ragdoll's own rules: the joint frame and the follow, the
// starting drive of each physics mode, the per-model change, the setters,
// bone lookup, and the authoring steps with their logged failures.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "platform/log.h"
#include "tests/ragdoll/ragdoll_fixture.h"

namespace drawfight {
namespace {

using host::HumanBone;
using host::JointMotion;
using testing::AngleDegrees;
using testing::RagdollFixture;

/// Error lines logged while it lives.
struct ErrorLog {
  std::vector<std::string> lines;
  int id;
  // The listener captures this, so the object has to stay at the address where it was built until
  // its destructor removes the listener. Messages below or above the Error level are skipped.
  ErrorLog() {
    id = host::Log::AddListener([this](const host::LogMessage& m) {
      if (m.level == host::LogLevel::Error) lines.push_back(m.text);
    });
  }
  ~ErrorLog() { host::Log::RemoveListener(id); }
};

// Each path gets a fixture of its own, so the six models share no scene. The log listens before
// Spawn and therefore catches errors raised while the model loads and its bones are resolved.
TEST(ActiveRagdollTest, EveryModelLoadsWithItsBonesResolved) {
  for (const char* path : {"Players/Player_Garro", "Players/Player_Athletic", "Players/Player_Dummy",
                           "Enemies/Enemy_Garro", "Enemies/Enemy_Athletic", "Enemies/Enemy_Dummy"}) {
    SCOPED_TRACE(path);
    RagdollFixture f;
    ErrorLog errors;
    SandboxFighter fighter = f.Spawn(path, 0.f, 1);
    ASSERT_TRUE(fighter.ragdoll);
    // gtest evaluates the streamed text only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();
    EXPECT_EQ(fighter->ragdollJoints.size(), 17u);
    EXPECT_EQ(fighter->joints.size(), 17u) << "one joint per bone id";
    ASSERT_TRUE(fighter->humanoid && fighter->humanoidRigidbody);
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test: "Players/Player_Dummy" gives 0, "Enemies/Enemy_Dummy" gives npos.
    const bool player = std::string(path).rfind("Players/", 0) == 0;
    EXPECT_EQ(fighter->ragdollBody()->Layer(), player ? LayerData::playerPuppet : LayerData::enemyPuppet);
    EXPECT_EQ(fighter->humanoid->Object().Layer(), player ? LayerData::playerHumanoid : LayerData::enemyHumanoid);
  }
}

// After one tick with an untouched animated pose, no joint should be asked to turn. AngleDegrees
// takes the absolute dot product, so q and -q count as the same rotation. The largest float below
// 1 already yields about 0.04 degrees, so the limit holds only when the dot product rounds to 1.
TEST(ActiveRagdollTest, UnchangedBonesGetTheIdentityTarget) {
  RagdollFixture f;
  SandboxFighter fighter = f.Spawn("Players/Player_Garro", 0.f, 1);
  f.Tick(0.02f);
  for (const auto& j : fighter->ragdollJoints)
    EXPECT_LT(AngleDegrees(j->joint->targetRotation, glm::quat(1, 0, 0, 0)), 1e-3f) << j->Object().Name();
}

TEST(ActiveRagdollTest, HipsArePlacedOnTheVirtualHipsEveryTick) {
  // Whatever the drive, and also knocked out (spring 0, component off).
  struct Case {
    float spring, force;
    bool knockedOut;
  };
  // The second case lifts the force cap and the third takes the spring away, so the hips cannot
  // owe their place to the drive.
  for (Case c : {Case{50000.f, 200.f, false}, Case{50000.f, FLT_MAX, false}, Case{0.f, 200.f, true}}) {
    SCOPED_TRACE(c.spring);
    RagdollFixture f;
    SandboxFighter fighter = f.Spawn("Players/Player_Garro", 0.f, 1);
    fighter->SetRotationSpring(c.spring);
    fighter->SetRotationForce(c.force);
    // With the component off, the hooks run below must still put the hips on their target.
    if (c.knockedOut) fighter->SetEnabled(false);
    host::SceneObject* hips = fighter->GetBoneTransform(HumanBone::Hips);
    host::SceneObject* target = fighter->humanoid->GetBoneTransform(HumanBone::Hips);
    ASSERT_TRUE(hips && target);
    for (int i = 0; i < 40; ++i) {
      // The animated hips sway and sink; the virtual body falls on its capsule.
      const float t = 0.02f * static_cast<float>(i);
      // At the last pass t is 0.78, so the hips have sunk to 0.766 and turned 1.56 radians, almost
      // a quarter turn. The target keeps moving, so hips that lag by even one tick fail the check.
      target->SetLocalPosition({0.2f * std::sin(5.f * t), 1.f - 0.3f * t, 0.f});
      target->SetLocalRotation(glm::angleAxis(2.f * t, glm::normalize(glm::vec3(1, 2, 0))));
      // The two hooks and the step are called one by one instead of through Tick, because the
      // first checks belong between them: after the joints have acted and before physics moves
      // anything.
      f.context->scene.RunStart();
      f.context->scene.RunFixedUpdate();
      // The position is saved before the step because the virtual body falls during it and carries
      // the target along. Comparing with the target afterwards would measure that fall instead of
      // the hips.
      const glm::vec3 placed = target->Position();
      EXPECT_LT(glm::length(hips->Position() - placed), 1e-5f);
      EXPECT_LT(AngleDegrees(hips->Rotation(), target->Rotation()), 1e-2f);
      f.Physics().Step(0.02f);
      EXPECT_LT(glm::length(hips->Position() - placed), 1e-5f) << "the step leaves the hips where they were put";
    }
  }
}

TEST(ActiveRagdollTest, StartingDriveFollowsThePhysicsMode) {
  struct Case {
    const char* mode;
    int virtualIterations;  ///< 0: left as the model has it
    float spring, damper, force;
  };
  // The last row shows that an unknown mode name gets the same values as "Manual". "Auto" differs
  // in a softer spring, no damping and untouched solver iterations, while the force cap is 200 in
  // all three.
  const Case cases[] = {{"Auto", 0, 1000.f, 0.f, 200.f},
                        {"Manual", 8, 50000.f, 500.f, 200.f},
                        {"Something else", 8, 50000.f, 500.f, 200.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    RagdollFixture f;
    SandboxFighter fighter = f.Spawn("Players/Player_Garro", 0.f, 1, c.mode);
    EXPECT_EQ(fighter->humanoidRigidbody->solverIterations, c.virtualIterations);
    for (const auto& j : fighter->ragdollJoints) {
      const host::SlerpDrive& d = j->joint->slerpDrive;
      EXPECT_EQ(d.positionSpring, c.spring);
      EXPECT_EQ(d.positionDamper, c.damper);
      EXPECT_EQ(d.maximumForce, c.force);
      // From here on the expected values do not depend on the mode. FLT_MAX as the angular speed
      // limit means that bones are in practice not slowed by a cap.
      EXPECT_EQ(j->joint->projectionMode, host::JointProjectionMode::PositionAndRotation);
      EXPECT_EQ(j->rigidbody->maxAngularVelocity, FLT_MAX);
      EXPECT_EQ(j->rigidbody->collisionDetectionMode, host::CollisionDetectionMode::ContinuousSpeculative);
    }
  }
}

// Each row changes one number and expects the other two to keep the "Manual" start of 50000, 500
// and 200. A setter that rebuilt the drive from defaults would fail here.
TEST(ActiveRagdollTest, SettersChangeOneDriveValue) {
  struct Case {
    const char* name;
    // The lambdas below capture nothing, so they convert to this plain function pointer.
    void (*set)(ActiveRagdoll&);
    host::SlerpDrive expected;
  };
  const Case cases[] = {
      {"spring", [](ActiveRagdoll& r) { r.SetRotationSpring(0.f); }, {0.f, 500.f, 200.f}},
      {"damper", [](ActiveRagdoll& r) { r.SetRotationDamper(7.f); }, {50000.f, 7.f, 200.f}},
      {"force", [](ActiveRagdoll& r) { r.SetRotationForce(FLT_MAX); }, {50000.f, 500.f, FLT_MAX}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RagdollFixture f;
    SandboxFighter fighter = f.Spawn("Enemies/Enemy_Dummy", 0.f, -1);
    f.Tick(0.02f);  // the joints exist in the world
    c.set(*fighter.ragdoll);
    for (const auto& j : fighter->ragdollJoints) {
      // The drive is read from the physics world and not from the joint component, so a setter
      // that only stored its value, without passing it on to the existing joint, would be caught.
      const host::JointDrive inWorld = f.context->physics->Drive(j->joint->Id());
      EXPECT_EQ(inWorld.positionSpring, c.expected.positionSpring);
      EXPECT_EQ(inWorld.positionDamper, c.expected.positionDamper);
      EXPECT_EQ(inWorld.maximumForce, c.expected.maximumForce);
    }
  }
}

// The new count differs from the 8 that "Manual" gives the virtual body at spawn, so the last
// check can tell an untouched body from one that was changed too.
TEST(ActiveRagdollTest, SolverIterationsReachOnlyThePuppetBones) {
  RagdollFixture f;
  SandboxFighter fighter = f.Spawn("Players/Player_Garro", 0.f, 1);
  fighter->SetSolverIterations(16);
  for (const auto& j : fighter->ragdollJoints) EXPECT_EQ(j->rigidbody->solverIterations, 16);
  EXPECT_EQ(fighter->humanoidRigidbody->solverIterations, 8);
}

TEST(ActiveRagdollTest, OnlyTheAthleticPlayerTurnsFreely) {
  struct Case {
    const char* path;
    const char* modelName;
    bool free;
  };
  // The third row spawns an athletic enemy under another model's name and expects limited joints,
  // so an athletic body alone does not free them.
  for (Case c : {Case{"Players/Player_Athletic", "Player_Athletic", true},
                 Case{"Players/Player_Garro", "Player_Garro", false},
                 Case{"Enemies/Enemy_Athletic", "Player_Garro", false}}) {
    SCOPED_TRACE(c.path);
    RagdollFixture f;
    SandboxFighter fighter = f.Spawn(c.path, 0.f, 1, "Manual", c.modelName);
    for (const auto& j : fighter->ragdollJoints) {
      if (j->targetBone == HumanBone::Hips) continue;  // free in every model
      const bool spine = j->targetBone == HumanBone::Spine;
      // The condition groups as (c.free && !spine), so the spine stays limited even in the model
      // that turns freely.
      const JointMotion expected = c.free && !spine ? JointMotion::Free : JointMotion::Limited;
      EXPECT_EQ(j->joint->angularXMotion, expected) << j->Object().Name();
      EXPECT_EQ(j->joint->angularYMotion, expected);
      EXPECT_EQ(j->joint->angularZMotion, expected);
    }
  }
}

// A null result is the ordinary answer for a bone without a joint, so callers have to test for it
// before use.
TEST(ActiveRagdollTest, BoneLookupReturnsNothingForABoneWithoutJoint) {
  RagdollFixture f;
  SandboxFighter fighter = f.Spawn("Players/Player_Garro", 0.f, 1);
  host::SceneObject* hand = fighter->GetBoneTransform(HumanBone::RightHand);
  ASSERT_TRUE(hand);
  EXPECT_EQ(hand->Name(), "RightHand");
  EXPECT_EQ(fighter->GetBoneTransform(HumanBone::Neck), nullptr);
  EXPECT_EQ(fighter->GetBoneTransform(HumanBone::LeftShoulder), nullptr);
}

/// A three-bone puppet with a mesh child, rigged but not yet prepared.
host::SceneObject& SmallPuppet(host::HostContext& context) {
  // The tree is parsed once and reused by later calls. The bones list goes by position: entry 0 is
  // the hips, 7 the spine and 10 the head. The head has neither body nor joint, so the puppet has
  // three bones but only two joints. Mesh and its child Inner are there to show what is copied and
  // what only gets a layer.
  static const host::Json tree = host::Json::parse(R"({
    "name": "Model",
    "components": [{"type": "ActiveRagdoll", "_ragdollBody": "Ragdoll"}],
    "children": [{"name": "Ragdoll",
      "components": [{"type": "HumanoidAvatar", "bones": ["Hips", "", "", "", "", "", "", "Hips/Spine",
                      "", "", "Hips/Spine/Head"]}],
      "children": [{"name": "Hips", "position": [0, 1, 0],
        "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider", "radius": 0.1},
                       {"type": "ConfigurableJoint", "angularXMotion": 2, "angularYMotion": 2, "angularZMotion": 2}],
        "children": [{"name": "Mesh", "components": [{"type": "MeshRenderer", "mesh": "Sphere"}],
                      "children": [{"name": "Inner"}]},
                     {"name": "Spine", "position": [0, 0.2, 0],
                      "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.1},
                                     {"type": "ConfigurableJoint", "connectedBody": "Ragdoll/Hips",
                                      "axis": [0, 0, 1], "secondaryAxis": [1, 0, 0]}],
                      "children": [{"name": "Head", "position": [0, 0.3, 0]}]}]}]}]})");
  return *host::InstantiateJson(context.Templates(), tree, "SmallPuppet", nullptr);
}

TEST(ActiveRagdollTest, AuthoringBuildsTheVirtualBodyAndConnectsTheJoints) {
  RagdollFixture f;
  ErrorLog errors;
  host::SceneObject& model = SmallPuppet(*f.context);
  auto& ragdoll = *model.GetComponent<ActiveRagdoll>();
  // CreateRagdoll comes first because it builds the virtual body that SetComponent then resolves
  // the joints against. The first layer goes to the puppet, the second to the virtual body.
  ragdoll.CreateRagdoll(LayerData::enemyPuppet, LayerData::enemyHumanoid);
  ragdoll.SetComponent();
  EXPECT_TRUE(errors.lines.empty());

  host::SceneObject* virtualBody = model.FindChild("VirtualBody");
  ASSERT_TRUE(virtualBody);
  EXPECT_TRUE(virtualBody->FindPath("Hips/Spine/Head"));
  EXPECT_FALSE(virtualBody->FindPath("Hips/Mesh")) << "mesh subtrees are not copied";
  EXPECT_EQ(virtualBody->FindPath("Hips/Spine")->LocalPosition(), glm::vec3(0, 0.2f, 0));
  EXPECT_EQ(virtualBody->FindPath("Hips/Spine/Head")->Layer(), LayerData::enemyHumanoid);
  // Inner sits two levels below the hips and under a mesh, so the puppet's layer has to reach the
  // whole subtree, including the parts left out of the virtual body.
  EXPECT_EQ(model.FindPath("Ragdoll/Hips/Mesh/Inner")->Layer(), LayerData::enemyPuppet);
  auto* capsule = virtualBody->GetComponent<host::CapsuleCollider>();
  ASSERT_TRUE(capsule);
  EXPECT_EQ(capsule->center, glm::vec3(0, 1, 0));
  // Centred at height 1, an upright capsule of 2.1 spans from -0.05 to 2.05, so it reaches 5 cm
  // below the model's origin.
  EXPECT_EQ(capsule->height, 2.1f);
  EXPECT_TRUE(virtualBody->GetComponent<host::AnimatorComponent>()->alwaysAnimate);

  // The hips come before the spine in the list, and the indices used below rely on that order.
  ASSERT_EQ(ragdoll.ragdollJoints.size(), 2u);
  ActiveRagdollJoint& spine = *ragdoll.ragdollJoints[1];
  EXPECT_EQ(spine.targetTransform.Get(), virtualBody->FindPath("Hips/Spine"));
  EXPECT_EQ(spine.targetBone, HumanBone::Spine);
  EXPECT_EQ(spine.joint->rotationDriveMode, host::RotationDriveMode::Slerp);
  EXPECT_EQ(spine.rigidbody.Get(), spine.Object().GetComponent<host::Rigidbody>());
  // Joint frame: forward = axis × secondary = z × x = y; up = forward × axis = x.
  const glm::quat frame = spine.WorldToJointSpace();
  // Two axes are enough: once forward and up are right, the third axis of a rotation follows from
  // them.
  EXPECT_LT(glm::length(frame * glm::vec3(0, 0, 1) - glm::vec3(0, 1, 0)), 1e-5f);
  EXPECT_LT(glm::length(frame * glm::vec3(0, 1, 0) - glm::vec3(1, 0, 0)), 1e-5f);
  EXPECT_EQ(ragdoll.ragdollJoints[0]->targetBone, HumanBone::Hips);
}

TEST(ActiveRagdollTest, AuthoringFailuresAreLogged) {
  RagdollFixture f;
  ErrorLog errors;
  host::SceneObject& empty = f.context->scene.CreateObject("Empty");
  // With no ragdoll body set, the call logs one line, asking for _ragdollBody to be set first, and
  // leaves without building a virtual body.
  empty.AddComponent<ActiveRagdoll>().CreateRagdoll();
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_EQ(errors.lines[0], "_ragdollBodyをセットしてから実行してください");
  EXPECT_FALSE(empty.FindChild("VirtualBody"));

  // A joint whose virtual bone is not among the resolved bones keeps "none".
  host::SceneObject& model = SmallPuppet(*f.context);
  auto& ragdoll = *model.GetComponent<ActiveRagdoll>();
  ragdoll.CreateRagdoll();
  // The list is emptied before SetComponent runs. The error expected for Spine shows that the
  // joints are reached without it.
  ragdoll.ragdollJoints.clear();
  ActiveRagdollJoint* spine = model.FindPath("Ragdoll/Hips/Spine")->GetComponent<ActiveRagdollJoint>();
  // The stray object lives under the virtual body but belongs to no resolved bone, so only the
  // lookup of the bone id can fail. The hips keep their proper target, hence exactly one error.
  spine->targetTransform = &model.FindChild("VirtualBody")->CreateChild("Stray");  // not a bone of the map
  errors.lines.clear();
  ragdoll.SetComponent();
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_EQ(errors.lines[0], "[ActiveRagdollJoint.Initialize] Spineの初期化に失敗しました");
  // LastBone is the value that stands for no bone, so a failed joint cannot be mistaken for one
  // that drives a real bone.
  EXPECT_EQ(spine->targetBone, HumanBone::LastBone);
}

}  // namespace
}  // namespace drawfight
