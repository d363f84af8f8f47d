// "widgets": the interface toolkit at work on its own: a leaderboard window
// that fades in, a scrolling list of rows (vertical layout, content fitted,
// masked), a grid of skill slots, a sound switch and a close button that
// fades the window out and a button that opens it again. Headless runs get a
// scripted finger: at 1 s it flicks the list, at 2.5 s it presses the sound
// switch, at 3.5 s it closes the window and at 4.5 s it opens it again.
#include <string>
#include <vector>

#include "app/DeveloperScenes.h"
#include "platform/format.h"
#include "engine/render/screen.h"
#include "engine/ui/ui.h"

namespace {

using host::SceneObject;

SceneObject& Node(SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at, glm::vec2 size) {
  SceneObject& o = parent.CreateChild(name);
  o.SetLayer(5);
  auto& rect = o.AddComponent<host::RectTransform>();
  rect.anchorMin = rect.anchorMax = anchor;
  rect.anchoredPosition = at;
  rect.sizeDelta = size;
  return o;
}

host::UiImage& Picture(SceneObject& o, const char* sprite, glm::vec4 color, float border = 0.0f) {
  auto& image = o.AddComponent<host::UiImage>();
  image.sprite = sprite;
  image.color = color;
  if (border > 0.0f) {
    image.imageType = host::ImageType::Sliced;
    image.border = glm::vec4(border);
    image.borderScale = 0.5f;
  }
  return image;
}

host::UiText& Caption(SceneObject& o, const std::string& text, float size, glm::vec4 color, int alignment = 4) {
  auto& label = o.AddComponent<host::UiText>();
  label.text = text;
  label.fontSize = size;
  label.color = color;
  label.alignment = alignment;
  return label;
}

// One leaderboard row: rank, name and score on a rounded strip.
void Row(SceneObject& list, int rank) {
  SceneObject& row = Node(list, "Row", {0.5f, 0.5f}, {0, 0}, {520, 84});
  const bool mine = rank == 7;
  Picture(row, "Sprites/Ui/Button", mine ? glm::vec4(1.0f, 0.85f, 0.35f, 1) : glm::vec4(0.92f, 0.94f, 1.0f, 1), 48);
  Caption(Node(row, "Rank", {0, 0.5f}, {50, 2}, {70, 60}), std::to_string(rank), 36, {0.2f, 0.25f, 0.45f, 1});
  static const char* const kNames[] = {"小林", "たけし", "Mika", "王强", "さくら", "Leo", "你", "Aiko", "陈晨", "Ren"};
  Caption(Node(row, "Name", {0, 0.5f}, {200, 2}, {200, 60}), kNames[(rank - 1) % 10], 34, {0.15f, 0.15f, 0.2f, 1},
          3);
  Caption(Node(row, "Score", {1, 0.5f}, {-90, 2}, {150, 60}), host::Format("关卡{0}", 60 - rank * 3), 30,
          {0.35f, 0.35f, 0.45f, 1}, 5);
}

// A scripted finger for headless pictures: one event per listed frame.
class ScriptedFinger : public host::Component {
 public:
  struct Step {
    int frame;
    host::PointerEvent event;
  };
  std::vector<Step> steps;

  void Update() override {
    ++frame_;
    host::HostContext& context = host::HostContext::Current();
    for (const Step& s : steps)
      if (s.frame == frame_) host::UiEventSystem::Of(context).Handle(context, s.event);
  }

