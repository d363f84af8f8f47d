#pragma once
// Device and application services: focus, language, version and product
// name, opening a web page and network reachability. The state lives per
// context (tests set it); the system calls are in platform/system.h.
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "platform/system.h"

namespace host {

class HostContext;

struct Device {
  std::string productName = "drawfight";
  std::string version = ApplicationVersion();
  /// Device language as an IETF tag ("zh-CN", "ja-JP", "en-US"); filled by the program.
  std::string language = "zh-CN";
  bool focused = true;
  /// Called when the window loses (false) or regains (true) focus: sound pauses, clocks resume.
  std::vector<std::function<void(bool focused)>> focusListeners;
  /// Presses of the platform's back key (Escape on a desktop) in this frame;
  /// the program adds them before the frame and clears them after it, so a
  /// press nobody took does not linger.
  int backPresses = 0;
  /// Takes one back press of this frame, if any.
  bool TakeBackPress() {
    if (backPresses <= 0) return false;
    --backPresses;
    return true;
  }
  /// Tests and the debug menu force reachability; nullopt asks the system.
  std::optional<bool> networkOverride;
  /// Letter keys (upper case) that went down this frame; the program fills it
  /// before each frame, headless runs leave it empty.
  std::vector<char> lettersDown;

  static Device& Of(HostContext& context);
  static Device& Current();
};

/// Records a focus change and tells the listeners (only when it changed).
void NotifyFocus(HostContext& context, bool focused);

/// True when a network interface other than loopback is up and running (or the override says so).
bool NetworkReachable(HostContext& context);
}  // namespace host
