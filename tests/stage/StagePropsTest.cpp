// The stage's start (fog, tint, grounds) and its props: the car and the
// train on their timings, the water's splashes and sounds, the plane in real
// time.
#include <gtest/gtest.h>

#include "fighters/Player.h"
#include "frame/GameWiring.h"
#include "frame/LevelUtil.h"
#include "services/LocalServices.h"
#include "frame/MainManager.h"
#include "records/Data.h"
#include "records/LayerData.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/scene_render.h"
#include "stage/LevelStage.h"
#include "stage/LevelStageCar.h"
#include "stage/LevelStagePlane.h"
#include "stage/LevelStageTrain.h"
#include "stage/LevelStargeWater.h"
#include "stage/StageSetup.h"
#include "tests/support/DataFolderScope.h"
#include "tests/support/RunningMainManager.h"
#include "tests/support/SteppingFixture.h"

namespace {

using drawfight::Data;
using host::SceneObject;

class StageTest : public testing_support::SteppingFixture {
 protected:
  StageTest() {
    host::RegisterRenderComponents(Host().registry);
    drawfight::RegisterStageComponents(Host().registry);
    // A fixed step makes frame counts stand for seconds in these tests: 120 frames are 2 s.
    SetFrameSeconds(1.0 / 60.0);
  }
  // Declared before the record, so the folder is in place when the record is built and outlasts it
  // on destruction.
  testing_support::DataFolderScope folder;
  Data data{[](std::string_view) { return true; }};
  SceneObject& stageObject = Scene().CreateObject("Stage");
  drawfight::LevelStage& stage = stageObject.AddComponent<drawfight::LevelStage>();
};

TEST_F(StageTest, FogIsSetOnlyWhenTheStageOverridesIt) {
  struct Case {
    bool override;
    bool expectFog;
  };
  // `fogEnabled` is true in both cases, so only the override flag can explain a different result.
  for (const Case c : {Case{false, false}, Case{true, true}}) {
    SceneObject& sky = Scene().CreateObject("Sky");
    host::RenderSettings& settings = sky.AddComponent<host::RenderSettings>();
    settings.fog = false;
    stage.overrideFogSettings = c.override;
    stage.fogEnabled = true;
    stage.fogColor = {0.2f, 0.4f, 0.6f, 1};
    stage.fogDensity = 0.05f;
    stage.StartLevel(data);
    EXPECT_EQ(settings.fog, c.expectFog);
    if (c.expectFog) {
      EXPECT_EQ(settings.fogColor, glm::vec4(0.2f, 0.4f, 0.6f, 1));
      EXPECT_FLOAT_EQ(settings.fogDensity, 0.05f);
      EXPECT_EQ(settings.fogMode, host::FogMode::Exponential);
    }
    // Without this the second case would run with two render settings in the scene, one of them
    // left over from the first.
    Scene().DestroyImmediate(sky);
  }
}

TEST_F(StageTest, TintAddsToLitMaterialsAndLeavesUnlitOnes) {
  auto renderer = [&](const char* name, bool lit) -> host::MeshRenderer& {
    auto& r = stageObject.CreateChild(name).AddComponent<host::MeshRenderer>();
    // Each renderer gets a material of its own, so tinting the wall cannot reach the sky through a
    // shared one.
    r.MaterialInstance().color = {0.5f, 0.5f, 0.5f, 1};
    r.MaterialInstance().lit = lit;
    return r;
  };
  host::MeshRenderer& wall = renderer("Wall", true);
  host::MeshRenderer& sky = renderer("Sky", false);
  stage.overrideStageMaterial = true;
  // Added per channel to the 0.5 grey: red becomes 0.6, and the negative blue brings 0.5 down to
  // 0.4.
  stage.addColor = {0.1f, 0.0f, -0.1f, 0.0f};
  stage.emissionColor = {0.0f, 0.2f, 0.0f, 1};
  stage.StartLevel(data);
  EXPECT_NEAR(wall.SharedMaterial()->color.r, 0.6f, 1e-6f);
  EXPECT_NEAR(wall.SharedMaterial()->color.b, 0.4f, 1e-6f);
  EXPECT_EQ(wall.SharedMaterial()->emission, glm::vec3(0, 0.2f, 0));
  EXPECT_EQ(sky.SharedMaterial()->color, glm::vec4(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(sky.SharedMaterial()->emission, glm::vec3(0));
}

TEST_F(StageTest, GroundsBecomeGroundAndAnswerTheHeightUnderAPoint) {
  SceneObject& piece = stageObject.CreateChild("Road");
  // The box is 1 high and centred at y -0.5, so its top lies at 0. It is 10 long and spans x -5 to
  // 5, so a point at x 2 is over it and one at x 6 is not.
  piece.SetLocalPosition({0, -0.5f, 0});
  auto& box = piece.AddComponent<host::BoxCollider>();
  box.size = {10, 1, 4};
  // The piece has to be in the list before StartLevel, which tags it and sets its layer. The test
  // never assigns the ground's collider, yet expects it to be the box.
  stage.grounds.push_back(&piece.AddComponent<drawfight::LevelGround>());
  stage.StartLevel(data);
  EXPECT_EQ(piece.Tag(), "Ground");
  EXPECT_EQ(piece.Layer(), drawfight::LayerData::ground);
  EXPECT_EQ(stage.grounds[0]->collider.Get(), &box);
  ASSERT_TRUE(stage.GroundUnder({2, 3, 0}).has_value());
  EXPECT_FLOAT_EQ(*stage.GroundUnder({2, 3, 0}), 0.f);
  EXPECT_FALSE(stage.GroundUnder({6, 3, 0}).has_value()) << "past the end of the road";
}

// A prop with a "Root" carrying its body, placed like the car: its parent
// turned a quarter so that local Z runs along world X.
template <typename Prop>
struct PropRig {
  // The scene owns these objects; the struct only points at them and must not be used after they
  // are destroyed.
  SceneObject* object;
  SceneObject* root;
  Prop* prop;
};

// A yaw of 90 turns local +Z onto world +X, so a prop running along local -Z travels along world
// -X. With a yaw of 0 local and world Z agree. The prop component is added last, when "Root" and
// its body already exist.
template <typename Prop>
PropRig<Prop> MakeProp(host::Scene& scene, float yaw) {
  SceneObject& o = scene.CreateObject("Prop");
  o.SetLocalRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
  SceneObject& root = o.CreateChild("Root");
  root.AddComponent<host::Rigidbody>().isKinematic = true;
  return {&o, &root, &o.AddComponent<Prop>()};
}

TEST_F(StageTest, CarWaitsOnTheStartScreenThenRunsThirtyUnitsInSevenAndAHalfSeconds) {
  PropRig<drawfight::LevelStageCar> car = MakeProp<drawfight::LevelStageCar>(Scene(), 90);
  SceneObject& wheel = car.root->CreateChild("Wheel");
  car.prop->_wheels.push_back(&wheel);
  // An offset that tells "left as placed" from "reset". The run later ends near world x -30, so it
  // starts from 0; keeping the 2 would end it near -28.
  car.root->SetLocalPosition({0, 0, 2});
  data.level.tutorial = true;
  car.prop->StartLevel(data);
  StepFrames(120);
  EXPECT_TRUE(car.root->ActiveSelf()) << "the car stays as the template put it";
  EXPECT_FLOAT_EQ(car.root->LocalPosition().z, 2.f);

  // The car is not started again: its running action has to notice the change in the same record.
  data.level.tutorial = false;
  // Hidden first for 3-5 s; then one run, timed from its first frame shown.
  StepFrames(1);
  EXPECT_FALSE(car.root->ActiveSelf());
  // Starts at 1 for the hidden frame already stepped. The loop gives up after six seconds, past
  // the longest wait of five.
  int frame = 1;
  while (!car.root->ActiveSelf() && frame++ < 60 * 6) StepFrames(1);
  ASSERT_TRUE(car.root->ActiveSelf());
  // The shortest wait is 3 s or 180 frames; 179 allows for one frame of rounding.
  EXPECT_GE(frame, 3 * 60 - 1);
  const glm::quat wheelBefore = wheel.Rotation();
  StepFrames(1);
  // The dot product of two equal rotations is 1 or -1, since a quaternion and its negative turn
  // alike, hence the absolute value.
  EXPECT_LT(glm::abs(glm::dot(wheel.Rotation(), wheelBefore)), 0.9999f) << "the wheels turn";
  int shown = 1;
  float leftmost = 1e9f;
  while (car.root->ActiveSelf() && shown < 60 * 20) {
    // Read before stepping, so only positions of frames in which the car is shown count.
    leftmost = std::min(leftmost, car.root->Position().x);
    StepFrames(1);
    ++shown;
  }
  // 30 units at 4 units per second, along world -X from where it started.
  EXPECT_NEAR(shown / 60.f, 7.5f, 0.05f);
  EXPECT_NEAR(leftmost, -30.f, 0.1f);
}

TEST_F(StageTest, APropOfAReplacedGameRecordStandsStill) {
  // A booted game whose record is not the one the car was started with (a
  // re-boot replaced it while the old level still stands).
  drawfight::MainManager& main = testing_support::StartRunningMainManager(Scene());
  // The running game has its own record, separate from the fixture's `data`, which here plays the
  // replaced one.
  ASSERT_NE(main.data(), nullptr);
  PropRig<drawfight::LevelStageCar> car = MakeProp<drawfight::LevelStageCar>(Scene(), 90);
  data.level.tutorial = false;
  car.prop->StartLevel(data);
  // Six seconds outlast the longest wait of five, so a car that is still hidden is not merely
  // waiting.
  StepFrames(60 * 6);
  EXPECT_FALSE(car.root->ActiveSelf()) << "the car's action went on reading a record that is gone";
  main.data()->level.tutorial = false;
  car.prop->StartLevel(*main.data());
  // The wait ends after 3 to 5 s and the run takes 7.5 s, so at 6 s the car is on its way
  // whichever wait was drawn.
  StepFrames(60 * 6);
  EXPECT_TRUE(car.root->ActiveSelf()) << "with the running record the car comes by";
}

TEST_F(StageTest, TrainIsHiddenOnTheStartScreenAndStaysShownAfterItsRun) {
  PropRig<drawfight::LevelStageTrain> train = MakeProp<drawfight::LevelStageTrain>(Scene(), 0);
  data.level.tutorial = true;
  train.prop->StartLevel(data);
  StepFrames(60);
  EXPECT_FALSE(train.root->ActiveSelf());

  data.level.tutorial = false;
  // Wait for the run, then for its end: about 20 s along world -Z.
  int frame = 0;
  while (!train.root->ActiveSelf() && frame++ < 60 * 6) StepFrames(1);
  ASSERT_TRUE(train.root->ActiveSelf());
  int running = 0;
  float lastZ = train.root->Position().z;
  // Goes on with the same counter, so the limit of 40 s covers the wait and the run together.
  while (frame++ < 60 * 40) {
    StepFrames(1);
    const float z = train.root->Position().z;
    // Exact comparison is meant: a train that has stopped reports the identical value. That first
    // unmoved frame is not counted as running.
    if (z == lastZ) break;
    lastZ = z;
    ++running;
  }
  EXPECT_NEAR(running / 60.f, 20.f, 0.1f);
  // 80 units in 20 s is 4 units per second, the same speed as the car.
  EXPECT_NEAR(lastZ, -80.f, 0.1f);
  EXPECT_TRUE(train.root->ActiveSelf()) << "the train stays shown for the first wait";
}

TEST_F(StageTest, TwoBonesOfOneFighterSplashTwiceAndSoundOnce) {
  // The pool plays its sound through the running game's services, on the
  // running game's record.
  drawfight::Data& record = *testing_support::StartRunningMainManager(Scene()).data();
  SceneObject& water = Scene().CreateObject("Water");
  auto& pool = water.AddComponent<drawfight::LevelStargeWater>();
  pool.StartLevel(record);
  // A cast to a reference throws when the services are of another kind, so the test cannot go on
  // with a wrong counter.
  auto& services = dynamic_cast<drawfight::LocalServices&>(*drawfight::LevelUtil::Wiring().services);
  const int soundsBefore = services.soundsPlayed;

  SceneObject& fighter = Scene().CreateObject("Fighter");
  // The Player component sits on the fighter's root and the bones are its children, so hand and
  // foot can be traced to one fighter.
  fighter.AddComponent<drawfight::Player>();
  SceneObject& hand = fighter.CreateChild("Hand");
  SceneObject& foot = fighter.CreateChild("Foot");
  SceneObject& other = Scene().CreateObject("Other");
  other.AddComponent<drawfight::Player>();
  SceneObject& otherHand = other.CreateChild("Hand");
  hand.SetPosition({1, -1, 0});

  // The trigger is called directly and no frame is stepped between the calls, so both bones enter
  // at the same moment.
  pool.OnTriggerEnter(hand);
  pool.OnTriggerEnter(foot);
  EXPECT_EQ(record.level.effects[drawfight::LevelStargeWater::kSplashEffect].size(), 2u);
  EXPECT_EQ(services.soundsPlayed - soundsBefore, 1);
  pool.OnTriggerEnter(otherHand);
  EXPECT_EQ(services.soundsPlayed - soundsBefore, 2) << "a second fighter sounds too";
  // The first splash belongs to the hand, which entered first at y -1, so it must appear at that
  // height plus the raise.
  const SceneObject* splash = record.level.effects[drawfight::LevelStargeWater::kSplashEffect][0].Get();
  EXPECT_NEAR(splash->Position().y, -1 + drawfight::LevelStargeWater::kSplashRaise, 1e-5f);
}

TEST_F(StageTest, PlaneKeepsSpinningWhileTheGameIsStopped) {
  SceneObject& plane = Scene().CreateObject("Plane");
  SceneObject& propeller = plane.CreateChild("Propeller");
  auto& sock = plane.CreateChild("Sock").AddComponent<host::MeshRenderer>();
  auto& p = plane.AddComponent<drawfight::LevelStagePlane>();
  p.rotation = &propeller;
  p.renderer = &sock;
  // Scaled time now stands still, so any movement below has to come from real time.
  Time().timeScale = 0.f;
  StepFrames(3);
  // An unturned propeller has w = 1. Falling below 0.9999 takes a turn of more than about 1.6
  // degrees.
  EXPECT_LT(glm::abs(propeller.LocalRotation().w), 0.9999f);
  EXPECT_GT(sock.SharedMaterial()->textureOffset.y, 0.f);
  // The scrolling offset has to sit on the sock's own material instance, or others using the same
  // material would scroll along.
  EXPECT_TRUE(sock.HasInstance());
}

}  // namespace
