#pragma once
// A desktop window on X11 can be taken away from outside the game: another
// client destroys it (a window manager's forced close, `xdotool windowclose`)
// or cuts the game's connection to the display (`xkill`). Xlib's own answer
// to either is to print an error and end the process with a failure in the
// middle of a frame. The watch turns a lost window into a close request the
// frame loop ends on, and a lost display connection into a plain exit.
struct SDL_Window;

namespace host::sdl {

/// Installs the watch for `window`'s display (once; nothing when the game
/// does not run on X11).
void WatchX11Window(SDL_Window* window);
/// True once the X server reported the game's window or drawable gone.
bool X11WindowLost();
/// Lets the watch answer the errors still on their way (a window destroyed
/// twice) before video shuts down and Xlib's own answer comes back.
void SettleX11Errors();

}  // namespace host::sdl
