#pragma once
// The game's service hub: test groups drawn on a first launch, level
// reports with their timing, play time, the render resolution tuned by the
// frame rate of each level, the store-review prompt after enough play, error
// reports from the log, the consent gate on reports, and the testers' tools.
// Advertisements, sound, vibration and the network state are the platform's
// (`platform`, forwarded to); this service keeps its own small record.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/time.h"
#include "services/AnalyticsSink.h"
#include "services/BootServices.h"
#include "services/Consent.h"
#include "services/DebugMenu.h"
#include "services/DebugSettings.h"
#include "services/FileWriter.h"
#include "services/FpsView.h"
#include "services/HiddenCommand.h"
#include "services/ResolutionScaler.h"
#include "services/StoreReview.h"
#include "services/SystemServiceRecord.h"
#include "services/TestGroups.h"

namespace corvel::hypercasual {

struct SystemServiceSettings {
  /// Total play time (seconds) after which the next interstitial request
  /// shows the store-review prompt instead, once per install.
  int reviewRequestTimeInSeconds = 2400;
  ResolutionSettings resolutionSettings;
  /// The consent rules apply: the dialog is shown once and nothing is
  /// reported until it is answered.
  bool consentRequired = false;
  DebugSettings debug = DebugSettings::ForThisBuild();
};

/// What the service needs of its surroundings; every member may be empty.
struct SystemServiceHooks {
  /// The display as it is before any change of resolution.
  PhysicalDisplay display;
  /// Renders at `size` pixels with `msaa` samples per pixel from now on;
  /// false when the screen keeps its size (nothing drawn, or a headless run).
  std::function<bool(glm::ivec2 size, int msaa)> applyResolution;
  /// Seconds of this frame (unscaled, already capped) and its number.
  std::function<float()> unscaledDeltaTime;
  std::function<long long()> frameCount;
  /// The local wall clock.
  std::function<host::WallClock::TimePoint()> now;
  /// A uniform integer in [0, count) of the game's one generator.
  TestGroups::Draw draw;
};

class SystemService final : public drawfight::BootServices {
 public:
  SystemService(std::shared_ptr<drawfight::BootServices> platform, SystemServiceSettings settings,
                SystemServiceHooks hooks, std::shared_ptr<AnalyticsSink> analytics, std::shared_ptr<FileWriter> writer,
                std::shared_ptr<StoreReview> review);
  ~SystemService() override;

  // --- Boot and frame ------------------------------------------------------
  /// Loads the record, applies its resolution, draws the test groups on a
  /// first launch (then calls `onTestGroupAssign`), reports the test groups as
  /// user properties and starts listening to the log for errors.
  void ManualStart(drawfight::Data& data, const TestGroupCallback& onTestGroupAssign) override;
  /// Once a frame: play time, the file writer's callbacks, the tools.
  void ManualUpdate();
  /// The application paused or resumed: paused time is no level time.
  void OnPause();
  void OnResume();
  /// A pointer look for the hidden tap code (pixels, origin bottom-left).
  void LookAtPointer(bool pressed, glm::vec2 position, glm::ivec2 screen);

  // --- Levels ----------------------------------------------------------------
  void OnLevelStart(drawfight::Data& data, bool analytics) override;
  void OnLevelEnd(drawfight::Data& data, bool analytics) override;
  void OnLevelFail(drawfight::Data& data, bool analytics) override;

  // --- Advertisements (the platform's), with the review prompt ---------------
  bool InterstitialReady() const override { return _platform->InterstitialReady(); }
  bool RewardedReady() const override { return _platform->RewardedReady(); }
  void LoadRewarded() override { _platform->LoadRewarded(); }
  bool BannerEnabled() const override { return _platform->BannerEnabled(); }
  void SetBannerEnabled(bool enabled) override { _platform->SetBannerEnabled(enabled); }
  /// The review prompt instead, once, when play time has passed the
  /// threshold; otherwise the platform's interstitial.
  host::Routine CoShowInterstitial() override;
  /// Counts the interstitial when one was shown, then saves.
  void OnInterstitialAdEnd() override;
  bool LastAdShown() const override { return _lastAdShown; }
  bool AdPlaying() const override { return _platform->AdPlaying(); }
  host::Routine CoShowRewarded(std::string_view placement) override { return _platform->CoShowRewarded(placement); }
  void OnRewardedAdEnd() override { _platform->OnRewardedAdEnd(); }
  bool LastRewardedReceived() const override { return _platform->LastRewardedReceived(); }
  void HideBanner() override { _platform->HideBanner(); }
  drawfight::AdViewer* Viewer() override { return _platform->Viewer(); }
  bool NetworkReachable() const override { return _platform->NetworkReachable(); }
  void PlaySe(std::string_view name) override { _platform->PlaySe(name); }
  /// Only while the service's vibration switch is on.
  void VibrateWeak() override;

  // --- Accessors ---------------------------------------------------------------
  const SystemServiceRecord& Record() const { return _record; }
  const TestGroups& Groups() const { return _groups; }
  double TotalPlayTime() const { return _record.totalPlayTime; }
  /// The render resolution and its density (the display's own while the
  /// screen keeps its size).
  glm::ivec2 ScreenSize() const;
  float ScreenDpi() const;
  void SetEnableVibration(bool enabled);
  /// Stores the record in the settings and flushes them (atomically).
  bool Save();
  Consent& ConsentState() { return _consent; }
  /// The tools (null until first used or outside a development build).
  DebugMenu* Menu() { return _debugMenu.get(); }
  FpsView* Fps() { return _fpsView.get(); }
  void SetEnableFpsView(bool on);
  /// Test groups drawn in this launch, not yet put in the trace.
  bool TestGroupsPending() const { return _testGroupsPending; }

 private:
  void LoadRecord();
  void Report(std::string_view name, nlohmann::ordered_json parameters);
  void EmitTestGroups(drawfight::Data& data);
  void EndLevel(bool cleared, bool analytics);
  void TryChangeResolution(float avgFrameTimeMs);
  void OpenDebugMenu();
  void OnLogLine(int level, const std::string& text);
  host::WallClock::TimePoint Now() const;
  long long FrameCount() const;

  std::shared_ptr<drawfight::BootServices> _platform;
  SystemServiceSettings _settings;
  SystemServiceHooks _hooks;
  std::shared_ptr<AnalyticsSink> _analytics;
  std::shared_ptr<FileWriter> _writer;
  std::shared_ptr<StoreReview> _review;
  SystemServiceRecord _record;
  TestGroups _groups{_record.testGroupValues};
  ResolutionScaler _resolution;
  Consent _consent;
  HiddenCommand _hiddenCommand;
  std::unique_ptr<DebugMenu> _debugMenu;
  std::unique_ptr<FpsView> _fpsView;
  bool _started = false;
  bool _resolutionApplied = false;
  bool _testGroupsPending = false;
  bool _lastAdShown = false;
  bool _reporting = false;  ///< inside Report: an error logged there is not reported again
  int _logListener = -1;
  host::WallClock::TimePoint _levelStartTime{};
  host::WallClock::TimePoint _suspendStartTime{};
  long long _levelStartFrame = 0;
  bool _inSuspend = false;
};

}  // namespace corvel::hypercasual
