/*
 * Draws the service's debug menu and frame-rate view as scene objects. Update runs the whole flow:
 * it builds the objects once, when a tool first exists, then copies visibility and text from the
 * service's tools into them. Button presses go the other way, changing the menu's state, which the
 * next Update shows.
 */
#include "services/DebugOverlay.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "services/SystemService.h"

namespace corvel::hypercasual {

namespace {

constexpr int kInterfaceLayer = 5;

// Makes a child with the interface layer set on it directly, as each object here gets its own
// layer.
host::SceneObject& Child(host::SceneObject& parent, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                         glm::vec2 position, glm::vec2 sizeDelta, glm::vec2 pivot) {
  host::SceneObject& object = parent.CreateChild(name);
  object.SetLayer(kInterfaceLayer);
  auto& rect = object.AddComponent<host::RectTransform>();
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  rect.pivot = pivot;
  rect.anchoredPosition = position;
  rect.sizeDelta = sizeDelta;
  return object;
}

host::UiText& Text(host::SceneObject& object, float size, int alignment) {
  auto& text = object.AddComponent<host::UiText>();
  text.fontSize = size;
  text.alignment = alignment;
  text.color = {1.f, 1.f, 1.f, 1.f};
  text.outlineWidth = 2.f;
  return text;
}

/// A labelled button at the bottom of the panel; returns its label.
host::UiText& MenuButton(host::SceneObject& panel, const char* name, float x, std::function<void()> onClick) {
  host::SceneObject& object = Child(panel, name, {0.5f, 0.f}, {0.5f, 0.f}, {x, 40.f}, {260.f, 90.f}, {0.5f, 0.f});
  object.AddComponent<host::UiImage>().color = {0.25f, 0.3f, 0.4f, 1.f};
  object.AddComponent<host::Button>().AddListener(std::move(onClick));
  host::SceneObject& label = Child(object, "Label", {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {0.f, 0.f}, {0.5f, 0.5f});
  return Text(label, 34.f, 4);
}

}  // namespace

void DebugOverlay::Build(SystemService& service) {
  host::SceneObject& root = _context.scene.CreateObject("DebugTools");
  root.SetLayer(kInterfaceLayer);
  root.AddComponent<host::Canvas>().sortingOrder = kSortingOrder;
  root.AddComponent<host::RectTransform>();
  // A set root is what tells Update that the objects have been built.
  _root = &root;

  host::SceneObject& fps = Child(root, "FpsView", {0.f, 0.f}, {0.f, 0.f}, {16.f, 16.f}, {320.f, 130.f}, {0.f, 0.f});
  _fpsText = &Text(fps, 28.f, 0);
  _fps = &fps;

  host::SceneObject& menu = Child(root, "DebugMenu", {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {-60.f, -360.f}, {0.5f, 0.5f});
  menu.AddComponent<host::UiImage>().color = {0.05f, 0.06f, 0.1f, 0.88f};
  host::SceneObject& lines = Child(menu, "Lines", {0.f, 0.f}, {1.f, 1.f}, {0.f, 60.f}, {-60.f, -180.f}, {0.5f, 0.5f});
  _menuText = &Text(lines, 32.f, 0);
  // The buttons keep this pointer, so the service must outlive them. They ask for the menu at each
  // press instead of holding it, which covers a menu that is null by then.
  SystemService* s = &service;
  _toggleText = &MenuButton(menu, "FpsToggle", -150.f, [s] {
    if (DebugMenu* m = s->Menu()) m->OnToggleFpsView(!m->FpsViewOn());
  });
  MenuButton(menu, "CloseButton", 150.f, [s] {
    if (DebugMenu* m = s->Menu()) m->OnClickClose();
  }).text = "Close";
  _menu = &menu;
}

void DebugOverlay::Update(SystemService& service) {
  DebugMenu* menu = service.Menu();
  FpsView* fps = service.Fps();
  // Leaving before the build means no canvas is created while the service has neither tool.
  if (!menu && !fps) return;
  if (!_root) Build(service);
  const bool fpsShown = fps && fps->Shown();
  _fps->SetActive(fpsShown);
  if (fpsShown && _fpsText) _fpsText->text = fps->Text(service.ScreenSize(), service.ScreenDpi());
  const bool menuShown = menu && menu->Visible();
  _menu->SetActive(menuShown);
  // Text is composed only while the panel is shown, so a hidden menu costs no string work.
  if (menuShown && _menuText) {
    _menuText->text = menu->VersionsText() + "\n" + menu->TestGroupText() + "\n" + menu->ResolutionText();
    if (_toggleText) _toggleText->text = menu->FpsViewOn() ? "FPS view: on" : "FPS view: off";
  }
}

}  // namespace corvel::hypercasual
