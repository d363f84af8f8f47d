#pragma once
// The program's frame loop in a browser: the page calls one frame per
// display refresh, and the program never blocks it.
#include <functional>

namespace app {

/// Hands `step` to the browser, which calls it once per display refresh
/// until it returns false. Does not return: the program's locals stay alive
/// while the page runs.
[[noreturn]] void RunBrowserLoop(std::function<bool()> step);

}  // namespace app
