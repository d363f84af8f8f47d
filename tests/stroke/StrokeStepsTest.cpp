// The road of a stroke through the real frame: a scripted finger goes through
// the frame loop's pointer queue to the input manager, the level's update
// runs the stroke steps and the skill turn's recognition, and after the
// frame the markers follow the bones and the one-frame flags are cleared.
#include "input/StrokeSteps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

#include "records/Data.h"
#include "engine/core/instantiate.h"
#include "engine/render/line_renderer.h"
#include "platform/log.h"
#include "engine/ui/ui.h"
#include "engine/render/scene_render.h"
#include "input/InputManager.h"
#include "stroke/InputScript.h"
#include "stroke/PlayerSkillUi.h"
#include "input/StrokeComponents.h"
#include "stroke/StrokeLine.h"
#include "stroke/StrokeScript.h"
#include "stroke/HumanStrokeGenerator.h"
#include "stroke/SkillShape.h"
#include "tests/stroke/StandInFighter.h"
#include "tests/support/SteppingFixture.h"

namespace drawfight {
namespace {

using Kind = host::PointerEvent::Kind;

// The player as the stroke steps see it: its markers, stroke lists and line.
class StandInPlayer : public StrokeFighter {
 public:
  std::vector<host::Ref<PlayerSkillUi>> markers;
  std::vector<glm::vec3> skillInputs, skillSearchInputs;
  host::LineRenderer* line = nullptr;
  ScreenView view;
  float direction = 1.f;
  bool canAct = true;
  int abandoned = 0;

  std::vector<host::Ref<PlayerSkillUi>> SkillUis() const override { return markers; }
  std::vector<glm::vec3>& SkillInputs() override { return skillInputs; }
  std::vector<glm::vec3>& SkillSearchInputs() override { return skillSearchInputs; }
  void AbandonSkill() override { ++abandoned; }
  bool CanAct() const override { return canAct; }
  void FaceOpponent() override {}
  float Direction() const override { return direction; }
  void ShowSkillLine(const std::vector<glm::vec3>& points, BoneType boneType) override {
    StrokeLine{}.Show(*line, points, boneType, view.camera.position);
  }
};

// The level's frame update: the stroke steps, then the skill turn.
struct StandInLevel : host::Component {
  Data* data = nullptr;
  StandInPlayer* player = nullptr;
  SkillLibrary* library = nullptr;
  std::vector<StrokeCapture::GroundRay> grounds;
  std::vector<float> timeScales;  // seen after the stroke steps, every frame
  std::vector<Recognition> turns;

  void Update() override {
    if (StrokeSteps::Run(data->level, data->input, *player, player->view, grounds)) {
      turns.push_back(StrokeSteps::Recognize(data->game, *library, player->skillSearchInputs,
                                             data->level.justPointerDownBoneType));
    }
    timeScales.push_back(host::HostContext::Current().time.timeScale);
  }
};

class StrokeStepsTest : public testing_support::SteppingFixture {
 protected:
  std::unique_ptr<Data> data;
  StandInPlayer player;
  SkillLibrary library;
  host::HumanoidAvatar* puppet = nullptr;
  StandInLevel* level = nullptr;
  std::vector<std::string> logLines;
  int listener = -1;

  void SetUp() override {
    RegisterStrokeComponents(Host().registry);
    host::RegisterUiComponents(Host().registry);
    host::RegisterRenderComponents(Host().registry);
    host::HumanoidAvatar::Register(Host().registry);
    data = std::make_unique<Data>([](std::string_view) { return false; });
    Scene().CreateObject("InputSurface").AddComponent<InputManager>().Initialize(*data);

    puppet = &testing::MakeStandInPuppet(Scene(), "Puppet", glm::vec3(0.f));
    player.view = testing::MakeMainCamera();
    host::SceneObject* markers = host::Instantiate(Host().Templates(), PlayerSkillUi::kTemplate, nullptr);
    for (PlayerSkillUi* m : markers->GetComponentsInChildren<PlayerSkillUi>()) {
      m->StartLevel(puppet, player.view);
      player.markers.emplace_back(m);
    }
    player.line = &Scene().CreateObject("Line").AddComponent<host::LineRenderer>();
    Host().hooks.afterFrame.push_back([this] {
      for (const auto& m : player.markers) m->ManualLateUpdate(player.view);
    });

    const std::vector<std::string> starting{"走る", "ジャンプハイキック", "ためパンチ", "ジャンプ地面パンチ", "バックジャンプ"};
    library.SetSkillNames(&starting);
    level = &Scene().CreateObject("Level").AddComponent<StandInLevel>();
    level->data = data.get();
    level->player = &player;
    level->library = &library;
    // A flat stage: the ground's top at y = 0.
    level->grounds.push_back([](const glm::vec3&) -> std::optional<float> { return 0.f; });
    listener = host::Log::AddListener([this](const host::LogMessage& m) { logLines.push_back(m.text); });
  }
  void TearDown() override { host::Log::RemoveListener(listener); }

