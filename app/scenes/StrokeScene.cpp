// "stroke": the road of one stroke on a stick fighter. Press on a skill
// marker (a ring on a hand or a foot), draw: the game slows to 5 % (the
// pendulum shows it) and the stroke is drawn in the limb's colour; release:
// the stroke is recognised against all ten skills and the result is shown
// at the top of the screen and logged.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "app/DeveloperScenes.h"
#include "app/scenes/SceneShapes.h"
#include "records/Data.h"
#include "engine/anim/humanoid_skeleton.h"
#include "platform/format.h"
#include "engine/core/instantiate.h"
#include "engine/render/scene_render.h"
#include "engine/ui/ui.h"
#include "stroke/BoneType.h"
#include "input/InputManager.h"
#include "stroke/PlayerSkillUi.h"
#include "input/StrokeComponents.h"
#include "stroke/StrokeLine.h"
#include "input/StrokeSteps.h"

namespace {

using namespace drawfight;
using app::Shape;
using host::SceneObject;

constexpr glm::vec3 kFighterFeet{-1.5f, 0.f, 0.f};
constexpr int kInterfaceLayer = 5;

// The turn that takes direction `from` onto `to` (both non-zero, not opposite).
glm::quat Turn(glm::vec3 from, glm::vec3 to) {
  from = glm::normalize(from);
  to = glm::normalize(to);
  const glm::vec3 axis = glm::cross(from, to);
  const float angle = std::acos(std::clamp(glm::dot(from, to), -1.f, 1.f));
  return glm::length(axis) > 1e-6f ? glm::angleAxis(angle, glm::normalize(axis)) : glm::quat(1, 0, 0, 0);
}

// A fighting stance instead of the rest pose's spread arms: the lead hand
// high and forward, the rear hand low, the lead foot forward, so every
// marker has its own place on the screen. Directions in the fighter's own
// frame (+z forward, +x its left).
void Stance(const std::vector<SceneObject*>& bones) {
  const auto aim = [&](host::HumanBone bone, glm::vec3 rest, glm::vec3 wanted) {
    if (SceneObject* o = bones[static_cast<int>(bone)]) o->SetLocalRotation(Turn(rest, wanted));
  };
  aim(host::HumanBone::LeftUpperArm, {1, 0, 0}, {0.2f, 0.45f, 1.f});
  aim(host::HumanBone::RightUpperArm, {-1, 0, 0}, {-0.2f, -0.9f, 0.6f});
  aim(host::HumanBone::LeftUpperLeg, {0, -1, 0}, {0.f, -1.f, 0.45f});
  aim(host::HumanBone::RightUpperLeg, {0, -1, 0}, {0.f, -1.f, -0.45f});
}

// The humanoid skeleton in a fighting stance, turned to face +x, with a ball
// on every joint; the markers sit on its hands and feet.
host::HumanoidAvatar& BuildFighter(host::Scene& scene) {
  SceneObject& root = scene.CreateObject("Fighter");
  root.SetPosition(kFighterFeet);
  root.SetRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));
  std::vector<SceneObject*> objects;
  host::HumanoidAvatar& avatar = host::BuildHumanoidSkeleton(root, &objects);
  Stance(objects);
  for (const host::HumanBoneInfo& info : host::kHumanBones) {
    SceneObject& joint = Shape(scene.CreateObject("Joint"), "Ball", "Sphere", glm::vec3(0.f), glm::vec3(0.16f),
                               {0.25f, 0.28f, 0.36f, 1.f});
    joint.SetPosition(objects[static_cast<int>(info.bone)]->Position());
  }
  return avatar;
}

