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
#include "host/ui_events.h"
#include "host/ui_graphics.h"
#include "host/ui_layout.h"
#include "host/ui_rect_transform.h"
#include "host/ui_routines.h"
#include "host/ui_scroll.h"

namespace host {

/// Registers "RectTransform", "Canvas", "Image", "RawImage", "Text", "Button",
/// "HorizontalLayoutGroup", "VerticalLayoutGroup", "GridLayoutGroup",
/// "ContentSizeFitter", "ScrollRect", "RectMask2D" and "RoutineRunner".
void RegisterUiComponents(ComponentRegistry& registry);

/// Every active root canvas of the scene in drawing order (sortingOrder, then scene order).
std::vector<Canvas*> CanvasesInDrawOrder(HostContext& context);

/// Visits the graphics of a canvas in drawing order with their screen
/// rectangle and the clip rectangle of their masks (width < 0: none).
void ForEachGraphic(Canvas& canvas,
                    const std::function<void(UiGraphic&, glm::vec4 screenRect, glm::vec4 clip)>& visit);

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
