#pragma once
// "UiSaveNotice" ("Ui/SaveNotice"): tells the player, once per run, that
// progress is not being kept. It watches the failed writes of the data
// folder (`host::Storage::FailedWrites`): the first one (a read-only folder,
// a full disk) fades a small banner in at the top of the screen over the
// level and any window, holds it for a few seconds of real time (windows
// stop game time) and fades it out. It never takes the finger, and a later
// failure of the same run does not bring it back. The log keeps the
// storage's own error line for every failure.
#include "engine/core/scene.h"
#include "engine/ui/canvas_group.h"

namespace drawfight {

class UiSaveNotice final : public host::Component {
 public:
  static constexpr const char* kTemplate = "Ui/SaveNotice";
  /// Real seconds of the fade in, the hold and the fade out.
  static constexpr float kFadeInSeconds = 0.25f;
  static constexpr float kHoldSeconds = 5.f;
  static constexpr float kFadeOutSeconds = 0.6f;

  /// The run's notice: the one at a root of `scene`, else a new one from the
  /// template there (outside every level, so it outlives them). Null (logged)
  /// when the template is missing.
  static UiSaveNotice* Ensure(host::Scene& scene);

  void Awake() override;
  void Update() override;

  /// Whether the banner is on the screen now.
  bool Showing() const;
  /// Whether it has been shown in this run (it shows at most once).
  bool Shown() const { return _shown; }

 private:
  void Show(std::uint64_t failedWrites);
  void Hide();
  /// The banner's opacity `seconds` after it was shown (0 once it is over).
  static float AlphaAt(float seconds);

  host::SceneObject* _banner = nullptr;  ///< "Canvas/Banner"
  host::CanvasGroup* _group = nullptr;   ///< on "Canvas"
  bool _shown = false;
  float _seconds = 0.f;  ///< real seconds since it was shown
};

}  // namespace drawfight
