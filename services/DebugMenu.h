#pragma once
// The testers' menu: version lines, the drawn test groups (slots 0 to 5),
// the render resolution and a frame-rate view switch. It only holds what it
// shows; the system service makes it on first use and shows and hides it.
#include <functional>
#include <string>

#include <glm/vec2.hpp>

namespace corvel {

class DebugMenu {
 public:
  /// What the menu reads from the service.
  struct Source {
    std::function<std::string(int index)> rawTestGroupValue;  ///< "" when absent
    std::function<glm::ivec2()> screenSize;
    std::function<float()> screenDpi;
    std::function<void(bool)> setFpsView;
    std::string appVersion;
    std::string buildVersion;  ///< "" when the build has none
  };

  explicit DebugMenu(Source source);

  void Show();
  void Hide() { _visible = false; }
  bool Visible() const { return _visible; }
  /// Refreshes the resolution line on frames that are multiples of 64.
  void ManualUpdate(long long frameCount);
  void OnToggleFpsView(bool on);
  bool FpsViewOn() const { return _fpsView; }
  void OnClickClose() { Hide(); }

  const std::string& VersionsText() const { return _versions; }
  const std::string& TestGroupText() const { return _testGroups; }
  const std::string& ResolutionText() const { return _resolution; }

 private:
  void RefreshResolution();

  Source _source;
  std::string _versions;
  std::string _testGroups;
  std::string _resolution;
  bool _visible = false;
  bool _fpsView = false;
};

}  // namespace corvel
