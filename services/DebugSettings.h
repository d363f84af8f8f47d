#pragma once
// Whether the testers' tools exist in this build: the debug menu behind the
// hidden tap code, the frame-rate view and the level's debug keys. Shipped
// builds are configured without them (DRAWFIGHT_DEVELOPMENT_BUILD off), so a
// player cannot reach them by any tap or key; in a development build they
// stay off until the stored setting "DebugTools" is 1 (settings.json in the
// data folder), so a tester's machine has them and a stray tap opens nothing.
#include <string>

namespace corvel {

struct DebugSettings {
  /// A development build: the tools are compiled in and may be switched on.
  bool developmentBuild = false;
  /// The switch of the tools within a development build.
  bool enabled = false;
  /// The tap code that opens the debug menu (digits 1 to 9).
  std::string tapCode = "7931";

  /// The tools answer at all.
  bool Active() const { return developmentBuild && enabled; }
  /// The stored setting that switches the tools on (int 1).
  static constexpr const char* kSettingKey = "DebugTools";
  /// The settings of this build, switched by the current storage's setting.
  static DebugSettings ForThisBuild();
};

}  // namespace corvel
