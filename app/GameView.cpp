/*
 * Creates a main camera and a canvas with one status line, then refreshes both from the level's
 * data. The constructor builds the objects with a default view; Update moves the camera to the
 * level's rig and rewrites the text. The scene owns both objects, and Update checks its references
 * to them each time, since either may be gone.
 */
#include "app/GameView.h"

#include "frame/Level.h"
#include "frame/LevelUtil.h"
#include "frame/PlainHud.h"
#include "frame/PlainRig.h"
#include "frame/records/Data.h"
#include "host/scene_camera.h"
#include "host/ui.h"

namespace app {

namespace {

/// Layer of the interface: the 3D picture leaves it out.
constexpr int kUiLayer = 5;
constexpr glm::vec4 kSky{0.62f, 0.74f, 0.88f, 1.0f};

// Puts the main camera where the level's fixed camera is, so what the player
// sees is what the stroke capture casts rays through.
void PlaceCamera(host::SceneObject& camera, const drawfight::Data* data) {
  const drawfight::PlainRig* rig = nullptr;
  // The cast gives null for a rig of another kind, and the default rig then supplies the view.
  if (data) rig = dynamic_cast<const drawfight::PlainRig*>(drawfight::LevelUtil::Rig(*data));
  static const drawfight::PlainRig kDefault;
  const host::Camera& look = (rig ? *rig : kDefault).Camera();
  camera.SetPosition(look.position);
  camera.SetRotation(look.rotation);
  if (auto* scene = camera.GetComponent<host::SceneCamera>()) scene->fieldOfView = look.fieldOfView;
}

}  // namespace

GameView::GameView(host::HostContext& context) : context_(context) {
  host::SceneObject& cameraObject = context.scene.CreateObject("Main Camera");
  cameraObject.SetTag("MainCamera");
  auto& camera = cameraObject.AddComponent<host::SceneCamera>();
  camera.backgroundColor = kSky;
  // 1u << 5 is 32; inverting it clears that one bit, so the other 31 layers stay in the picture.
  camera.cullingMask = ~(1u << kUiLayer);
  camera.farClip = 300.f;
  PlaceCamera(cameraObject, nullptr);
  camera_ = &cameraObject;

  host::SceneObject& canvas = context.scene.CreateObject("Status Canvas");
  canvas.SetLayer(kUiLayer);
  canvas.AddComponent<host::RectTransform>();
  canvas.AddComponent<host::Canvas>();
  host::SceneObject& line = canvas.CreateChild("Status");
  line.SetLayer(kUiLayer);
  auto& rect = line.AddComponent<host::RectTransform>();
  rect.anchorMin = rect.anchorMax = {0.5f, 1.0f};
  rect.anchoredPosition = {0.f, -90.f};
  rect.sizeDelta = {700.f, 130.f};
  auto& text = line.AddComponent<host::UiText>();
  text.fontSize = 40.f;
  text.alignment = 4;  // middle centre
  text.color = {1.f, 1.f, 1.f, 1.f};
  text.outlineWidth = 3.f;
  text.outlineColor = {0.1f, 0.1f, 0.2f, 1.f};
  text.bestFit = true;
  text.maxSize = 40.f;
  text_ = &line;
}

void GameView::Update(const drawfight::Data* data) {
  // The camera is placed even without data, at the default view, while the text keeps its last
  // words.
  if (host::SceneObject* camera = camera_.Get()) PlaceCamera(*camera, data);
  host::SceneObject* line = text_.Get();
  if (!line || !data) return;
  if (auto* text = line->GetComponent<host::UiText>()) text->text = drawfight::StatusLine(*data);
}

}  // namespace app