 private:
  int frame_ = 0;
};

void BuildWidgets(host::HostContext& context) {
  host::Screen::Of(context).antiAliasing = 4;
  SceneObject& canvasObject = context.scene.CreateObject("Canvas");
  canvasObject.SetLayer(5);
  canvasObject.AddComponent<host::RectTransform>();
  canvasObject.AddComponent<host::Canvas>();
  SceneObject& backdrop = Node(canvasObject, "Backdrop", {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto& back = *backdrop.GetComponent<host::RectTransform>();
  back.anchorMin = {0, 0};
  back.anchorMax = {1, 1};
  Picture(backdrop, "", {0.20f, 0.26f, 0.42f, 1}).raycastTarget = false;
  SceneObject& safe = Node(canvasObject, "Safe", {0.5f, 0.5f}, {0, 0}, {0, 0});
  safe.AddComponent<host::SafeArea>();

  // The button that opens the window again.
  SceneObject& open = Node(safe, "Open", {0.5f, 0.0f}, {0, 120}, {300, 96});
  Picture(open, "Sprites/Ui/Button", {0.95f, 0.55f, 0.25f, 1}, 48);
  Caption(Node(open, "Caption", {0.5f, 0.5f}, {0, 3}, {260, 70}), "排行榜", 40, {1, 1, 1, 1}).outlineWidth = 2.0f;
  auto& openButton = open.AddComponent<host::Button>();

  // The window: shadow, panel, title, close button.
  SceneObject& window = Node(safe, "Window", {0.5f, 0.5f}, {0, 60}, {620, 960});
  auto& group = window.AddComponent<host::CanvasGroup>();
  group.alpha = 0.0f;
  Picture(Node(window, "Shadow", {0.5f, 0.5f}, {0, -10}, {668, 1008}), "Sprites/Ui/Shadow", {1, 1, 1, 0.5f}, 60)
      .borderScale = 1.0f;
  Picture(Node(window, "Panel", {0.5f, 0.5f}, {0, 0}, {620, 960}), "Sprites/Ui/Panel", {1, 1, 1, 1}, 44);
  Caption(Node(window, "Title", {0.5f, 1.0f}, {0, -70}, {400, 80}), "排行榜", 52, {0.2f, 0.25f, 0.45f, 1});
  SceneObject& close = Node(window, "Close", {1.0f, 1.0f}, {-64, -64}, {76, 76});
  Picture(close, "Sprites/Ui/Circle", {0.9f, 0.3f, 0.3f, 1});
  Picture(Node(close, "Icon", {0.5f, 0.5f}, {0, 0}, {40, 40}), "Sprites/Ui/Close", {1, 1, 1, 1}).raycastTarget = false;
  auto& closeButton = close.AddComponent<host::Button>();

  // The scrolling list: a masked viewport, a content column sized to its rows.
  SceneObject& view = Node(window, "List", {0.5f, 1.0f}, {0, -390}, {560, 470});
  Picture(view, "Sprites/Ui/Panel", {0.85f, 0.88f, 0.95f, 1}, 44);
  view.AddComponent<host::RectMask2D>();
  SceneObject& content = Node(view, "Content", {0.5f, 1.0f}, {0, 0}, {0, 0});
  auto& contentRect = *content.GetComponent<host::RectTransform>();
  contentRect.anchorMin = {0, 1};
  contentRect.anchorMax = {1, 1};
  contentRect.pivot = {0.5f, 1};
  auto& column = content.AddComponent<host::VerticalLayoutGroup>();
  column.padding = {0, 0, 16, 16};
  column.spacing = 10.0f;
  column.childAlignment = 1;
  content.AddComponent<host::ContentSizeFitter>().verticalFit = 2;
  for (int rank = 1; rank <= 20; ++rank) Row(content, rank);
  auto& scroll = view.AddComponent<host::ScrollRect>();
  scroll.content = &contentRect;
  scroll.horizontal = false;

  // A grid of skill slots.
  SceneObject& grid = Node(window, "Skills", {0.5f, 0.0f}, {0, 220}, {560, 192});
  auto& cells = grid.AddComponent<host::GridLayoutGroup>();
  cells.cellSize = {88, 88};
  cells.spacing = {16, 16};
  cells.childAlignment = 4;
  const glm::vec4 hues[] = {{0.95f, 0.45f, 0.3f, 1}, {0.3f, 0.7f, 0.95f, 1}, {0.45f, 0.85f, 0.4f, 1},
                            {0.95f, 0.8f, 0.25f, 1}, {0.7f, 0.45f, 0.95f, 1}};
  for (int i = 0; i < 10; ++i) {
    SceneObject& slot = Node(grid, "Slot", {0.5f, 0.5f}, {0, 0}, {88, 88});
    Picture(slot, "Sprites/Ui/Circle", i < 6 ? hues[i % 5] : glm::vec4(0.75f, 0.75f, 0.8f, 1));
    Picture(Node(slot, "Ring", {0.5f, 0.5f}, {0, 0}, {88, 88}), "Sprites/Ui/Ring", {1, 1, 1, 0.9f}).raycastTarget =
        false;
  }

  // The sound switch: its icon and caption follow the setting.
  SceneObject& sound = Node(window, "Sound", {0.5f, 0.0f}, {0, 65}, {300, 84});
  Picture(sound, "Sprites/Ui/Button", {0.30f, 0.78f, 0.45f, 1}, 48);
  host::UiImage& speaker = Picture(Node(sound, "Icon", {0, 0.5f}, {50, 2}, {48, 48}), "Sprites/Ui/SoundOn", {1, 1, 1, 1});
  speaker.raycastTarget = false;
  host::UiText& soundCaption = Caption(Node(sound, "Caption", {0.5f, 0.5f}, {30, 2}, {200, 60}), "声音:开", 36,
                                       {1, 1, 1, 1});
  auto& soundButton = sound.AddComponent<host::Button>();
  host::Ref<host::UiImage> speakerRef = &speaker;
  host::Ref<host::UiText> captionRef = &soundCaption;
  host::Ref<host::UiImage> plateRef = sound.GetComponent<host::UiImage>();
  soundButton.AddListener([speakerRef, captionRef, plateRef] {
    if (!speakerRef || !captionRef || !plateRef) return;
    const bool on = speakerRef->sprite == "Sprites/Ui/SoundOff";
    speakerRef->sprite = on ? "Sprites/Ui/SoundOn" : "Sprites/Ui/SoundOff";
    captionRef->text = on ? "声音:开" : "声音:关";
    plateRef->color = on ? glm::vec4(0.30f, 0.78f, 0.45f, 1) : glm::vec4(0.6f, 0.6f, 0.65f, 1);
  });

  // Opening and closing with transitions, run by the canvas (above the window it hides).
  host::Ref<host::CanvasGroup> windowGroup = &group;
  host::Ref<host::SceneObject> canvasRef = &canvasObject;
  closeButton.AddListener([windowGroup, canvasRef] {
    if (!canvasRef) return;
    host::Routine hide = host::CoHide(windowGroup, 0.3f);
    host::RoutineRunner::On(*canvasRef).StartRoutine(std::move(hide));
  });
  openButton.AddListener([windowGroup, canvasRef] {
    if (!canvasRef) return;
    host::Routine show = host::CoShow(windowGroup, 0.3f);
    host::RoutineRunner::On(*canvasRef).StartRoutine(std::move(show));
    host::Routine pop = host::CoScale(&windowGroup->Object(), glm::vec3(1.0f), 0.35f);
    windowGroup->Object().SetLocalScale(glm::vec3(0.85f));
    host::RoutineRunner::On(*canvasRef).StartRoutine(std::move(pop));
  });
  openButton.Click();

  // The scripted finger, in screen pixels of the reference screen (canvas units at scale 1).
  auto& finger = canvasObject.AddComponent<ScriptedFinger>();
  using Kind = host::PointerEvent::Kind;
  const float k = host::CanvasScaleFactor(glm::vec2(host::Screen::Of(context).size), {720, 1280}, 0.5f);
  auto at = [k](float x, float y) { return glm::vec2(x, y) * k; };
  int frame = 60;
  glm::vec2 p = at(360, 560);
  finger.steps.push_back({frame, {Kind::Down, p.x, p.y}});
  for (int i = 1; i <= 6; ++i) {
    p = at(360, 560 + 40.0f * static_cast<float>(i));
    finger.steps.push_back({frame + i, {Kind::Move, p.x, p.y}});
  }
  finger.steps.push_back({frame + 7, {Kind::Up, p.x, p.y}});
  const glm::vec2 soundAt = at(360, 640 + 60 - 480 + 65);  // the window's bottom edge + the switch's offset
  finger.steps.push_back({150, {Kind::Down, soundAt.x, soundAt.y}});
  finger.steps.push_back({151, {Kind::Up, soundAt.x, soundAt.y}});
  const glm::vec2 closeAt = at(360 + 310 - 64, 640 + 60 + 480 - 64);
  finger.steps.push_back({210, {Kind::Down, closeAt.x, closeAt.y}});
  finger.steps.push_back({211, {Kind::Up, closeAt.x, closeAt.y}});
  const glm::vec2 openAt = at(360, 120);
  finger.steps.push_back({270, {Kind::Down, openAt.x, openAt.y}});
  finger.steps.push_back({271, {Kind::Up, openAt.x, openAt.y}});
}

const app::DeveloperSceneRegistrar kWidgets{
    "widgets",
    "the interface toolkit: a window fading in, a scrolling list, a grid, a sound switch, closing and opening",
    &BuildWidgets};

}  // namespace