// The fighter's bones as thick dark lines from each bone to its parent.
void DrawSkeleton(host::Scene& scene, const host::HumanoidAvatar& avatar) {
  for (const host::HumanBoneInfo& info : host::kHumanBones) {
    if (info.parent == host::HumanBone::LastBone) continue;
    const SceneObject* bone = avatar.Bone(info.bone);
    const SceneObject* parent = avatar.Bone(info.parent);
    if (!bone || !parent) continue;
    auto& line = scene.CreateObject("Limb").AddComponent<host::LineRenderer>();
    line.SetPositions({parent->Position(), bone->Position()});
    line.startWidth = line.endWidth = 0.09f;
    line.startColor = line.endColor = {0.25f, 0.28f, 0.36f, 1.f};
  }
}

ScreenView MainView() {
  const host::SceneCamera* camera = host::SceneCamera::Main();
  if (!camera) return {};
  return {camera->Description(), camera->TargetSize()};
}

// The stick fighter as the stroke steps see it.
class DemoFighter final : public StrokeFighter {
 public:
  std::vector<host::Ref<PlayerSkillUi>> markers;
  std::vector<glm::vec3> skillInputs, skillSearchInputs;
  host::Ref<host::LineRenderer> line;

  std::vector<host::Ref<PlayerSkillUi>> SkillUis() const override { return markers; }
  std::vector<glm::vec3>& SkillInputs() override { return skillInputs; }
  std::vector<glm::vec3>& SkillSearchInputs() override { return skillSearchInputs; }
  void AbandonSkill() override {}
  bool CanAct() const override { return true; }
  void FaceOpponent() override {}
  float Direction() const override { return 1.f; }
  void ShowSkillLine(const std::vector<glm::vec3>& points, BoneType boneType) override {
    if (line) StrokeLine{}.Show(*line, points, boneType, MainView().camera.position);
  }
};

// The stroke steps and the recognition, once per frame; a pendulum that
// swings in game time.
class StrokeDemo : public host::Component {
 public:
  std::unique_ptr<Data> data;
  DemoFighter fighter;
  SkillLibrary library;
  host::Ref<host::UiText> label;
  host::Ref<SceneObject> bob;
  host::Ref<host::LineRenderer> rod;

  void Update() override {
    const ScreenView view = MainView();
    static const std::vector<StrokeCapture::GroundRay> kFlatGround{
        [](const glm::vec3&) -> std::optional<float> { return 0.f; }};
    if (StrokeSteps::Run(data->level, data->input, fighter, view, kFlatGround)) ShowRecognition();
    if (data->input.pointerDown && label) label->text = "drawing: time x0.05";
    Swing();
  }

 private:
  void ShowRecognition() {
    const BoneType bone = data->level.justPointerDownBoneType;
    const Recognition r = StrokeSteps::Recognize(data->game, library, fighter.skillSearchInputs, bone);
    if (!label) return;
    label->text = r.skill ? host::Format("{0} from {1}\ntemplate {2}, score {3}", r.skill->animationName,
                                         BoneTypeName(bone), r.templateNumber, r.skill->score)
                          : std::string("no skill");
  }

  void Swing() {
    _gameTime += host::HostContext::Current().time.deltaTime;
    const glm::vec3 pivot(0.9f, 2.7f, -1.f);
    const float angle = 0.7f * std::sin(_gameTime * 2.5f);
    const glm::vec3 end = pivot + 1.1f * glm::vec3(std::sin(angle), -std::cos(angle), 0.f);
    if (bob) bob->SetPosition(end);
    if (rod) rod->SetPositions({pivot, end});
  }

  float _gameTime = 0.f;
};

