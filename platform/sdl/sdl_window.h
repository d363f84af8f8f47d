#pragma once
// The game's window and GL context on SDL2: a portrait phone-shaped window, an
// offscreen surface for headless runs with pictures, or nothing at all.
#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "platform/input.h"

namespace host::sdl {

enum class DisplayMode : std::uint8_t {
  Window,     ///< a real, resizable window with vsync
  Offscreen,  ///< no visible window, but a GLES context (SDL's offscreen driver + EGL)
  None,       ///< no video at all: no context, no events
};

struct WindowSettings {
  DisplayMode mode = DisplayMode::Window;
  std::string title = "drawfight";
  /// Logical size (points); the drawable may be larger on high-dpi screens. A
  /// window taller than the desktop shrinks to fit, keeping its shape.
  glm::ivec2 size{720, 1280};
  bool vsync = true;
  /// Frames per second a window keeps to when vsync is off or unavailable
  /// (a fast machine would otherwise spin); 0: no cap.
  int frameCap = 60;
};

/// What the platform reported since the last poll.
struct WindowEvents {
  PointerEvents pointer;
  bool focusLost = false;
  bool focusGained = false;
  bool resized = false;
  bool quitRequested = false;
  /// Letter keys that went down this frame, as upper-case letters (no repeats).
  std::vector<char> lettersDown;
  /// Presses of the back key (Escape, or a phone's Back), repeats not counted.
  int backPresses = 0;
};

class SdlWindow {
 public:
  /// Opens the window and its GLES 3.0 context. Null (with a logged error)
  /// when video or the context cannot be had; DisplayMode::None always succeeds.
  static std::unique_ptr<SdlWindow> Create(const WindowSettings& settings);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  /// Drains the platform's event queue. Call once per frame.
  WindowEvents PollEvents();
  /// Shows the finished frame (waits for vsync in a real window, or keeps to
  /// the frame cap without it).
  void Present();
  /// Seconds of game time for this frame: measured and clamped in a window
  /// (after a focus return the first frame counts as 1/60 s), exactly 1/60 s
  /// headless so that runs repeat.
  double FrameDelta();

  /// Drawable size in pixels (what the renderer's screen target is).
  glm::ivec2 DrawableSize() const;
  /// Window size in points.
  glm::ivec2 LogicalSize() const;
  /// Dots per inch of the display the window is on, as the platform reports
  /// it; the phone reference (320) when it does not say.
  float DisplayDpi() const;
  bool HasGlContext() const;
  bool Focused() const { return focused_; }
  DisplayMode Mode() const { return mode_; }

 private:
  struct Impl;
  SdlWindow();
  std::unique_ptr<Impl> impl_;
  DisplayMode mode_ = DisplayMode::None;
  double capSeconds_ = 0.0;  // minimum seconds between presents; 0 with vsync
  bool focused_ = true;
};

}  // namespace host::sdl
