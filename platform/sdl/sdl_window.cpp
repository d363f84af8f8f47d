/*
 * Opens an SDL window with a GLES context, turns SDL's event queue into one WindowEvents per poll,
 * and paces the frames. Create fills Impl step by step and can stop after any step, so the
 * destructor and the later methods check what is there before using it. Mouse and touch positions
 * are both converted to drawable pixels with y pointing up and fed to one PointerUnifier, whose
 * result is taken once the queue is empty. Frame pacing in Present depends on capSeconds_, which
 * stays 0 when the swap interval was obtained.
 */
#include "platform/sdl/sdl_window.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/format.h"
#include "platform/frame_time_clamp.h"
#include "platform/log.h"
#include "platform/sdl/pointer_unifier.h"
#include "platform/sdl/x11_window_watch.h"

namespace host::sdl {

struct SdlWindow::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool videoStarted = false;
  PointerUnifier pointer;
  FrameTimeClamp clamp;
  Uint64 lastPresent = 0;  // performance counter at the last present

  // Runs in the reverse order of creation: the context needs its window, and the window needs the
  // video subsystem. Each step is guarded because a failed Create destroys a partly filled Impl.
  // The X11 errors are settled before the subsystem quits, since that closes the display
  // connection they are read from.
  ~Impl() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SettleX11Errors();
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  // Window points to drawable pixels with the origin at the bottom-left.
  glm::vec2 FromPoints(int x, int y) const {
    int w = 1, h = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    // A window reported with zero width or height keeps a scale of 1 instead of dividing by zero.
    const float sx = w > 0 ? static_cast<float>(dw) / static_cast<float>(w) : 1.0f;
    const float sy = h > 0 ? static_cast<float>(dh) / static_cast<float>(h) : 1.0f;
    // SDL counts y down from the top, so y is subtracted from the drawable height. With a 720 x
    // 1280 window on a 1440 x 2560 drawable, the point (100, 200) becomes (200, 2560 - 400) =
    // (200, 2160).
    return {static_cast<float>(x) * sx, static_cast<float>(dh) - static_cast<float>(y) * sy};
  }

  // Touch positions come normalised to the window.
  glm::vec2 FromNormalised(float x, float y) const {
    int dw = 1, dh = 1;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    // The same flip as for the mouse: y = 0.25 on a drawable 2560 pixels high gives 0.75 * 2560 =
    // 1920.
    return {x * static_cast<float>(dw), (1.0f - y) * static_cast<float>(dh)};
  }
};

namespace {

// A portrait window that fits the desktop: a 720 x 1280 window does not fit a
// 1080-line monitor, so it shrinks (keeping its shape) to the usable height.
glm::ivec2 FitToDesktop(glm::ivec2 wanted) {
  SDL_Rect usable{};
  // The bounds can be read only after the video subsystem has started. If display 0 gives no
  // usable area, the wanted size is kept.
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return wanted;
  // The tighter of the two ratios decides, and 5% of the height is left free. For 720 x 1280 in a
  // usable 1920 x 1080, width gives 2.67 and height 0.95 * 1080 / 1280 = 0.80, so the window
  // becomes about 577 x 1026.
  const float room = std::min(static_cast<float>(usable.w) / static_cast<float>(wanted.x),
                              0.95f * static_cast<float>(usable.h) / static_cast<float>(wanted.y));
  if (room >= 1.0f) return wanted;
  // Both sides use the same factor to keep the shape, and neither may round down to 0.
  return {std::max(1, static_cast<int>(static_cast<float>(wanted.x) * room)),
          std::max(1, static_cast<int>(static_cast<float>(wanted.y) * room))};
}

}  // namespace

SdlWindow::SdlWindow() : impl_(std::make_unique<Impl>()) {}
SdlWindow::~SdlWindow() = default;

