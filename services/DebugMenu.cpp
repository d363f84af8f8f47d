/*
 * Builds the text the testers' menu shows from callbacks that may each be unset. Test groups are
 * read once at construction, versions at each Show, and the resolution at Show and periodically
 * after it.
 */
#include "services/DebugMenu.h"

#include "platform/format.h"

namespace corvel {

DebugMenu::DebugMenu(Source source) : _source(std::move(source)) {
  for (int i = 0; i < 6; ++i) {
    _testGroups += host::Format("{0}: {1}\n", i, _source.rawTestGroupValue ? _source.rawTestGroupValue(i) : std::string());
  }
}

void DebugMenu::Show() {
  _visible = true;
  _versions = "app: " + _source.appVersion + "\n" + "build: " + _source.buildVersion + "\n" + "engine: drawfight " +
              _source.appVersion + "\n";
  RefreshResolution();
}

void DebugMenu::ManualUpdate(long long frameCount) {
  // Frames 0, 64 and 128 refresh the line, whether or not the menu is visible.
  if (frameCount % 64 == 0) RefreshResolution();
}

void DebugMenu::OnToggleFpsView(bool on) {
  _fpsView = on;
  if (_source.setFpsView) _source.setFpsView(on);
}

void DebugMenu::RefreshResolution() {
  const glm::ivec2 size = _source.screenSize ? _source.screenSize() : glm::ivec2(0);
  const float dpi = _source.screenDpi ? _source.screenDpi() : 0.f;
  _resolution = host::Format("{0} x {1} dpi={2}", size.x, size.y, dpi);
}

}  // namespace corvel
