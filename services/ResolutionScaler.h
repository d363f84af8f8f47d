#pragma once
// Render resolution by density: the game renders at a dots-per-inch target
// (never below a shortest side of `minVmin` pixels, never above the display's
// own resolution), and after each level steps the quality one notch up while
// frames keep above 55 per second, or one notch down when they do not.
#include <glm/vec2.hpp>

namespace corvel::hypercasual {

struct ResolutionSettings {
  float defaultUrpDpi = 250.f;  ///< the render dpi a new install starts with
  int minVmin = 480;            ///< smallest shorter side after scaling, pixels
};

/// The display as read once at start, before any change of resolution.
struct PhysicalDisplay {
  int width = 720;   ///< pixels
  int height = 1280; ///< pixels
  float dpi = 320.f; ///< dots per inch
};

class ResolutionScaler {
 public:
  ResolutionScaler(ResolutionSettings settings, PhysicalDisplay display) : _settings(settings), _display(display) {}

  /// Sets the render scale for `dpi` and returns the dpi it gives (the value
  /// to store: capped at the display's own, raised to keep `minVmin`).
  float UpdateResolution(float dpi);
  /// The render size for the current scale, ⌈scale × physical⌉ per side.
  glm::ivec2 RenderSize() const;
  float RenderScale() const { return _renderScale; }
  float ScreenDpi() const { return _display.dpi * _renderScale; }
  const PhysicalDisplay& Display() const { return _display; }
  const ResolutionSettings& Settings() const { return _settings; }

  /// A tuning step's outcome.
  struct Step {
    float fps = 0;    ///< frames per second the level ran at (0 for no frames)
    float dpi = 0;    ///< the dpi to aim at
    int msaa = 1;     ///< samples per pixel
    bool changed = false;
  };
  /// The next step from the level's mean frame time (milliseconds; infinite
  /// or not a number, as for a level of 0 frames, counts as 0 fps).
  static Step TryChangeResolution(float avgFrameTimeMs, float urpDpi, int msaa, float displayDpi);

 private:
  ResolutionSettings _settings;
  PhysicalDisplay _display;
  float _renderScale = 1.f;
};

}  // namespace corvel::hypercasual