void BuildStage(host::HostContext& context) {
  SceneObject& world = context.scene.CreateObject("World");
  auto& settings = world.AddComponent<host::RenderSettings>();
  settings.ambient = {0.42f, 0.44f, 0.50f};

  SceneObject& sun = world.CreateChild("Sun");
  sun.SetRotation(glm::quatLookAtRH(glm::normalize(glm::vec3(-0.4f, -1.0f, -0.7f)), {0, 1, 0}) *
                  glm::angleAxis(std::numbers::pi_v<float>, glm::vec3(0, 1, 0)));
  auto& light = sun.AddComponent<host::SceneLight>();
  light.color = {1.0f, 0.97f, 0.9f};
  light.shadowRadius = 8.0f;

  SceneObject& cameraObject = world.CreateChild("Main Camera");
  cameraObject.SetTag("MainCamera");
  auto& camera = cameraObject.AddComponent<host::SceneCamera>();
  camera.backgroundColor = {0.80f, 0.86f, 0.93f, 1.0f};
  camera.cullingMask = ~(1u << kInterfaceLayer);
  host::Camera look;
  look.LookAt({-0.3f, 1.6f, 6.5f}, {-0.3f, 1.1f, 0.f});
  cameraObject.SetPosition(look.position);
  cameraObject.SetRotation(look.rotation);

  SceneObject& ground = Shape(world, "Ground", "Box", {0, -0.25f, -1.f}, {14.f, 0.5f, 6.f}, {0.74f, 0.80f, 0.68f, 1});
  ground.GetComponent<host::MeshRenderer>()->castShadows = false;
}

void BuildStroke(host::HostContext& context) {
  RegisterStrokeComponents(context.registry);
  host::HumanoidAvatar::Register(context.registry);
  BuildStage(context);
  host::HumanoidAvatar& puppet = BuildFighter(context.scene);
  DrawSkeleton(context.scene, puppet);

  SceneObject& root = context.scene.CreateObject("Stroke");
  auto& demo = root.AddComponent<StrokeDemo>();
  // No storage: the scene's user record lives in memory only.
  demo.data = std::make_unique<Data>([](std::string_view) { return false; });
  demo.library.SetSkillNames(nullptr);
  root.AddComponent<InputManager>().Initialize(*demo.data);

  const ScreenView view = MainView();
  if (SceneObject* markers = host::Instantiate(context.Templates(), PlayerSkillUi::kTemplate, nullptr)) {
    for (PlayerSkillUi* marker : markers->GetComponentsInChildren<PlayerSkillUi>()) {
      marker->StartLevel(&puppet, view);
      demo.fighter.markers.emplace_back(marker);
    }
  }
  demo.fighter.line = &root.CreateChild("Line").AddComponent<host::LineRenderer>();
  context.hooks.afterFrame.push_back([markers = demo.fighter.markers] {
    const ScreenView now = MainView();
    for (const host::Ref<PlayerSkillUi>& marker : markers) {
      if (marker) marker->ManualLateUpdate(now);
    }
  });

  SceneObject& pendulum = root.CreateChild("Pendulum");
  demo.bob = &Shape(pendulum, "Bob", "Sphere", glm::vec3(0.f), glm::vec3(0.35f), {0.95f, 0.55f, 0.15f, 1.f});
  auto& rod = pendulum.AddComponent<host::LineRenderer>();
  rod.startWidth = rod.endWidth = 0.04f;
  rod.startColor = rod.endColor = {0.3f, 0.3f, 0.3f, 1.f};
  demo.rod = &rod;

  SceneObject& canvas = context.scene.CreateObject("Interface");
  canvas.SetLayer(kInterfaceLayer);
  canvas.AddComponent<host::Canvas>().sortingOrder = 10;
  canvas.AddComponent<host::RectTransform>();
  SceneObject& text = canvas.CreateChild("Recognised");
  text.SetLayer(kInterfaceLayer);
  auto& rect = text.AddComponent<host::RectTransform>();
  rect.anchorMin = {0.f, 1.f};
  rect.anchorMax = {1.f, 1.f};
  rect.pivot = {0.5f, 1.f};
  rect.anchoredPosition = {0.f, -60.f};
  rect.sizeDelta = {-40.f, 160.f};
  auto& label = text.AddComponent<host::UiText>();
  label.text = "press on a ring and draw";
  label.fontSize = 44.f;
  label.alignment = 1;
  label.color = {0.1f, 0.12f, 0.18f, 1.f};
  demo.label = &label;
}

const app::DeveloperSceneRegistrar kStroke{
    "stroke", "press on a limb's ring and draw: slow motion, the stroke line, the recognised skill", &BuildStroke};

}  // namespace
