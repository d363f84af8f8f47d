#pragma once
// The interface toolkit: registration of its components and the renderer
// that draws every canvas over the 3D picture. Components and pointer
// dispatch need no graphics library; only UiRenderer draws.
#include <memory>

#include "engine/core/component_registry.h"
#include "engine/core/context.h"
#include "engine/render/scene_render.h"
#include "platform/media/text.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/events.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/routines.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/scroll.h"
#include "engine/ui/transitions.h"

namespace host {

/// Registers "RectTransform", "Canvas", "Image", "RawImage", "Text", "Button",
/// "HorizontalLayoutGroup", "VerticalLayoutGroup", "GridLayoutGroup",
/// "ContentSizeFitter", "ScrollRect", "RectMask2D", "RoutineRunner",
/// "CanvasGroup" and "SafeArea".
void RegisterUiComponents(ComponentRegistry& registry);

/// Every active root canvas of the scene in drawing order (sortingOrder, then scene order).
std::vector<Canvas*> CanvasesInDrawOrder(HostContext& context);

/// Where and how one graphic is drawn and hit.
struct UiDrawState {
  glm::vec4 screenRect{0.0f};           ///< the graphic's rectangle, screen pixels, upright
  UiTurn turn;                          ///< carries the upright picture to the screen (its rotations)
  /// Its masks' clip rectangle on the screen (width < 0: none). A turned mask
  /// clips to the upright bounding box of its turned rectangle.
  glm::vec4 clip{0.0f, 0.0f, -1.0f, -1.0f};
  CanvasGroupState group;               ///< what the canvas groups above it add up to
};

/// Visits the enabled graphics of a canvas in drawing order (layout applied first).
void ForEachGraphic(Canvas& canvas, const std::function<void(UiGraphic&, const UiDrawState&)>& visit);

/// Draws the interface: appends every canvas's graphics to a frame's overlay.
class UiRenderer {
 public:
  /// Both must outlive the interface renderer.
  UiRenderer(HostContext& context, SceneRenderer& scene, FontSettings font = {});
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  void AppendOverlay(RenderFrame& frame);
  Font& TextFont() { return *font_; }

 private:
  class Painter;
  HostContext& context_;
  SceneRenderer& scene_;
  std::unique_ptr<Font> font_;
  std::unique_ptr<Painter> painter_;
};

}  // namespace host
