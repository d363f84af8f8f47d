// "animations": every state of the fighters' animator played side by side by
// shape-drawn fighters in the game's side view, each labelled with its state
// name. A state that ends holds its last pose briefly and plays again, so a
// screenshot series shows every move from anticipation to follow-through.
#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "app/DeveloperScenes.h"
#include "engine/anim/animator_component.h"
#include "engine/render/humanoid_figure.h"
#include "engine/render/scene_render.h"
#include "engine/render/screen.h"
#include "engine/ui/ui.h"

namespace {

using host::SceneObject;

constexpr const char* kController = "Skills/SkillAnimator";
constexpr int kColumns = 4;
constexpr float kCellWidth = 1.7f;   // world units: a kick reaches about 1 unit from the hips
constexpr float kCellHeight = 2.9f;  // a figure, its label and a jump
constexpr int kUiLayer = 5;

// Plays its animator's state again once it has ended and held for `hold`
// seconds of scaled time; a looping state just runs on.
class StateReplay : public host::Component {
 public:
  host::Ref<host::AnimatorComponent> animator;
  std::string state;
  float hold = 0.5f;  ///< seconds on the last pose

  void Update() override {
    host::AnimatorComponent* player = animator.Get();
    if (!player) return;
    const host::AnimatorStateInfo info = player->GetCurrentAnimatorStateInfo(0);
    if (info.loop || info.normalizedTime < 1.f) return;
    held_ += static_cast<float>(host::HostContext::Current().time.deltaTime);
    if (held_ < hold) return;
    held_ = 0.f;
    player->Play(state);
  }

 private:
  float held_ = 0.f;
};

struct Grid {
  int rows = 1;
  float halfWidth = 1.f;   // of the view, world units
  float halfHeight = 1.f;
  glm::vec2 CellCentre(int index) const {
    const int column = index % kColumns, row = index / kColumns;
    return {(static_cast<float>(column) + 0.5f) * kCellWidth - halfWidth,
            halfHeight - (static_cast<float>(row) + 0.5f) * kCellHeight};
  }
  // A point of the fighting plane as a fraction of the screen (0..1, +y up);
  // the camera looks at the grid's middle.
  glm::vec2 ScreenFraction(glm::vec2 world) const {
    return {0.5f + 0.5f * world.x / halfWidth, 0.5f + 0.5f * world.y / halfHeight};
  }
};

Grid LayOut(int count, glm::ivec2 screen) {
  Grid grid;
  grid.rows = (count + kColumns - 1) / kColumns;
  const float aspect = screen.x > 0 && screen.y > 0 ? static_cast<float>(screen.x) / screen.y : 9.f / 16.f;
  const float width = kColumns * kCellWidth, height = static_cast<float>(grid.rows) * kCellHeight;
  grid.halfHeight = 0.5f * std::max(height, width / aspect);
  grid.halfWidth = grid.halfHeight * aspect;
  return grid;
}

void BuildView(host::HostContext& context, const Grid& grid) {
  SceneObject& camera = context.scene.CreateObject("Main Camera");
  camera.SetTag("MainCamera");
  camera.SetLocalPosition({0.f, 0.f, 20.f});  // looks along -z at the fighting plane
  auto& lens = camera.AddComponent<host::SceneCamera>();
  lens.orthographic = true;
  lens.orthographicSize = grid.halfHeight;
  lens.backgroundColor = {0.16f, 0.17f, 0.2f, 1.f};
  lens.cullingMask = ~(1u << kUiLayer);
  SceneObject& sun = context.scene.CreateObject("Sun");
  // The light shines along its object's +z; quatLookAt points -z, hence the minus.
  sun.SetLocalRotation(glm::quatLookAt(-glm::normalize(glm::vec3(-0.3f, -1.f, -0.6f)), glm::vec3(0, 1, 0)));
  sun.AddComponent<host::SceneLight>().shadows = false;
}

void AddFloor(SceneObject& cell) {
  SceneObject& floor = cell.CreateChild("Floor");
  floor.SetLocalPosition({0.f, -0.03f, 0.f});
  floor.SetLocalScale({0.75f * kCellWidth, 0.06f, 0.5f});
  auto& renderer = floor.AddComponent<host::MeshRenderer>();
  renderer.SetPrimitive("Box");
  renderer.MaterialInstance().color = {0.35f, 0.37f, 0.42f, 1.f};
}

// `width` in canvas units.
void AddLabel(SceneObject& canvas, const std::string& text, glm::vec2 anchor, float width) {
  SceneObject& label = canvas.CreateChild("Label " + text);
  label.SetLayer(kUiLayer);
  auto& rect = label.AddComponent<host::RectTransform>();
  rect.anchorMin = rect.anchorMax = anchor;
  rect.sizeDelta = {width, 40.f};
  auto& ui = label.AddComponent<host::UiText>();
  ui.text = text;
  ui.fontSize = 24.f;
  ui.color = {1.f, 1.f, 1.f, 1.f};
  ui.alignment = 4;  // middle centre
  ui.bestFit = true;
  ui.minSize = 10;
  ui.maxSize = 24;
}

void BuildAnimations(host::HostContext& context) {
  const auto controller = host::AnimatorPass::Of(context).Controller(kController);
  if (!controller) return;  // logged by the loader
  const auto& states = controller->states();
  const Grid grid = LayOut(static_cast<int>(states.size()), host::Screen::Of(context).size);
  BuildView(context, grid);

  SceneObject& canvas = context.scene.CreateObject("Canvas");
  canvas.SetLayer(kUiLayer);
  canvas.AddComponent<host::RectTransform>();
  const auto& scaler = canvas.AddComponent<host::Canvas>();
  // A cell's share of the screen width, in canvas units (near enough for a label).
  const float labelWidth = 0.95f * scaler.referenceResolution.x * kCellWidth / (2.f * grid.halfWidth);

  for (std::size_t i = 0; i < states.size(); ++i) {
    const glm::vec2 centre = grid.CellCentre(static_cast<int>(i));
    const float groundY = centre.y - 0.5f * kCellHeight + 0.45f;
    SceneObject& cell = context.scene.CreateObject("Cell " + states[i].name);
    cell.SetLocalPosition({centre.x, groundY, 0.f});
    AddFloor(cell);
    SceneObject& fighter = cell.CreateChild("Fighter");
    fighter.SetLocalRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));  // faces +x
    host::AnimatorComponent& animator = host::BuildHumanoidFigure(fighter, kController);
    animator.Play(states[i].name);
    auto& replay = cell.AddComponent<StateReplay>();
    replay.animator = &animator;
    replay.state = states[i].name;
    AddLabel(canvas, states[i].name, grid.ScreenFraction({centre.x, groundY - 0.22f}), labelWidth);
  }
}

const app::DeveloperSceneRegistrar kAnimations{
    "animations", "every fighter animation state, side by side in the side view, replaying", &BuildAnimations};

}  // namespace
