// "showcase": everything the renderer and the interface can draw, built from
// scene objects and components: a lit, shadowed, fogged stage with the basic
// shapes, sparks, a stroke line, a trail, a live camera preview, and the
// interface with Chinese and Japanese text.
#include <cmath>
#include <numbers>

#include "app/DeveloperScenes.h"
#include "host/format.h"
#include "host/scene_render.h"
#include "host/ui.h"

namespace {

using host::SceneObject;

// Circles its object round a centre (the trail's head).
class Orbit : public host::Component {
 public:
  glm::vec3 centre{0.0f};
  float radius = 1.0f;
  float speed = 3.0f;  ///< radians per second
  void Update() override {
    const float a = static_cast<float>(host::HostContext::Current().time.time) * speed;
    Object().SetPosition(centre + glm::vec3(radius * std::cos(a), 0.4f * std::sin(2.0f * a), radius * std::sin(a)));
  }
};

// Bursts its particle system every `period` seconds (hits on a loop).
class Repeater : public host::Component {
 public:
  float period = 0.8f;
  void Update() override {
    elapsed_ += host::HostContext::Current().time.deltaTime;
    if (elapsed_ < period) return;
    elapsed_ -= period;
    if (auto* particles = Object().GetComponent<host::ParticleSystem>()) particles->Emit();
  }

