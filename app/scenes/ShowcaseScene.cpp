// "showcase": everything the renderer and the interface can draw, built from
// scene objects and components: a lit, shadowed, fogged stage with the basic
// shapes, sparks, a stroke line, a trail, a live camera preview, and the
// interface with Chinese and Japanese text.
#include <cmath>
#include <numbers>

#include "app/DeveloperScenes.h"
#include "app/scenes/SceneShapes.h"
#include "platform/format.h"
#include "engine/render/scene_render.h"
#include "engine/render/screen.h"
#include "engine/ui/ui.h"

namespace {

using app::Shape;
using host::SceneObject;

// Circles its object round a centre (the trail's head).
class Orbit : public host::Component {
 public:
  // World space: Update writes the result with SetPosition, so a parent's movement does not shift
  // the circle.
  glm::vec3 centre{0.0f};
  float radius = 1.0f;
  float speed = 3.0f;  ///< radians per second
  void Update() override {
    // The angle comes from the clock itself, not from a running sum, so the path is the same at
    // any frame rate. Changing speed during play makes the object jump, because the whole elapsed
    // time is multiplied by the new value.
    const float a = static_cast<float>(host::HostContext::Current().time.time) * speed;
    // Height swings at twice the angle, giving two rises and two dips of 0.4 per turn: at a = 0
    // the object is level with the centre, at a = pi/4 it is 0.4 above.
    Object().SetPosition(centre + glm::vec3(radius * std::cos(a), 0.4f * std::sin(2.0f * a), radius * std::sin(a)));
  }
};

// Bursts its particle system every `period` seconds (hits on a loop).
class Repeater : public host::Component {
 public:
  float period = 0.6f;  ///< seconds; the two-second picture of --frames 120 catches a burst 0.2 s old
  void Update() override {
    elapsed_ += host::HostContext::Current().time.deltaTime;
    if (elapsed_ < period) return;
    // Taking off one period keeps the overshoot, so bursts do not drift: 0.61 leaves 0.01 for the
    // next round. One frame gives at most one burst; time beyond a further period is caught up in
    // the following frames.
    elapsed_ -= period;
    if (auto* particles = Object().GetComponent<host::ParticleSystem>()) particles->Emit();
  }

 private:
  float elapsed_ = 0.0f;
};

// Slides its renderer's texture along v (a moving walkway): a material instance with a scrolling offset.
class ScrollTexture : public host::Component {
 public:
  float speed = 0.5f;  ///< texture repeats per second
  void Update() override {
    if (auto* r = Object().GetComponent<host::MeshRenderer>()) {
      // Scaled by frame time, so 0.5 slides the texture by one whole repeat in 2 s at any frame
      // rate. The offset is not wrapped and keeps growing while the scene runs.
      r->MaterialInstance().textureOffset.y += speed * host::HostContext::Current().time.deltaTime;
    }
  }
};

// Bursts every particle system of its object and children every `period` seconds (a loaded hit effect).
class EffectLoop : public host::Component {
 public:
  float period = 1.0f;  ///< seconds; bursts at 0.9, 1.9, ... so frame 120 shows one in flight
  void Update() override {
    elapsed_ += host::HostContext::Current().time.deltaTime;
    if (elapsed_ < period) return;
    elapsed_ -= period;
    for (auto* particles : Object().GetComponentsInChildren<host::ParticleSystem>()) particles->Emit();
  }