// Returning null destroys self, and with it whatever Impl holds by then, so the failure paths need
// no clean-up of their own.
std::unique_ptr<SdlWindow> SdlWindow::Create(const WindowSettings& settings) {
  std::unique_ptr<SdlWindow> self(new SdlWindow());
  self->mode_ = settings.mode;
  // Leaves before any SDL call: videoStarted stays false and the pointers stay null, which is what
  // the other methods test for.
  if (settings.mode == DisplayMode::None) return self;
  Impl& impl = *self->impl_;
  if (settings.mode == DisplayMode::Offscreen) {
    // Must come before the video subsystem starts, because the driver is chosen there. The
    // override priority also outranks a driver named in the environment.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  }
  // One finger: SDL must not turn touches into mouse clicks or clicks into touches
  // (the synthetic events are also filtered below, for platforms that ignore the hints).
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(Format("[SdlWindow.Create] video did not start: {0}", SDL_GetError()));
    return nullptr;
  }
  // Set only after a successful start, so that the destructor quits exactly what was started.
  impl.videoStarted = true;
  // Without a display the platform may fall back to an invisible surface: say which one is used.
  if (settings.mode == DisplayMode::Window) {
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?";
    if (driver == "offscreen" || driver == "dummy") {
      Log::Warning(Format("[SdlWindow.Create] no display: the window is drawn on the invisible \"{0}\" driver",
                          driver));
    } else {
      Log::Info(Format("[SdlWindow.Create] window on the \"{0}\" video driver", driver));
    }
  }
  // These attributes must be set before the window is created, because SDL uses them to pick the
  // window's pixel format.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The window's own framebuffer (in a browser: the canvas, "antialias"
  // off) has one sample: the renderer draws into a multisampled target of
  // its own and copies it out, and GLES 3.0 / WebGL2 allow no copy into a
  // multisampled framebuffer.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  glm::ivec2 size = settings.size;
  // Only a real window is fitted to the desktop; an offscreen surface keeps the requested size.
  if (settings.mode == DisplayMode::Window) {
    flags |= SDL_WINDOW_RESIZABLE;
    size = FitToDesktop(size);
  }
  impl.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                                 size.y, flags);
  if (impl.window == nullptr) {
    Log::Error(Format("[SdlWindow.Create] no window: {0}", SDL_GetError()));
    return nullptr;
  }
  // Needs the finished window, since the watch asks it for its X11 display.
  if (settings.mode == DisplayMode::Window) WatchX11Window(impl.window);
  impl.context = SDL_GL_CreateContext(impl.window);
  if (impl.context == nullptr) {
    Log::Error(Format("[SdlWindow.Create] no GLES 3.0 context: {0}", SDL_GetError()));
    return nullptr;
  }
  if (settings.mode == DisplayMode::Window) {
    // The swap interval belongs to the current context, and creating the context has just made it
    // current. A nonzero result means vsync was refused, which is handled like vsync switched off:
    // interval 0 and the frame cap. A cap of 60 gives 1/60 s between presents; a cap of 0 leaves
    // capSeconds_ at 0.
    const bool synced = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!synced) SDL_GL_SetSwapInterval(0);
    if (!synced && settings.frameCap > 0) self->capSeconds_ = 1.0 / settings.frameCap;
  }
  return self;
}

