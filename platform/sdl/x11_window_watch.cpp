#include "platform/sdl/x11_window_watch.h"

#include <atomic>

#ifdef DRAWFIGHT_X11
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#endif

namespace host::sdl {
namespace {

std::atomic<bool> windowLost{false};
#ifdef DRAWFIGHT_X11
Display* watchedDisplay = nullptr;
#endif

#ifdef DRAWFIGHT_X11
// An error about a window or drawable means ours was destroyed under us:
// drawing stops and the frame loop ends at its next events. Other errors are
// reported and passed over (Xlib's default would end the process).
int OnXError(Display* /*display*/, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable) {
    windowLost = true;
  } else {
    std::fprintf(stderr, "drawfight: the display reported error %d (request %d); going on\n",
                 static_cast<int>(error->error_code), static_cast<int>(error->request_code));
  }
  return 0;
}

// The connection to the display is gone: nothing can be drawn or asked of it
// any more, and Xlib does not let the program go on. The save is written
// when it changes, so what the player did is kept: the game ends normally.
int OnXConnectionLost(Display* /*display*/) {
  std::fprintf(stderr, "drawfight: the display connection was closed; the game ends\n");
  std::fflush(nullptr);
  std::_Exit(0);
}
#endif

}  // namespace

void WatchX11Window(SDL_Window* window) {
#ifdef DRAWFIGHT_X11
  if (watchedDisplay != nullptr || window == nullptr) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  watchedDisplay = info.info.x11.display;
  XSetErrorHandler(OnXError);
  XSetIOErrorHandler(OnXConnectionLost);
#else
  (void)window;
#endif
}

bool X11WindowLost() { return windowLost; }

void SettleX11Errors() {
#ifdef DRAWFIGHT_X11
  if (watchedDisplay != nullptr) XSync(watchedDisplay, False);
  watchedDisplay = nullptr;
#endif
}

}  // namespace host::sdl
