#pragma once
// The screen as the game sees it: the resolution it renders at, its density
// and the safe area. The display itself (the window's drawable) is the
// native size; the game may render at a lower resolution (SetResolution), and
// the program scales the finished picture up to the display. Every screen
// position the game sees (pointer, interface, cameras) is in pixels of `size`.
// Tests and --no-render runs see the phone's reference portrait screen.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace host {

class HostContext;

struct Screen {
  static constexpr glm::ivec2 kReferenceSize{720, 1280};
  glm::ivec2 size = kReferenceSize;  ///< pixels the game renders at (the screen target)
  float dpi = 320.0f;                ///< dots per inch at that resolution
  /// The widest shape (width / height) the game is laid out for: a wider
  /// display (a desktop window, a landscape one) shows the picture at this
  /// shape in its middle, with bars on both sides.
  static constexpr float kWidestShape = 3.0f / 4.0f;
  /// Samples per pixel the game asks for: without them every edge is a staircase.
  static constexpr int kSmoothEdgeSamples = 4;
  glm::ivec2 nativeSize = kReferenceSize;  ///< pixels of the display the picture fills
  glm::ivec2 nativeOrigin{0, 0};     ///< bottom-left of that picture in the window's drawable
  float nativeDpi = 320.0f;          ///< dots per inch of the display
  /// The part of the screen nothing covers (notch, rounded corners, system
  /// bars): x, y (bottom-left), width, height in pixels of `size`. A negative
  /// width means the whole screen.
  glm::vec4 safeArea{0.0f, 0.0f, -1.0f, -1.0f};
  /// Samples per pixel the picture is drawn with: 1 (none), 2 or 4 smooth the
  /// edges at a cost; the renderer keeps to what the device allows.
  int antiAliasing = kSmoothEdgeSamples;

  /// The safe area in pixels, the whole screen when none is reported.
  glm::vec4 SafeRect() const;
  /// Renders at width x height pixels from now on (clamped to 1 .. the native
  /// size per side); dpi follows the scale.
  void SetResolution(int width, int height);
  /// The display's new size and density (window opened or resized): the
  /// picture fills it, or the part of the widest shape in its middle. The
  /// render scale is kept: a game rendering at half resolution still does.
  void SetNative(glm::ivec2 pixels, float displayDpi);
  /// Rendered pixels per display pixel (1 at full resolution).
  float RenderScale() const;
  /// A drawable pixel position (origin bottom-left) in screen pixels; a
  /// position on a bar lies outside the screen.
  glm::vec2 FromNative(glm::vec2 display) const;

  /// The screen of a context (a per-context service).
  static Screen& Of(HostContext& context);
  /// The screen of the current context.
  static Screen& Current();
};

}  // namespace host