 private:
  // The head start of 0.1 s puts the first burst at 0.9 s instead of 1.0. At 2.0 s the burst from
  // 1.9 s is then 0.1 s old; starting from zero, a burst would only just be due.
  float elapsed_ = 0.1f;
};

// Hangs the whole 3D stage under "World". Both that name and "Preview Camera" are looked up again
// by BuildPreview, so renaming either means changing the path there.
void BuildStage(host::HostContext& context) {
  SceneObject& world = context.scene.CreateObject("World");
  auto& settings = world.AddComponent<host::RenderSettings>();
  settings.ambient = {0.38f, 0.40f, 0.48f};
  settings.fog = true;
  settings.fogMode = host::FogMode::Linear;
  // The same colour as the main camera's background, so distant pillars melt into the sky instead
  // of ending at a visible edge. Keep the two equal.
  settings.fogColor = {0.72f, 0.80f, 0.90f, 1.0f};
  settings.fogStart = 12.0f;
  // The camera stands at z = 9, so the pillar rows are about 13 to 55 units away along z; the last
  // two, at 49 and 55, lie beyond the end of the fog.
  settings.fogEnd = 45.0f;

  SceneObject& sun = world.CreateChild("Sun");
  // quatLookAtRH turns -z towards the given direction, while a light shines along its object's +z.
  // The half turn about y swaps the two; without it the sun would shine upwards.
  sun.SetRotation(glm::quatLookAtRH(glm::normalize(glm::vec3(-0.5f, -1.0f, -0.6f)), {0, 1, 0}) *
                  glm::angleAxis(std::numbers::pi_v<float>, glm::vec3(0, 1, 0)));
  auto& light = sun.AddComponent<host::SceneLight>();
  light.color = {1.0f, 0.96f, 0.88f};
  light.shadowCenter = {0, 0, -2};
  // The basic shapes stand between z = -1.5 and 2.6, well within 9 units of the centre at z = -2.
  // Pillars from z = -16 backwards lie outside that radius.
  light.shadowRadius = 9.0f;

  SceneObject& cameraObject = world.CreateChild("Main Camera");
  cameraObject.SetTag("MainCamera");
  auto& camera = cameraObject.AddComponent<host::SceneCamera>();
  camera.backgroundColor = {0.72f, 0.80f, 0.90f, 1.0f};
  // Bit 5 has to match the layer set in UiNode and BuildInterface; the preview camera below uses
  // the same mask.
  camera.cullingMask = ~(1u << 5);  // the interface layer is not part of the 3D picture
  // Serves only to work out a pose: LookAt turns an eye point and a target into the position and
  // rotation copied to the scene object.
  host::Camera look;
  look.LookAt({0.0f, 3.2f, 9.0f}, {0.0f, 1.3f, 0.0f});
  cameraObject.SetPosition(look.position);
  cameraObject.SetRotation(look.rotation);

  SceneObject& ground = Shape(world, "Ground", "Plane", {0, 0, -20}, {1.4f, 1, 6}, {0.80f, 0.86f, 0.74f, 1});
  ground.GetComponent<host::MeshRenderer>()->castShadows = false;
  for (int i = 0; i < 8; ++i) {
    // Rows run from z = -4 to z = -46 in steps of 6, giving the fog something to act on at every
    // depth.
    const float z = -4.0f - 6.0f * static_cast<float>(i);
    Shape(world, "Pillar", "Box", {-4.5f, 1.5f, z}, {1, 3, 1}, {0.9f, 0.55f, 0.3f, 1});
    Shape(world, "Pillar", "Box", {4.5f, 1.5f, z}, {1, 3, 1}, {0.3f, 0.55f, 0.9f, 1});
  }
  // A striped walkway down the middle, its texture tiled and sliding towards the camera.
  SceneObject& road = Shape(world, "Walkway", "Plane", {0, 0.01f, -12}, {0.22f, 1, 2.4f}, {1, 1, 1, 1});
  // Shape adds a MeshRenderer to every object it makes, so the lookup can be dereferenced
  // directly.
  auto& roadRenderer = *road.GetComponent<host::MeshRenderer>();
  roadRenderer.material = "Materials/Stripes";
  roadRenderer.SetSharedMaterial(host::LoadSharedMaterial("Materials/Stripes"));
  // Twelve repeats along the walkway and one across. Tiling and tint are set after the shared
  // material is assigned, and go to this renderer's instance.
  roadRenderer.MaterialInstance().textureScale = {1.0f, 12.0f};
  roadRenderer.MaterialInstance().color = {0.95f, 0.9f, 0.8f, 1};
  roadRenderer.castShadows = false;
  // ScrollTexture looks for the renderer on its own object, so it belongs on the walkway itself.
  road.AddComponent<ScrollTexture>();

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
  // The bound is inclusive: 41 points make 40 segments, and t reaches exactly 1 at the right end.
  for (int i = 0; i <= 40; ++i) {
    const float t = static_cast<float>(i) / 40.0f;
    // x runs from -2.5 to 2.5. Half a sine wave lifts y from 1.2 at both ends to 3.0 at i = 20.
    line.positions.push_back({-2.5f + 5.0f * t, 1.2f + 1.8f * std::sin(t * std::numbers::pi_v<float>), 2.0f});
  }
  line.startWidth = 0.22f;
  line.endWidth = 0.06f;
  line.startColor = {1.0f, 0.95f, 0.3f, 1.0f};
  line.endColor = {1.0f, 0.3f, 0.1f, 0.7f};

  // A streak circling the glowing sphere.
  SceneObject& comet = world.CreateChild("Comet");
  auto& orbit = comet.AddComponent<Orbit>();
  // Repeats the position of the "Glow" sphere; move both together or the streak circles empty
  // space.
  orbit.centre = {0.0f, 2.6f, -1.5f};
  orbit.radius = 1.4f;
  orbit.speed = 4.0f;
  auto& trail = comet.AddComponent<host::TrailRenderer>();
  // In 0.5 s the head, at 4 radians per second, covers 2 radians, about a third of its circle.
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
  // Gives a burst right at the start; the first one from Repeater comes only after its full period
  // of 0.6 s.
  particles.Emit();
  sparks.AddComponent<Repeater>();

  // The game's own hit effect, loaded from its template, over the blue sphere.
  if (SceneObject* hit = host::Instantiate(context.Templates(), "Effects/Attack1", &world)) {
    // Reached only if the template could be instantiated; otherwise the stage is built without
    // this effect. x and z are those of the blue sphere, and y is 0.7 above its centre.
    hit->SetPosition({-0.6f, 1.2f, 1.6f});
    hit->AddComponent<EffectLoop>();
  }

  // A second camera looks down at the stage into a texture (the reward window's live preview).
  SceneObject& preview = world.CreateChild("Preview Camera");
  host::Camera down;
  down.LookAt({0.0f, 7.0f, 4.0f}, {0.0f, 0.5f, 0.5f});
  preview.SetPosition(down.position);
  preview.SetRotation(down.rotation);
  auto& previewCamera = preview.AddComponent<host::SceneCamera>();
  // A square target for the square picture in BuildPreview, so the image is not stretched there.
  previewCamera.targetTextureSize = {256, 256};
  previewCamera.backgroundColor = {0.15f, 0.15f, 0.2f, 1.0f};
  previewCamera.depth = -1;
  previewCamera.cullingMask = ~(1u << 5);
}

// Creates an interface child pinned to one point of its parent: anchor is a fraction of the
// parent's rectangle with +y up, so {0, 1} is the top left corner and a negative y in position
// moves down from it.
SceneObject& UiNode(SceneObject& parent, const char* name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  SceneObject& o = parent.CreateChild(name);
  o.SetLayer(5);
  auto& rect = o.AddComponent<host::RectTransform>();
  // With both anchors at the same point the node does not stretch with its parent, and sizeDelta
  // is its full size.
  rect.anchorMin = rect.anchorMax = anchor;
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return o;
}

// Adds a text to an existing node and returns it, so that callers can set outline or best fit
// afterwards. Alignment 4 is middle centre.
host::UiText& Label(SceneObject& o, const std::string& text, float size, glm::vec4 color, int alignment) {
  auto& label = o.AddComponent<host::UiText>();
  label.text = text;
  label.fontSize = size;
  label.color = color;
  label.alignment = alignment;
  return label;
}

host::UiImage& Sprite(SceneObject& o, const char* sprite, glm::vec4 color, glm::vec4 border = glm::vec4(0.0f)) {
  auto& image = o.AddComponent<host::UiImage>();
  image.sprite = sprite;
  image.color = color;
  // A border with any non-zero component turns the image into a sliced one, whose corners keep
  // their shape when it is stretched; the default zero border leaves the image type alone.
  if (border != glm::vec4(0.0f)) {
    image.imageType = host::ImageType::Sliced;
    image.border = border;
    // A default for sliced images; callers wanting another scale overwrite it through the returned
    // reference, as the coin pill does.
    image.borderScale = 0.5f;
  }
  return image;
}

// A round button with a white icon on a coloured disc.
void RoundButton(SceneObject& row, const char* name, const char* icon, glm::vec4 color) {
  // The zero position is only a placeholder: the row's layout group places the buttons. Two of 96
  // with the spacing of 20 take 212 of the row's 220 units.
  SceneObject& button = UiNode(row, name, {0.5f, 0.5f}, {0, 0}, {96, 96});
  Sprite(button, "Sprites/Ui/Circle", color);
  button.AddComponent<host::Button>();
  SceneObject& glyph = UiNode(button, "Icon", {0.5f, 0.5f}, {0, 0}, {60, 60});
  // The icon covers the middle of the disc; as a raycast target it would take presses meant for
  // the button beneath it.
  Sprite(glyph, icon, {1, 1, 1, 1}).raycastTarget = false;
}

void BuildTopBar(SceneObject& safe) {
  // Coins: a dark pill with the coin and the count.
  SceneObject& coins = UiNode(safe, "Coins", {0.0f, 1.0f}, {150, -64}, {250, 72});
  Sprite(coins, "Sprites/Ui/Pill", {0.08f, 0.10f, 0.18f, 0.55f}, {20, 20, 20, 20}).borderScale = 1.0f;
  SceneObject& coin = UiNode(coins, "Coin", {0.0f, 0.5f}, {38, 0}, {64, 64});
  Sprite(coin, "Sprites/Ui/Coin", {1, 1, 1, 1});
  SceneObject& count = UiNode(coins, "Count", {0.0f, 0.5f}, {145, 0}, {150, 60});
  host::UiText& amount = Label(count, "12,300", 40, {1.0f, 0.92f, 0.55f, 1}, 3);
  amount.outlineWidth = 2.0f;

  // Settings and retry, laid out by a row.
  SceneObject& buttons = UiNode(safe, "Buttons", {1.0f, 1.0f}, {-130, -70}, {220, 100});
  auto& row = buttons.AddComponent<host::HorizontalLayoutGroup>();
  row.spacing = 20.0f;
  row.childAlignment = 5;
  RoundButton(buttons, "Retry", "Sprites/Ui/Retry", {0.95f, 0.45f, 0.25f, 1});
  RoundButton(buttons, "Settings", "Sprites/Ui/Gear", {0.25f, 0.35f, 0.55f, 0.9f});
}

void BuildLevelHeader(SceneObject& safe) {
  SceneObject& title = UiNode(safe, "Level", {0.5f, 1.0f}, {0, -190}, {700, 110});
  host::UiText& level = Label(title, host::Format("关卡{0}", 12), 76, {1, 1, 1, 1}, 4);
  level.outlineWidth = 4.0f;
  level.outlineColor = {0.12f, 0.12f, 0.30f, 1.0f};
  // Set before the routine is made, so the title grows from 0.3 to full size in half a second.
  title.SetLocalScale(glm::vec3(0.3f));
  host::Routine pop = host::CoScale(&title, glm::vec3(1.0f), 0.5f);
  // The routine is moved into the runner, so pop must not be used after this line.
  host::RoutineRunner::On(title).StartRoutine(std::move(pop));

  // The hit-point bar: a dark pill frame with a green pill filled to 65 %.
  SceneObject& bar = UiNode(safe, "HpBar", {0.5f, 1.0f}, {-40, -280}, {420, 40});
  Sprite(bar, "Sprites/Ui/Pill", {0.10f, 0.10f, 0.16f, 0.85f}, {20, 20, 20, 20}).borderScale = 1.0f;
  // Leaves an even rim of 6 units inside the 420 by 40 frame.
  SceneObject& fill = UiNode(bar, "Fill", {0.5f, 0.5f}, {0, 0}, {408, 28});
  host::UiImage& hp = Sprite(fill, "Sprites/Ui/Pill", {0.35f, 0.92f, 0.40f, 1}, {20, 20, 20, 20});
  hp.borderScale = 0.7f;
  // Has to follow the Sprite call, which made the image sliced because a border was passed.
  hp.imageType = host::ImageType::Filled;
  hp.fillAmount = 0.65f;
  SceneObject& combo = UiNode(safe, "Combo", {1.0f, 1.0f}, {-90, -280}, {150, 70});
  host::UiText& hits = Label(combo, host::Format("{0} 击! ", 3), 50, {1.0f, 0.85f, 0.2f, 1.0f}, 5);
  hits.outlineWidth = 3.0f;
  hits.outlineColor = {0.35f, 0.1f, 0.0f, 1.0f};

  // A cooldown: a dark disc, the time left as a radial fill, a ring round it.
  SceneObject& timer = UiNode(safe, "Cooldown", {0.0f, 1.0f}, {80, -380}, {100, 100});
  Sprite(timer, "Sprites/Ui/Circle", {0.08f, 0.10f, 0.18f, 0.55f});
  SceneObject& pie = UiNode(timer, "Left", {0.5f, 0.5f}, {0, 0}, {84, 84});
  host::UiImage& left = Sprite(pie, "Sprites/Ui/Circle", {1.0f, 0.6f, 0.15f, 0.95f});
  left.imageType = host::ImageType::Filled;
  left.fillMethod = host::FillMethod::Radial360;
  left.fillOrigin = 2;
  // A fill of 0.7 covers 252 of the 360 degrees.
  left.fillAmount = 0.7f;
  SceneObject& ring = UiNode(timer, "Ring", {0.5f, 0.5f}, {0, 0}, {100, 100});
  Sprite(ring, "Sprites/Ui/Ring", {1, 1, 1, 0.9f});
}

void BuildSamples(SceneObject& safe) {
  SceneObject& card = UiNode(safe, "Samples", {0.0f, 0.0f}, {226, 208}, {420, 340});
  // 24 units larger than the card on each side and lowered by 8, so the shadow reaches 32 units
  // below the card but only 16 above.
  SceneObject& shadow = UiNode(card, "Shadow", {0.5f, 0.5f}, {0, -8}, {468, 388});
  host::UiImage& shade = Sprite(shadow, "Sprites/Ui/Shadow", {1, 1, 1, 0.45f}, {60, 60, 60, 60});
  shade.borderScale = 1.0f;
  // The shadow reaches past the card, so it must not catch presses around it.
  shade.raycastTarget = false;
  SceneObject& panel = UiNode(card, "Panel", {0.5f, 0.5f}, {0, 0}, {420, 340});
  Sprite(panel, "Sprites/Ui/Panel", {1, 1, 1, 0.94f}, {44, 44, 44, 44});
  panel.AddComponent<host::CanvasGroup>();
  auto& column = panel.AddComponent<host::VerticalLayoutGroup>();
  column.padding = {24, 24, 22, 22};
  // The four rows are 76, 48, 92 and 44 high; with three gaps of 10 and 44 of padding they take
  // 334 of the panel's 340 units. Another row needs a taller card.
  column.spacing = 10.0f;
  column.childAlignment = 1;

  SceneObject& sound = UiNode(panel, "Sound", {0.5f, 0.5f}, {0, 0}, {260, 76});
  Sprite(sound, "Sprites/Ui/Button", {0.30f, 0.78f, 0.45f, 1}, {48, 48, 48, 48});
  sound.AddComponent<host::Button>();
  SceneObject& speaker = UiNode(sound, "Icon", {0.0f, 0.5f}, {44, 2}, {48, 48});
  Sprite(speaker, "Sprites/Ui/SoundOn", {1, 1, 1, 1}).raycastTarget = false;
  SceneObject& caption = UiNode(sound, "Caption", {0.5f, 0.5f}, {28, 2}, {180, 60});
  host::UiText& on = Label(caption, "声音:开", 36, {1, 1, 1, 1}, 4);
  on.outlineWidth = 2.0f;
  on.outlineColor = {0.1f, 0.35f, 0.15f, 1.0f};

  SceneObject& zh = UiNode(panel, "Chinese", {0.5f, 0.5f}, {0, 0}, {372, 48});
  Label(zh, "设置  重试  升级", 34, {0.15f, 0.15f, 0.22f, 1}, 4);
  SceneObject& ja = UiNode(panel, "Japanese", {0.5f, 0.5f}, {0, 0}, {372, 92});
  // The line break makes two lines, hence a box of 92 instead of the 48 used for the Chinese
  // sample.
  Label(ja, "ためパンチ・走る\nひらがな カタカナ 漢字", 32, {0.65f, 0.08f, 0.12f, 1}, 4);
  SceneObject& fit = UiNode(panel, "BestFit", {0.5f, 0.5f}, {0, 0}, {372, 44});
  host::UiText& fitted = Label(fit, "自动缩放的长文本 best fit shrinks to the box", 40, {0.15f, 0.35f, 0.65f, 1}, 4);
  // The text is too long for its box at size 40, so the size may drop as far as 12.
  fitted.bestFit = true;
  fitted.minSize = 12;
  fitted.maxSize = 40;

  // The card rises into place when the scene starts.
  auto& rect = *card.GetComponent<host::RectTransform>();
  // Read before the shift below, because this is the place the slide has to return to.
  const glm::vec2 rest = rect.anchoredPosition;
  // Moves the anchored y from 208 to -192, below the bottom edge the card is anchored to; CoSlide
  // brings it back in 0.6 s.
  rect.anchoredPosition.y -= 400.0f;
  host::Routine rise = host::CoSlide(&rect, rest, 0.6f);
  host::RoutineRunner::On(card).StartRoutine(std::move(rise));
}

void BuildPreview(host::HostContext& context, SceneObject& safe) {
  // The frame is 264 wide and the picture 240, which leaves a rim of 12 units on every side.
  SceneObject& frame = UiNode(safe, "Preview", {1.0f, 0.0f}, {-152, 222}, {264, 264});
  Sprite(frame, "Sprites/Ui/Panel", {1, 1, 1, 1}, {44, 44, 44, 44});
  SceneObject& picture = UiNode(frame, "Picture", {0.5f, 0.5f}, {0, 0}, {240, 240});
  auto& raw = picture.AddComponent<host::UiRawImage>();
  // Needs BuildStage to have run first: the camera is found by its path in the scene and its
  // component is used directly.
  raw.camera = context.scene.Find("World/Preview Camera")->GetComponent<host::SceneCamera>();
}

void BuildInterface(host::HostContext& context) {
  SceneObject& canvasObject = context.scene.CreateObject("Canvas");
  canvasObject.SetLayer(5);
  canvasObject.AddComponent<host::RectTransform>();
  canvasObject.AddComponent<host::Canvas>();
  // The interface groups hang under this node rather than the canvas, so their corner anchors
  // follow the safe area and not the bare screen edge.
  SceneObject& safe = canvasObject.CreateChild("Safe");
  safe.SetLayer(5);
  safe.AddComponent<host::RectTransform>();
  safe.AddComponent<host::SafeArea>();

  BuildTopBar(safe);
  BuildLevelHeader(safe);
  BuildSamples(safe);
  BuildPreview(context, safe);
}

void BuildShowcase(host::HostContext& context) {
  host::Screen::Of(context).antiAliasing = 4;  // the finished look: smooth edges
  // The stage comes first because BuildInterface ends by looking up the preview camera created
  // here.
  BuildStage(context);
  BuildInterface(context);
}

// Constructing this object at program start registers the scene; nothing else refers to
// BuildShowcase, so without it the scene could not be reached.
const app::DeveloperSceneRegistrar kShowcase{
    "showcase", "the renderer and the interface: shapes, light, shadow, fog, sparks, line, trail, text",
    &BuildShowcase};

}  // namespace
