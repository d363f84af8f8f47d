#pragma once
// The interface toolkit: registration of its components and the renderer
// that draws every canvas over the 3D picture. Components and pointer
// dispatch need no graphics library; only UiRenderer draws.
#include <memory>

#include "host/component_registry.h"
#include "host/context.h"
#include "host/scene_render.h"
#include "host/text.h"
#include "host/ui_button.h"
#include "host/ui_canvas.h"
#include "host/ui_canvas_group.h"
#include "host/ui_events.h"
#include "host/ui_graphics.h"
#include "host/ui_layout.h"
#include "host/ui_rect_transform.h"
#include "host/ui_routines.h"
#include "host/ui_safe_area.h"
#include "host/ui_scroll.h"
#include "host/ui_transitions.h"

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
