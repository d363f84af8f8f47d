#include "app/BrowserLoop.h"

#include <emscripten.h>

#include <cstdlib>
#include <utility>

namespace app {
namespace {

void CallFrame(void* arg) {
  auto& step = *static_cast<std::function<bool()>*>(arg);
  if (!step()) emscripten_cancel_main_loop();
}

}  // namespace

void RunBrowserLoop(std::function<bool()> step) {
  static std::function<bool()> held;
  held = std::move(step);
  // 0: at the display's own rate; 1: unwind main's caller without destroying its frame.
  emscripten_set_main_loop_arg(CallFrame, &held, 0, 1);
  std::abort();  // not reached
}

}  // namespace app