  PlayerSkillUi& Marker(BoneType type) {
    for (const auto& m : player.markers)
      if (m->boneType == type) return *m;
    throw std::runtime_error("no marker");
  }
  glm::vec2 ScreenOf(const glm::vec3& world) const { return glm::vec2(player.view.WorldToScreen(world)); }

  // Runs a script through the real pointer path until it has been played.
  void Play(const InputScript& script, int extraFrames = 2) {
    InputScriptPlayer feeder(script);
    while (!feeder.Finished() || extraFrames-- > 0) {
      feeder.BeforeFrame(loop, Host());
      loop.RunFrame();
    }
  }
  static ScriptedPointerEvent At(std::int64_t frame, Kind kind, glm::vec2 p) { return {frame, kind, p.x, p.y}; }
};

// Press on the right-foot marker, drag forward 2 world units over 20 frames,
// release: the game is in slow motion while drawing, the stroke starts on
// the marker with points 0.1 apart, and the player runs.
TEST_F(StrokeStepsTest, ScriptedForwardDragFromTheFootRuns) {
  PlayerSkillUi& foot = Marker(BoneType::RightFoot);
  const glm::vec3 footWorld = puppet->Bone(host::HumanBone::RightFoot)->Position();
  const glm::vec3 start(footWorld.x, footWorld.y, 0.f);
  InputScript script;
  // The finger lands a little beside the marker: the stroke still starts on it.
  const glm::vec2 touch = glm::vec2(foot.ScreenPosition()) + glm::vec2(6.f, -4.f);
  const glm::vec2 pixelsPerUnit = ScreenOf(start + glm::vec3(1, 0, 0)) - ScreenOf(start);
  script.events.push_back(At(5, Kind::Down, touch));
  for (int i = 1; i <= 20; ++i) {
    script.events.push_back(At(5 + i, Kind::Move, touch + pixelsPerUnit * (0.1f * static_cast<float>(i))));
  }
  script.events.push_back(At(26, Kind::Up, touch + pixelsPerUnit * 2.f));
  Play(script);

  // Frames 1–4 before the press, 5–25 drawing, 26 on released.
  for (std::size_t frame = 1; frame <= level->timeScales.size(); ++frame) {
    const float expected = frame >= 5 && frame <= 25 ? 0.05f : 1.f;
    EXPECT_FLOAT_EQ(expected, level->timeScales[frame - 1]) << "frame " << frame;
  }
  EXPECT_FLOAT_EQ(0.02f, Host().time.fixedDeltaTime);

  const std::vector<glm::vec3>& resampled = data->level.worldResampleInputs;
  // 2 units at 0.1 spacing: 21 samples, and one more when the projected
  // stroke comes out a hair longer than 2 (the last gap may be shorter).
  ASSERT_GE(resampled.size(), 21u);
  ASSERT_LE(resampled.size(), 22u);
  // The first point is where the marker's screen ray meets the plane: on the foot.
  const host::Ray ray = player.view.ScreenRay(glm::vec2(foot.ScreenPosition()));
  const glm::vec3 onPlane = ray.origin + ray.direction * (-ray.origin.z / ray.direction.z);
  EXPECT_NEAR(onPlane.x, resampled.front().x, 1e-3f);
  EXPECT_NEAR(onPlane.y, resampled.front().y, 1e-3f);
  EXPECT_NEAR(start.x, resampled.front().x, 0.03f);
  EXPECT_NEAR(start.y, resampled.front().y, 0.03f);
  for (std::size_t i = 1; i + 1 < resampled.size(); ++i) {
    EXPECT_NEAR(0.1f, glm::length(resampled[i] - resampled[i - 1]), 1e-3f) << i;
  }
  EXPECT_LE(glm::length(resampled.back() - resampled[resampled.size() - 2]), 0.1f + 1e-3f);
  ASSERT_EQ(resampled.size(), player.skillInputs.size());
  EXPECT_EQ(glm::vec3(0.f), player.skillInputs.front());
  EXPECT_NEAR(2.f, player.skillSearchInputs.back().x, 0.02f);

  ASSERT_EQ(1u, level->turns.size());
  ASSERT_NE(nullptr, level->turns[0].skill);
  EXPECT_EQ("走る", level->turns[0].skill->animationName);
  EXPECT_EQ(4, level->turns[0].templateNumber);
  EXPECT_FLOAT_EQ(0.f, level->turns[0].skill->score);
  EXPECT_EQ(BoneType::RightFoot, data->level.justPointerDownBoneType);
  EXPECT_FALSE(foot.pointerDown);
  EXPECT_EQ(PlayerSkillUi::kDefaultSprite, foot.Look().sprite);
  EXPECT_NE(std::find(logLines.begin(), logLines.end(),
                      "[Player.JustPointerUp] stroke released: marker RightFoot, " +
                          std::to_string(resampled.size()) + " points, recognised 走る (template 4, score 0)"),
            logLines.end());

  // The line showed the stroke in the foot's colour, in front of the fighter.
  ASSERT_GE(player.line->PositionCount(), resampled.size());
  EXPECT_EQ(StrokeLine::LimbColor(BoneType::RightFoot), player.line->endColor);
  EXPECT_LT(player.line->startWidth, player.line->endWidth);
  for (const glm::vec3& p : player.line->positions) EXPECT_GT(p.z, 1.f);
}

// The built-in player's road: a figure drawn by the stroke generator becomes
// pointer events beside a marker, goes through the frame loop and is
// recognised as the skill it was drawn for. Drawn cleanly (no slant, tremor
// or size change): this checks the road, not how forgiving recognition is.
TEST_F(StrokeStepsTest, ScriptedFiguresAreRecognisedAsTheirSkills) {
  HumanStrokeStyle clean;
  clean.minScale = clean.maxScale = 1.f;
  clean.maxRotationDegrees = 0.f;
  clean.maxTremor = 0.f;
  clean.speedWobble = 0.f;
  clean.maxCornerRadius = 0.f;
  clean.maxRestFrames = 0;
  HumanStrokeGenerator hand([] { return 0.5f; }, clean);
  const std::vector<std::pair<const char*, BoneType>> cases{{"走る", BoneType::RightFoot},
                                                            {"ジャンプハイキック", BoneType::LeftFoot},
                                                            {"バックジャンプ", BoneType::RightFoot},
                                                            {"ためパンチ", BoneType::RightHand},
                                                            {"ジャンプ地面パンチ", BoneType::LeftHand}};
  for (const auto& [key, limb] : cases) {
    SCOPED_TRACE(key);
    const SkillShape* shape = FindSkillShape(key);
    ASSERT_NE(nullptr, shape);
    PlayerSkillUi& marker = Marker(limb);
    StrokeScriptRequest request;
    request.finger = hand.Draw(shape->forms.front());
    request.markerWorld = marker.target->Position();
    request.markerWorld.z = 0.f;
    request.pressScreen = glm::vec2(marker.ScreenPosition()) + glm::vec2(3.f, 2.f);
    request.firstFrame = Time().frameCount + 2;
    InputScript script;
    script.events = ScriptStroke(request, player.view);
    ASSERT_EQ(request.finger.size() + 1, script.events.size());
    level->turns.clear();
    Play(script);
    ASSERT_EQ(1u, level->turns.size());
    ASSERT_NE(nullptr, level->turns[0].skill);
    EXPECT_EQ(key, level->turns[0].skill->animationName);
  }
}

TEST_F(StrokeStepsTest, MarkerLightsUpWhileDrawing) {
  PlayerSkillUi& hand = Marker(BoneType::LeftHand);
  const glm::vec2 p(hand.ScreenPosition());
  loop.QueuePointerEvent({Kind::Down, p.x, p.y});
  StepFrames(1);
  EXPECT_TRUE(hand.pointerDown);
  EXPECT_EQ(PlayerSkillUi::kActiveSprite, hand.Look().sprite);
  EXPECT_FALSE(Marker(BoneType::RightHand).pointerDown);
  EXPECT_EQ(1, player.abandoned);  // the press interrupts the move in progress
}

// Presses that do not make a proper stroke: nothing crashes, the stroke
// lists come out as stated and the time scale is back to 1.
TEST_F(StrokeStepsTest, ShortAndBrokenPresses) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const glm::vec2 foot(Marker(BoneType::LeftFoot).ScreenPosition());
  const glm::vec2 right(40.f, 0.f);
  struct Case {
    const char* name;
    std::vector<ScriptedPointerEvent> events;
    int turns;                  // skill turns started
    std::size_t points;         // points of skillSearchInputs at the end
    int errors;
  };
  const std::vector<Case> cases{
      {"press and release in one frame", {At(2, Kind::Down, foot), At(2, Kind::Up, foot)}, 1, 0, 0},
      {"a press lasting one frame", {At(2, Kind::Down, foot), At(3, Kind::Up, foot)}, 1, 0, 0},
      {"a release without a press", {At(2, Kind::Up, foot)}, 0, 0, 0},
      {"NaN in the middle of a drag",
       {At(2, Kind::Down, foot), At(3, Kind::Move, foot + right), At(4, Kind::Move, {nan, nan}),
        At(5, Kind::Move, foot + right * 2.f), At(6, Kind::Up, foot + right * 2.f)},
       1, 0 /* checked below: more than one */, 1},
      {"two presses: the second stroke replaces the first",
       {At(2, Kind::Down, foot), At(3, Kind::Move, foot + right * 3.f), At(4, Kind::Down, foot),
        At(5, Kind::Move, foot - right), At(6, Kind::Up, foot - right)},
       1, 0 /* checked below */, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    level->turns.clear();
    player.skillSearchInputs = {{9, 9, 9}};
    host::ScopedExpectErrors expect;
    InputScript script;
    for (ScriptedPointerEvent e : c.events) {
      e.frame += Time().frameCount;
      script.events.push_back(e);
    }
    Play(script);
    EXPECT_EQ(c.errors, expect.Count());
    EXPECT_EQ(static_cast<std::size_t>(c.turns), level->turns.size());
    EXPECT_FLOAT_EQ(1.f, Host().time.timeScale);
    if (c.turns == 0) continue;
    const std::string name = c.name;
    if (name.rfind("NaN", 0) == 0) {
      EXPECT_GT(player.skillSearchInputs.size(), 1u);
    } else if (name.rfind("two presses", 0) == 0) {
      // Only the second stroke, drawn backwards.
      ASSERT_FALSE(player.skillSearchInputs.empty());
      EXPECT_LT(player.skillSearchInputs.back().x, 0.f);
    } else {
      EXPECT_EQ(c.points, player.skillSearchInputs.size());
      EXPECT_TRUE(player.skillInputs.empty());
      // A tap is recognised from its start point alone.
      EXPECT_EQ("走る", level->turns[0].skill->animationName);
      EXPECT_FLOAT_EQ(5.f, level->turns[0].skill->score);
    }
  }
}

TEST_F(StrokeStepsTest, PressFarOutsideEveryMarkerDrawsFromTheNearest) {
  InputScript script;
  script.events = {At(2, Kind::Down, {700.f, 5.f}), At(3, Kind::Move, {710.f, 5.f}), At(4, Kind::Up, {710.f, 5.f})};
  Play(script);
  ASSERT_TRUE(data->level.justPointerDownPlayerSkillUi);
  const PlayerSkillUi& chosen = *data->level.justPointerDownPlayerSkillUi;
  EXPECT_EQ(chosen.Object().Name(), PlayerSkillUi::Nearest(player.markers, {700.f, 5.f})->Object().Name());
  const host::Ray ray = player.view.ScreenRay(glm::vec2(chosen.ScreenPosition()));
  const glm::vec3 onPlane = ray.origin + ray.direction * (-ray.origin.z / ray.direction.z);
  EXPECT_NEAR(onPlane.x, data->level.worldResampleInputs.front().x, 1e-3f);
}

// A finger held from the end of one level into the next: the new level's
// record has no marker, so its hold draws nothing and its release is ignored.
TEST_F(StrokeStepsTest, FingerHeldIntoTheNextLevelIsIgnored) {
  const glm::vec2 foot(Marker(BoneType::RightFoot).ScreenPosition());
  loop.QueuePointerEvent({Kind::Down, foot.x, foot.y});
  StepFrames(2);
  EXPECT_FLOAT_EQ(0.05f, Host().time.timeScale);
  data->level = LevelData();  // the next level starts
  loop.QueuePointerEvent({Kind::Move, foot.x + 50.f, foot.y});
  StepFrames(1);
  EXPECT_TRUE(data->level.worldInputs.empty());
  loop.QueuePointerEvent({Kind::Up, foot.x + 50.f, foot.y});
  StepFrames(1);
  EXPECT_TRUE(level->turns.empty());
  EXPECT_FLOAT_EQ(1.f, Host().time.timeScale);
}

TEST_F(StrokeStepsTest, KnockedOutPlayerDiscardsTheStroke) {
  const glm::vec2 foot(Marker(BoneType::RightFoot).ScreenPosition());
  player.canAct = false;
  InputScript script;
  script.events = {At(2, Kind::Down, foot), At(3, Kind::Move, foot + glm::vec2(50, 0)),
                   At(4, Kind::Up, foot + glm::vec2(50, 0))};
  Play(script);
  EXPECT_TRUE(level->turns.empty());
  EXPECT_TRUE(player.skillSearchInputs.empty());  // cleared by the press, never filled
  EXPECT_FLOAT_EQ(1.f, Host().time.timeScale);
}

}  // namespace
}  // namespace drawfight
