/*
 * Wraps the platform's services and adds the game's own bookkeeping around them. ManualStart loads
 * the stored record first, since the resolution and the test groups depend on it, and ManualUpdate
 * then adds up play time. Level starts note the time and frame number; level ends turn them into a
 * report and an average frame time that may change the render resolution. Analytics events pass
 * through Report, which checks consent and blocks re-entry from the log listener. These steps
 * share the record, which reaches storage through Save.
 */
#include "services/SystemService.h"

#include <ctime>

#include "engine/core/time.h"
#include "engine/core/context.h"
#include "engine/core/storage.h"
#include "platform/format.h"
#include "platform/log.h"
#include "platform/system.h"
#include "records/Data.h"
#include "services/FixedText.h"

namespace corvel::hypercasual {

namespace {

/// "2026-12-26T01:23:45Z".
std::string UtcText(host::WallClock::TimePoint time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  const std::tm utc = host::UtcCalendar(seconds);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return buffer;
}

}  // namespace

// Later initialisers read _settings and _hooks, not the parameters, which have been moved from by
// then; this relies on the members' declaration order.
SystemService::SystemService(std::shared_ptr<drawfight::BootServices> platform, SystemServiceSettings settings,
                             SystemServiceHooks hooks, std::shared_ptr<AnalyticsSink> analytics,
                             std::shared_ptr<FileWriter> writer, std::shared_ptr<StoreReview> review)
    : _platform(std::move(platform)),
      _settings(std::move(settings)),
      _hooks(std::move(hooks)),
      _analytics(std::move(analytics)),
      _writer(std::move(writer)),
      _review(std::move(review)),
      _resolution(_settings.resolutionSettings, _hooks.display),
      _consent(_settings.consentRequired),
      _hiddenCommand(_settings.debug.Active() ? _settings.debug.tapCode : std::string()) {
  _hiddenCommand.SetOnMatch([this] { OpenDebugMenu(); });
}

SystemService::~SystemService() {
  // The listener captures this, so it must be gone before the object is; -1 means that none was
  // added.
  if (_logListener >= 0) host::Log::RemoveListener(_logListener);
  // What the writer still holds reaches its files before the run ends.
  if (_writer) _writer->Flush();
}

host::WallClock::TimePoint SystemService::Now() const {
  return _hooks.now ? _hooks.now() : std::chrono::system_clock::now();
}

long long SystemService::FrameCount() const { return _hooks.frameCount ? _hooks.frameCount() : 0; }

void SystemService::ManualStart(drawfight::Data& data, const TestGroupCallback& onTestGroupAssign) {
  // The platform gets an empty callback, because onTestGroupAssign is called below for the groups
  // drawn here.
  _platform->ManualStart(data, {});
  LoadRecord();

  const float dpi = _resolution.UpdateResolution(_record.urpDpi);
  _resolutionApplied = _hooks.applyResolution && _hooks.applyResolution(_resolution.RenderSize(), _record.msaa);
  if (dpi != _record.urpDpi) {
    _record.urpDpi = dpi;
    Save();
  }

  if (!_record.testGroupAssigned) {
    // Without a draw hook each draw gives 0. The flag is saved before the callback runs, so that
    // the next launch finds the groups already assigned.
    _groups.Assign(data.user.abTests, _hooks.draw ? _hooks.draw : TestGroups::Draw([](int) { return 0; }));
    _record.testGroupAssigned = true;
    Save();
    _testGroupsPending = true;
    if (onTestGroupAssign) onTestGroupAssign(_groups);
  }

  // The listener is added once, even if ManualStart runs again, and passes on lines of the Error
  // level alone.
  if (_logListener < 0) {
    _logListener = host::Log::AddListener([this](const host::LogMessage& line) {
      if (line.level == host::LogLevel::Error) OnLogLine(static_cast<int>(line.level), line.text);
    });
  }

  std::vector<std::pair<std::string, std::string>> properties;
  if (_record.testGroupValues) {
    for (size_t i = 0; i < _record.testGroupValues->size(); ++i) {
      host::Log::Info("testGroupValues " + (*_record.testGroupValues)[i]);
      properties.emplace_back("test_group_" + std::to_string(i), (*_record.testGroupValues)[i]);
    }
  }
  if (_analytics && _consent.AllowsReporting() && !properties.empty()) _analytics->SetUserProperty(properties);
  _started = true;
}

// Ends with the parsed record, or with a new one when the text is empty or does not parse. Without
// storage the text is empty too, and the service runs on a record held in memory. A new record is
// not stored here.
void SystemService::LoadRecord() {
  host::Storage* storage = host::CurrentStorage();
  const std::string text = storage ? storage->GetString(SystemServiceRecord::kKey) : std::string();
  host::Log::Info("[SystemService.ManualStart] record " + text);
  const float defaultDpi = _settings.resolutionSettings.defaultUrpDpi;
  if (!text.empty()) {
    std::string error;
    if (std::optional<SystemServiceRecord> record = SystemServiceRecord::Parse(text, defaultDpi, error)) {
      _record = std::move(*record);
      return;
    }
    // A damaged record is kept aside for a look, and the service starts anew.
    host::Log::Warning("[SystemService.ManualStart] the stored record is damaged (" + error + "); starting a new one");
    if (storage && storage->WriteFile(SystemServiceRecord::kDamagedPath, text)) {
      (void)storage->SetAsideDamaged(SystemServiceRecord::kDamagedPath);
    }
  }
  _record = SystemServiceRecord::New(defaultDpi, UtcText(Now()));
}

bool SystemService::Save() {
  host::Storage* storage = host::CurrentStorage();
  if (!storage) return false;
  // Invalid UTF-8 in a string is replaced; by default dump would throw on it.
  storage->SetString(SystemServiceRecord::kKey, _record.ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
  return storage->Save();
}

void SystemService::ManualUpdate() {
  if (_writer) _writer->Poll();
  const float seconds = _hooks.unscaledDeltaTime ? _hooks.unscaledDeltaTime() : 0.f;
  // Play time counts only once ManualStart is done, since LoadRecord would overwrite an earlier
  // sum, and not while an advertisement plays. It is stored with the next Save, not here.
  if (_started && !_platform->AdPlaying()) _record.totalPlayTime += seconds;
  if (_fpsView) _fpsView->Step(seconds);
  if (_debugMenu && _debugMenu->Visible()) _debugMenu->ManualUpdate(FrameCount());
}

void SystemService::OnPause() {
  if (_inSuspend) return;
  _inSuspend = true;
  _suspendStartTime = Now();
}

void SystemService::OnResume() {
  if (!_inSuspend) return;
  _inSuspend = false;
  // The level start moves on by the time away: started at 100 s and paused from 110 to 130, it
  // becomes 120, so an end at 150 gives 30 s of level time.
  _levelStartTime += Now() - _suspendStartTime;
}

void SystemService::LookAtPointer(bool pressed, glm::vec2 position, glm::ivec2 screen) {
  _hiddenCommand.Look(pressed, position, screen);
}

void SystemService::Report(std::string_view name, nlohmann::ordered_json parameters) {
  // An error logged inside AddEvent comes back through the listener and OnLogLine; _reporting
  // stops it here instead of letting it recurse.
  if (!_analytics || !_consent.AllowsReporting() || _reporting) return;
  _reporting = true;
  _analytics->AddEvent(name, std::move(parameters));
  _reporting = false;
}

void SystemService::EmitTestGroups(drawfight::Data& data) {
  // Pending is cleared only when there are events to write to, so without them the next level
  // start tries again.
  if (!_testGroupsPending || !data.game.events) return;
  _testGroupsPending = false;
  nlohmann::ordered_json groups = nlohmann::ordered_json::array();
  for (const progression::AbTestEntry& entry : data.user.abTests) {
    groups.push_back({{"index", entry.index},
                      {"name", entry.prefix},
                      {"value", _groups.GetTestGroupRawValue(entry.index).value_or("")}});
  }
  data.game.Emit("test_groups", {{"groups", std::move(groups)}});
}

void SystemService::OnLevelStart(drawfight::Data& data, bool analytics) {
  _platform->OnLevelStart(data, analytics);
  EmitTestGroups(data);
  // The clock is read after the platform's work, so that work does not count as level time.
  _levelStartTime = Now();
  _levelStartFrame = FrameCount();
  if (analytics) Report("level_start", {{"total_play_time", _record.totalPlayTime}});
}

void SystemService::OnLevelEnd(drawfight::Data& data, bool analytics) {
  _platform->OnLevelEnd(data, analytics);
  EndLevel(true, analytics);
}

void SystemService::OnLevelFail(drawfight::Data& data, bool analytics) {
  _platform->OnLevelFail(data, analytics);
  EndLevel(false, analytics);
}

// With 30 s and 1500 frames the average is 20 ms, or 50 frames per second; the log gives it in
// milliseconds, the report in seconds (0.02). With no frames both carry 0, as JSON has no
// infinity, while TryChangeResolution gets the infinite value. The resolution step runs with
// analytics off as well.
void SystemService::EndLevel(bool cleared, bool analytics) {
  const double t = host::SecondsBetween(_levelStartTime, Now());
  const long long frames = FrameCount() - _levelStartFrame;
  // A level that ended in the frame it began has no frame time: 0 frames per second.
  const double avgFrameTimeMs = frames > 0 ? t * 1000.0 / static_cast<double>(frames)
                                           : std::numeric_limits<double>::infinity();
  host::Log::Info(std::string(cleared ? "LevelEnd: t=" : "LevelFail: t=") + FixedText(t, 3) +
                  " avgFrameTime=" + FixedText(frames > 0 ? avgFrameTimeMs : 0.0, 2));
  if (analytics) {
    Report(cleared ? "level_end" : "cv_level_fail",
           {{"level_time", t},
            {"avg_frame_time", frames > 0 ? t / static_cast<double>(frames) : 0.0},
            {"total_play_time", _record.totalPlayTime}});
  }
  TryChangeResolution(static_cast<float>(avgFrameTimeMs));
}

void SystemService::TryChangeResolution(float avgFrameTimeMs) {
  const ResolutionScaler::Step step =
      ResolutionScaler::TryChangeResolution(avgFrameTimeMs, _record.urpDpi, _record.msaa, _hooks.display.dpi);
  host::Log::Info("TryChangeReso: " + FixedText(step.fps, 2) + " dpi: " + host::ToText(_record.urpDpi) + " -> " +
                  host::ToText(step.dpi) + " msaa: " + host::ToText(_record.msaa) + " -> " + host::ToText(step.msaa));
  if (!step.changed) return;
  // The step's density is a proposal; the record keeps what the scaler returns.
  _record.urpDpi = _resolution.UpdateResolution(step.dpi);
  _record.msaa = step.msaa;
  _resolutionApplied = _hooks.applyResolution && _hooks.applyResolution(_resolution.RenderSize(), _record.msaa);
  Save();
}

host::Routine SystemService::CoShowInterstitial() {
  // Cleared first, so that OnInterstitialAdEnd does not count an earlier advertisement when the
  // review prompt takes this turn.
  _lastAdShown = false;
  if (!_record.reviewRequested && _record.totalPlayTime >= _settings.reviewRequestTimeInSeconds) {
    host::Log::Info("StoreReview: " + host::ToText(_record.totalPlayTime) + " >= " +
                    host::ToText(_settings.reviewRequestTimeInSeconds));
    if (_review) {
      host::Routine review = _review->CoRequestReview();
      co_yield std::move(review);
    }
    Report("cv_store_review", nlohmann::ordered_json::object());
    // Set after the prompt has ended, and also when there is no review service, so later requests
    // go to the platform's advertisement.
    _record.reviewRequested = true;
    Save();
    co_return;
  }
  host::Routine ad = _platform->CoShowInterstitial();
  co_yield std::move(ad);
  _lastAdShown = _platform->LastAdShown();
}

void SystemService::OnInterstitialAdEnd() {
  _platform->OnInterstitialAdEnd();
  // The platform hears of the end in either case; the count needs an advertisement that was shown.
  if (!_lastAdShown) return;
  ++_record.interstitialCount;
  Save();
}

glm::ivec2 SystemService::ScreenSize() const {
  return _resolutionApplied ? _resolution.RenderSize() : glm::ivec2(_hooks.display.width, _hooks.display.height);
}

float SystemService::ScreenDpi() const { return _resolutionApplied ? _resolution.ScreenDpi() : _hooks.display.dpi; }

void SystemService::VibrateWeak() {
  if (_record.vibrationEnabled) _platform->VibrateWeak();
}

void SystemService::SetEnableVibration(bool enabled) {
  _record.vibrationEnabled = enabled;
  Save();
}

void SystemService::SetEnableFpsView(bool on) {
  if (!_settings.debug.Active()) return;
  if (!_fpsView) {
    if (!on) return;
    _fpsView = std::make_unique<FpsView>();
  }
  if (on) {
    _fpsView->Show();
  } else {
    _fpsView->Hide();
  }
}

void SystemService::OpenDebugMenu() {
  if (!_settings.debug.Active()) return;
  if (!_debugMenu) {
    // The menu is built once and asks through these callbacks, so it gets the values of the moment
    // it calls them. They capture this, which holds because the service owns the menu.
    DebugMenu::Source source;
    source.rawTestGroupValue = [this](int index) { return _groups.GetTestGroupRawValue(index).value_or(""); };
    source.screenSize = [this] { return ScreenSize(); };
    source.screenDpi = [this] { return ScreenDpi(); };
    source.setFpsView = [this](bool on) { SetEnableFpsView(on); };
    source.appVersion = host::ApplicationVersion();
    _debugMenu = std::make_unique<DebugMenu>(std::move(source));
  }
  _debugMenu->Show();
}

// The listener has already picked out the errors, so the level goes unused; consent and re-entry
// are checked in Report.
void SystemService::OnLogLine(int, const std::string& text) {
  Report("cv_exception", {{"message", text}});
}

}  // namespace corvel::hypercasual