// Flags add up over the whole drain: losing and regaining focus between two polls sets both
// focusLost and focusGained, while focused_ keeps the last state.
WindowEvents SdlWindow::PollEvents() {
  WindowEvents out;
  if (!impl_->videoStarted) return out;
  Impl& impl = *impl_;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        out.quitRequested = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          out.focusLost = true;
          focused_ = false;
          // The release of a held button or finger may never arrive once focus is gone, so the
          // press is cancelled here.
          impl.pointer.Cancel();
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          out.focusGained = true;
          focused_ = true;
          // Tells the clamp before the next FrameDelta, so that the time spent away does not count
          // as one long frame.
          impl.clamp.FocusReturned();
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          // This event covers size changes made by the program as well as by the user.
          out.resized = true;
        }
        break;
      case SDL_KEYDOWN:
        if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) ++out.backPresses;
        if (!e.key.repeat && e.key.keysym.sym >= SDLK_a && e.key.keysym.sym <= SDLK_z) {
          // SDL's letter key codes are consecutive, so the offset from SDLK_a carries over to 'A':
          // SDLK_c gives 'C'.
          out.lettersDown.push_back(static_cast<char>('A' + (e.key.keysym.sym - SDLK_a)));
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Drops mouse events SDL made from touches, which would otherwise count a finger twice,
        // and every button but the left.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        {
          const glm::vec2 p = impl.FromPoints(e.button.x, e.button.y);
          if (e.type == SDL_MOUSEBUTTONDOWN) {
            impl.pointer.MouseDown(p.x, p.y);
          } else {
            impl.pointer.MouseUp(p.x, p.y);
          }
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        {
          const glm::vec2 p = impl.FromPoints(e.motion.x, e.motion.y);
          impl.pointer.MouseMove(p.x, p.y);
        }
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        // The counterpart of the mouse filter: touches made from mouse clicks are dropped.
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        {
          const glm::vec2 p = impl.FromNormalised(e.tfinger.x, e.tfinger.y);
          if (e.type == SDL_FINGERDOWN) impl.pointer.TouchDown(e.tfinger.fingerId, p.x, p.y);
          if (e.type == SDL_FINGERMOTION) impl.pointer.TouchMove(e.tfinger.fingerId, p.x, p.y);
          if (e.type == SDL_FINGERUP) impl.pointer.TouchUp(e.tfinger.fingerId, p.x, p.y);
        }
        break;
      default:
        break;
    }
  }
  // Taken after the loop, so that it covers the pointer events of the whole drain.
  out.pointer = impl.pointer.Take();
  if (X11WindowLost()) out.quitRequested = true;  // destroyed from outside: the game ends as if closed
  return out;
}

void SdlWindow::Present() {
  // A window destroyed from outside must not be swapped; the frame is skipped and the next poll
  // reports the quit.
  if (!impl_->window || !impl_->context || X11WindowLost()) return;
  SDL_GL_SwapWindow(impl_->window);
  if (capSeconds_ <= 0.0) return;
  // Without vsync: sleep off what is left of the frame's share of a second.
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  const double spent = static_cast<double>(SDL_GetPerformanceCounter() - impl_->lastPresent) / frequency;
  // On the first present lastPresent is still 0 and spent measures no frame, so there is no sleep.
  if (impl_->lastPresent != 0 && spent < capSeconds_) {
    // Cut down to whole milliseconds: with a cap of 60 and 4 ms spent, 12.67 ms are left and the
    // delay is 12.
    SDL_Delay(static_cast<Uint32>((capSeconds_ - spent) * 1000.0));
  }
  // Read after the sleep, so the next frame's share starts when this wait ends.
  impl_->lastPresent = SDL_GetPerformanceCounter();
}

double SdlWindow::FrameDelta() {
  if (mode_ != DisplayMode::Window) return 1.0 / 60.0;
  // The clamp receives a running clock time, not a difference.
  const double now = static_cast<double>(SDL_GetPerformanceCounter()) /
                     static_cast<double>(SDL_GetPerformanceFrequency());
  return impl_->clamp.Next(now);
}

glm::ivec2 SdlWindow::DrawableSize() const {
  if (impl_->window == nullptr) return {0, 0};
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return {w, h};
}

glm::ivec2 SdlWindow::LogicalSize() const {
  if (impl_->window == nullptr) return {0, 0};
  int w = 0, h = 0;
  SDL_GetWindowSize(impl_->window, &w, &h);
  return {w, h};
}

float SdlWindow::DisplayDpi() const {
  constexpr float kUnknown = 320.0f;
  if (impl_->window == nullptr) return kUnknown;
  const int display = SDL_GetWindowDisplayIndex(impl_->window);
  float diagonal = 0.0f;
  // A failed display lookup, a failed query and a diagonal of zero or less all end in the same
  // fallback.
  if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0 || diagonal <= 0.0f) return kUnknown;
  return diagonal;
}

bool SdlWindow::HasGlContext() const { return impl_->context != nullptr; }

}  // namespace host::sdl