 private:
  float elapsed_ = 0.0f;
};

SceneObject& Shape(SceneObject& parent, const char* name, const char* mesh, glm::vec3 position, glm::vec3 scale,
                   glm::vec4 color) {
  SceneObject& o = parent.CreateChild(name);
  o.SetLocalPosition(position);
  o.SetLocalScale(scale);
  auto& r = o.AddComponent<host::MeshRenderer>();
  r.SetPrimitive(mesh);
  r.MaterialInstance().color = color;
  return o;
}

void BuildStage(host::HostContext& context) {
  SceneObject& world = context.scene.CreateObject("World");
  auto& settings = world.AddComponent<host::RenderSettings>();
  settings.ambient = {0.38f, 0.40f, 0.48f};
  settings.fog = true;
  settings.fogMode = host::FogMode::Linear;
  settings.fogColor = {0.72f, 0.80f, 0.90f, 1.0f};
  settings.fogStart = 12.0f;
  settings.fogEnd = 45.0f;

  SceneObject& sun = world.CreateChild("Sun");
  sun.SetRotation(glm::quatLookAtRH(glm::normalize(glm::vec3(-0.5f, -1.0f, -0.6f)), {0, 1, 0}) *
                  glm::angleAxis(std::numbers::pi_v<float>, glm::vec3(0, 1, 0)));
  auto& light = sun.AddComponent<host::SceneLight>();
  light.color = {1.0f, 0.96f, 0.88f};
  light.shadowCenter = {0, 0, -2};
  light.shadowRadius = 9.0f;

  SceneObject& cameraObject = world.CreateChild("Main Camera");
  cameraObject.SetTag("MainCamera");
  auto& camera = cameraObject.AddComponent<host::SceneCamera>();
  camera.backgroundColor = {0.72f, 0.80f, 0.90f, 1.0f};
  camera.cullingMask = ~(1u << 5);  // the interface layer is not part of the 3D picture
  host::Camera look;
  look.LookAt({0.0f, 3.2f, 9.0f}, {0.0f, 1.3f, 0.0f});
  cameraObject.SetPosition(look.position);
  cameraObject.SetRotation(look.rotation);

  SceneObject& ground = Shape(world, "Ground", "Plane", {0, 0, -20}, {1.4f, 1, 6}, {0.80f, 0.86f, 0.74f, 1});
  ground.GetComponent<host::MeshRenderer>()->castShadows = false;
  for (int i = 0; i < 8; ++i) {
    const float z = -4.0f - 6.0f * static_cast<float>(i);
    Shape(world, "Pillar", "Box", {-4.5f, 1.5f, z}, {1, 3, 1}, {0.9f, 0.55f, 0.3f, 1});
    Shape(world, "Pillar", "Box", {4.5f, 1.5f, z}, {1, 3, 1}, {0.3f, 0.55f, 0.9f, 1});
  }
  SceneObject& crate = Shape(world, "Box", "Box", {-2.0f, 0.5f, 0.5f}, {1, 1, 1}, {0.9f, 0.15f, 0.15f, 1});
  crate.SetLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
  Shape(world, "Sphere", "Sphere", {-0.6f, 0.5f, 1.6f}, {1, 1, 1}, {0.2f, 0.4f, 0.95f, 1});
  Shape(world, "Capsule", "Capsule", {0.7f, 0.8f, 0.4f}, {0.6f, 0.4f, 0.6f}, {0.95f, 0.8f, 0.2f, 1});
  Shape(world, "Cylinder", "Cylinder", {2.1f, 0.5f, 1.0f}, {0.8f, 0.5f, 0.8f}, {0.2f, 0.8f, 0.35f, 1});
  SceneObject& glow = Shape(world, "Glow", "Sphere", {0.0f, 2.6f, -1.5f}, glm::vec3(0.7f), {0.3f, 0.1f, 0.4f, 1});
  glow.GetComponent<host::MeshRenderer>()->MaterialInstance().emission = {0.5f, 0.1f, 0.6f};
  SceneObject& glass = Shape(world, "Glass", "Sphere", {1.5f, 0.6f, 2.6f}, glm::vec3(1.2f), {0.6f, 0.9f, 1.0f, 0.45f});
  glass.GetComponent<host::MeshRenderer>()->MaterialInstance().transparent = true;

  // A drawn stroke: a rising arc, thick at the start, fading to the end.
  SceneObject& stroke = world.CreateChild("Stroke");
  auto& line = stroke.AddComponent<host::LineRenderer>();
  for (int i = 0; i <= 40; ++i) {
    const float t = static_cast<float>(i) / 40.0f;
    line.positions.push_back({-2.5f + 5.0f * t, 1.2f + 1.8f * std::sin(t * std::numbers::pi_v<float>), 2.0f});
  }
  line.startWidth = 0.22f;
  line.endWidth = 0.06f;
  line.startColor = {1.0f, 0.95f, 0.3f, 1.0f};
  line.endColor = {1.0f, 0.3f, 0.1f, 0.7f};

  // A streak circling the glowing sphere.
  SceneObject& comet = world.CreateChild("Comet");
  auto& orbit = comet.AddComponent<Orbit>();
  orbit.centre = {0.0f, 2.6f, -1.5f};
  orbit.radius = 1.4f;
  orbit.speed = 4.0f;
  auto& trail = comet.AddComponent<host::TrailRenderer>();
  trail.time = 0.5f;
  trail.startWidth = 0.25f;
  trail.startColor = {0.4f, 1.0f, 1.0f, 0.9f};
  trail.endColor = {0.2f, 0.4f, 1.0f, 0.0f};

  // Hit sparks on a loop over the capsule.
  SceneObject& sparks = world.CreateChild("Sparks");
  sparks.SetPosition({0.7f, 1.6f, 0.4f});
  auto& particles = sparks.AddComponent<host::ParticleSystem>();
  particles.burstCount = 60;
  particles.coneAngle = 360.0f;
  particles.startSize = 0.18f;
  particles.speedMin = 2.0f;
  particles.speedMax = 4.5f;
  particles.gravity = {0, -4.0f, 0};
  particles.startColor = {1.0f, 0.9f, 0.4f, 1.0f};
  particles.endColor = {1.0f, 0.2f, 0.0f, 0.0f};
  particles.emission = {0.2f, 0.1f, 0.0f};
  particles.Emit();
  sparks.AddComponent<Repeater>();

  // A second camera looks down at the stage into a texture (the reward window's live preview).
  SceneObject& preview = world.CreateChild("Preview Camera");
  host::Camera down;
  down.LookAt({0.0f, 7.0f, 4.0f}, {0.0f, 0.5f, 0.5f});
  preview.SetPosition(down.position);
  preview.SetRotation(down.rotation);
  auto& previewCamera = preview.AddComponent<host::SceneCamera>();
  previewCamera.targetTextureSize = {256, 256};
  previewCamera.backgroundColor = {0.15f, 0.15f, 0.2f, 1.0f};
  previewCamera.depth = -1;
  previewCamera.cullingMask = ~(1u << 5);
}

SceneObject& UiNode(SceneObject& parent, const char* name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  SceneObject& o = parent.CreateChild(name);
  o.SetLayer(5);
  auto& rect = o.AddComponent<host::RectTransform>();
  rect.anchorMin = rect.anchorMax = anchor;
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return o;
}

host::UiText& Label(SceneObject& o, const std::string& text, float size, glm::vec4 color, int alignment) {
  auto& label = o.AddComponent<host::UiText>();
  label.text = text;
  label.fontSize = size;
  label.color = color;
  label.alignment = alignment;
  return label;
}

void BuildInterface(host::HostContext& context) {
  SceneObject& canvasObject = context.scene.CreateObject("Canvas");
  canvasObject.SetLayer(5);
  canvasObject.AddComponent<host::RectTransform>();
  canvasObject.AddComponent<host::Canvas>();

  SceneObject& title = UiNode(canvasObject, "Level", {0.5f, 1.0f}, {0, -120}, {700, 120});
  host::UiText& level = Label(title, host::Format("关卡{0}", 12), 72, {1, 1, 1, 1}, 4);
  level.outlineWidth = 4.0f;
  level.outlineColor = {0.1f, 0.1f, 0.25f, 1.0f};

  SceneObject& combo = UiNode(canvasObject, "Combo", {1.0f, 1.0f}, {-210, -240}, {380, 80});
  host::UiText& hits = Label(combo, host::Format("{0} 击! ", 3), 56, {1.0f, 0.85f, 0.2f, 1.0f}, 5);
  hits.outlineWidth = 3.0f;

  SceneObject& panel = UiNode(canvasObject, "Samples", {0.0f, 0.0f}, {215, 170}, {400, 300});
  auto& background = panel.AddComponent<host::UiImage>();
  background.color = {1.0f, 1.0f, 1.0f, 0.72f};
  SceneObject& zh = UiNode(panel, "Chinese", {0.5f, 1.0f}, {0, -50}, {370, 60});
  Label(zh, "声音:开  设置  重试", 36, {0.1f, 0.1f, 0.1f, 1}, 3);
  SceneObject& ja = UiNode(panel, "Japanese", {0.5f, 1.0f}, {0, -160}, {370, 140});
  Label(ja, "ためパンチ・走る\nひらがな カタカナ 漢字", 34, {0.6f, 0.05f, 0.1f, 1}, 3);
  SceneObject& fit = UiNode(panel, "BestFit", {0.5f, 0.0f}, {0, 40}, {370, 50});
  host::UiText& fitted = Label(fit, "自动缩放的长文本 best fit shrinks to the box", 40, {0.1f, 0.3f, 0.6f, 1}, 4);
  fitted.bestFit = true;
  fitted.minSize = 12;
  fitted.maxSize = 40;

  SceneObject& frame = UiNode(canvasObject, "Preview", {1.0f, 0.0f}, {-160, 160}, {268, 268});
  frame.AddComponent<host::UiImage>().color = {1, 1, 1, 1};
  SceneObject& picture = UiNode(frame, "Picture", {0.5f, 0.5f}, {0, 0}, {256, 256});
  auto& raw = picture.AddComponent<host::UiRawImage>();
  raw.camera = context.scene.Find("World/Preview Camera")->GetComponent<host::SceneCamera>();

  // A hit-point bar and a cooldown pie.
  SceneObject& bar = UiNode(canvasObject, "HpBar", {0.5f, 1.0f}, {0, -220}, {400, 28});
  bar.AddComponent<host::UiImage>().color = {0.15f, 0.15f, 0.2f, 0.85f};
  SceneObject& fill = UiNode(bar, "Fill", {0.5f, 0.5f}, {0, 0}, {392, 20});
  auto& hp = fill.AddComponent<host::UiImage>();
  hp.color = {0.3f, 0.9f, 0.35f, 1};
  hp.imageType = host::ImageType::Filled;
  hp.fillAmount = 0.65f;
  SceneObject& pie = UiNode(canvasObject, "Pie", {0.0f, 1.0f}, {90, -320}, {110, 110});
  auto& radial = pie.AddComponent<host::UiImage>();
  radial.color = {1.0f, 0.55f, 0.1f, 0.9f};
  radial.imageType = host::ImageType::Filled;
  radial.fillMethod = host::FillMethod::Radial360;
  radial.fillOrigin = 2;
  radial.fillAmount = 0.7f;
}

void BuildShowcase(host::HostContext& context) {
  BuildStage(context);
  BuildInterface(context);
}

const app::DeveloperSceneRegistrar kShowcase{
    "showcase", "the renderer and the interface: shapes, light, shadow, fog, sparks, line, trail, text",
    &BuildShowcase};

}  // namespace
