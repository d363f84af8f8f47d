/*
 * Drives SystemService through launches, levels, ads, consent and logging, and checks what reaches
 * the platform, the analytics sink and the stored record. The service tests build an instance with
 * Make, start it with ManualStart, advance it with Play and then read the outcome back from the
 * fixture. The hooks handed to the service read the fixture's clock, frame counter and random
 * source, so a test decides how much time passes. Storage belongs to the fixture, which lets a
 * second service in the same test find what the first one saved. Other tests call the record
 * parser, test groups, resolution scaler and report log directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/core/context.h"
#include "engine/core/storage.h"
#include "platform/log.h"
#include "records/Data.h"
#include "services/ReportLog.h"
#include "services/LocalServices.h"
#include "services/SystemService.h"
#include "tests/support/SteppingFixture.h"
#include "util/ManualCoroutine.h"

namespace {

using corvel::hypercasual::AnalyticsSink;
using corvel::hypercasual::PhysicalDisplay;
using corvel::hypercasual::ResolutionScaler;
using corvel::hypercasual::SystemService;
using corvel::hypercasual::SystemServiceRecord;
using corvel::hypercasual::SystemServiceSettings;
using progression::AbTestEntry;

struct RecordedEvent {
  std::string name;
  nlohmann::ordered_json parameters;
};

// Keeps events in arrival order, so a test can compare the whole sequence through Names or open
// one event's parameters by index.
class RecordingSink final : public AnalyticsSink {
 public:
  void AddEvent(std::string_view name, nlohmann::ordered_json parameters) override {
    events.push_back({std::string(name), std::move(parameters)});
  }
  // A call replaces the earlier pairs, so properties holds just what the last call sent.
  void SetUserProperty(const std::vector<std::pair<std::string, std::string>>& pairs) override { properties = pairs; }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const RecordedEvent& e : events) names.push_back(e.name);
    return names;
  }
  std::vector<RecordedEvent> events;
  std::vector<std::pair<std::string, std::string>> properties;
};

// The platform stand-in, with an interstitial that is shown when asked to.
class Platform final : public drawfight::BootServices {
 public:
  // Does not invoke the callback, so any callback a test counts was made by the service itself.
  void ManualStart(drawfight::Data&, const TestGroupCallback&) override {}
  bool InterstitialReady() const override { return true; }
  bool RewardedReady() const override { return false; }
  void LoadRewarded() override {}
  bool BannerEnabled() const override { return false; }
  void SetBannerEnabled(bool) override {}
  // Counts requests, whether or not an ad appears; showsAds decides that separately. The co_return
  // makes the function a coroutine even though it waits for nothing.
  host::Routine CoShowInterstitial() override {
    ++interstitialRequests;
    co_return;
  }
  void OnInterstitialAdEnd() override {}
  bool LastAdShown() const override { return showsAds; }
  bool AdPlaying() const override { return adPlaying; }
  bool NetworkReachable() const override { return true; }
  void OnLevelStart(drawfight::Data&, bool) override {}
  void OnLevelEnd(drawfight::Data&, bool) override {}
  void OnLevelFail(drawfight::Data&, bool) override {}
  void PlaySe(std::string_view) override {}
  void VibrateWeak() override { ++vibrations; }

  bool showsAds = false;
  bool adPlaying = false;
  int interstitialRequests = 0;
  int vibrations = 0;
};

// Steps a coroutine by hand until it finishes. The cap of 1000 steps keeps a routine that never
// ends from hanging the run; the loop then just stops and the caller's checks judge the result.
void RunToEnd(host::Routine routine) {
  util::ManualCoroutine stepper(std::move(routine));
  for (int i = 0; i < 1000 && stepper.MoveNext(); ++i) {
  }
}

class SystemServiceTest : public ::testing::Test {
 protected:
  SystemServiceTest() { }

  /// A service as at boot; `settings` as given.
  std::unique_ptr<SystemService> Make(SystemServiceSettings settings = {}) {
    // The lambdas capture the fixture and read its fields at call time, so changing now, frame or
    // frameSeconds takes effect at the next call. The service must not outlive the fixture; tests
    // hold it in a local, which is destroyed first.
    corvel::hypercasual::SystemServiceHooks hooks;
    hooks.display = display;
    // Remembers the last size and sample count requested and reports success.
    hooks.applyResolution = [this](glm::ivec2 size, int msaa) {
      applied = size;
      appliedMsaa = msaa;
      return true;
    };
    hooks.unscaledDeltaTime = [this] { return frameSeconds; };
    hooks.frameCount = [this] { return frame; };
    hooks.now = [this] { return now; };
    hooks.draw = [this](int count) { return context_->random.Range(0, count); };
    // A fresh sink for each service: after a second Make, sink no longer shows the events of the
    // first one.
    sink = std::make_shared<RecordingSink>();
    return std::make_unique<SystemService>(platform, settings, hooks, sink, nullptr, nullptr);
  }
  /// Runs `frames` frames of 1/60 s.
  void Play(SystemService& service, int frames) {
    // Frame number and clock move before the update, so the service sees the new values. The clock
    // step is rounded to whole microseconds: 60 frames add 1.00002 s there against 1 s of frame
    // deltas, which is why the time checks allow a small tolerance.
    for (int i = 0; i < frames; ++i) {
      ++frame;
      now += std::chrono::microseconds(16667);
      service.ManualUpdate();
    }
  }
  // When nothing has been stored, the default text parses to a JSON null, so a check on the result
  // fails normally instead of the parser throwing on empty input.
  nlohmann::json StoredRecord() const {
    return nlohmann::json::parse(storage_.GetString(SystemServiceRecord::kKey, "null"));
  }

  // Members are initialised in declaration order, and the initialiser of storage_ uses both
  // context_ and dir_, so it has to stay below them.
  host::ScopedHostContext context_;
  testing_support::TempDir dir_;
  // The stored files of the test's own game context.
  host::Storage& storage_ = *(context_->storage = std::make_shared<host::Storage>(dir_.Path()));
  std::shared_ptr<Platform> platform = std::make_shared<Platform>();
  std::shared_ptr<RecordingSink> sink;
  PhysicalDisplay display{1080, 2340, 440.f};
  glm::ivec2 applied{0};
  int appliedMsaa = 0;
  float frameSeconds = 1.f / 60.f;
  long long frame = 0;
  // A fixed start, 438,000 hours after the clock's epoch, keeps runs repeatable whatever the
  // machine's own time is.
  host::WallClock::TimePoint now = host::WallClock::TimePoint(std::chrono::hours(24 * 365 * 50));
};

TEST_F(SystemServiceTest, FirstLaunchDrawsAndCallsBackSecondLaunchKeeps) {
  drawfight::Data data([](std::string_view) { return true; });
  // Indices 0 and 2 leave a gap, so a draw gives a list such as "Sound_on", "", "UiName_Default":
  // each slot holds name, underscore and chosen value.
  data.user.abTests = {AbTestEntry::CreateBool(0, "Sound"), {2, "UiName", {"MenvikUi", "Default"}}};
  int callbacks = 0;
  std::string uiName;
  {
    // The enclosing block destroys this service before the next one is made, so whatever the
    // second launch knows must have come from storage.
    auto service = Make();
    service->ManualStart(data, [&](const progression::TestGroupValues& groups) {
      ++callbacks;
      uiName = groups.GetTestGroupStringValue(2, "UiName", "none");
    });
    ASSERT_EQ(callbacks, 1);
    EXPECT_TRUE(service->Record().testGroupAssigned);
    ASSERT_TRUE(service->Record().testGroupValues);
    const std::vector<std::string>& values = *service->Record().testGroupValues;
    ASSERT_EQ(values.size(), 3u) << "index 1 is an empty filler";
    EXPECT_TRUE(values[0] == "Sound_on" || values[0] == "Sound_off");
    EXPECT_EQ(values[1], "");
    EXPECT_EQ("UiName_" + uiName, values[2]);
    // The default passed in is the opposite of the expected answer, so a getter that merely fell
    // back to its default would fail here.
    EXPECT_EQ(service->Groups().GetTestGroupBoolValue(0, "Sound", values[0] != "Sound_on"), values[0] == "Sound_on");
    EXPECT_EQ(sink->properties.size(), 3u);
    EXPECT_FALSE(service->Record().firstOpenTime.empty());
  }
  const nlohmann::json stored = StoredRecord();
  EXPECT_EQ(stored["testGroupAssigned"], true);
  EXPECT_EQ(stored["testGroupValues"][2], "UiName_" + uiName);

  auto again = Make();
  again->ManualStart(data, [&](const progression::TestGroupValues&) { ++callbacks; });
  EXPECT_EQ(callbacks, 1) << "a second launch draws nothing and does not call back";
  EXPECT_EQ(again->Groups().GetTestGroupStringValue(2, "UiName", "none"), uiName);
}

TEST_F(SystemServiceTest, StoredRecordKeepsItsFieldOrder) {
  drawfight::Data data([](std::string_view) { return true; });
  auto service = Make();
  service->ManualStart(data, {});
  // The raw text is searched because nlohmann::json sorts its keys when parsing, which would hide
  // the stored order.
  const std::string text = storage_.GetString(SystemServiceRecord::kKey);
  const char* keys[] = {"totalPlayTime", "vibrationEnabled", "soundEnabled", "testGroupAssigned", "reviewRequested",
                        "urpDpi", "msaa", "interstitialCount", "rewardedCount", "bannerCount", "firstOpenTime"};
  // Each key must start strictly after the previous one. Zero works as the start because the
  // opening brace takes position 0. Searching with the quotes included prevents a match inside a
  // longer name.
  size_t at = 0;
  for (const char* key : keys) {
    const size_t found = text.find(std::string("\"") + key + "\"");
    ASSERT_NE(found, std::string::npos) << key;
    EXPECT_GT(found, at) << key;
    at = found;
  }
}

TEST_F(SystemServiceTest, TestGroupGettersFallBackToTheDefault) {
  // A slot is read by index and must carry the expected name as prefix; otherwise, or when the
  // rest does not parse as the wanted type, the caller's default comes back.
  std::optional<std::vector<std::string>> values = std::vector<std::string>{
      "InterstitialDuration_45", "InterstitialDuration_abc", "Flag_ON", "Flag_maybe", "Scale_0.5", "Other_1", ""};
  corvel::hypercasual::TestGroups groups(values);
  EXPECT_EQ(groups.GetTestGroupIntValue(0, "InterstitialDuration", 30), 45);
  EXPECT_EQ(groups.GetTestGroupIntValue(1, "InterstitialDuration", 30), 30) << "not an integer";
  EXPECT_TRUE(groups.GetTestGroupBoolValue(2, "Flag", false)) << "case does not matter";
  // "maybe" is no recognised switch value, so the default of true is returned.
  EXPECT_TRUE(groups.GetTestGroupBoolValue(3, "Flag", true));
  EXPECT_FLOAT_EQ(groups.GetTestGroupFloatValue(4, "Scale", 1.f), 0.5f);
  EXPECT_EQ(groups.GetTestGroupStringValue(5, "Flag", "d"), "d") << "a foreign prefix";
  EXPECT_EQ(groups.GetTestGroupStringValue(6, "Flag", "d"), "d");
  EXPECT_EQ(groups.GetTestGroupStringValue(99, "Flag", "d"), "d");
  EXPECT_EQ(groups.GetTestGroupStringValue(-1, "Flag", "d"), "d");
  // The list has seven slots, 0 to 6, so index 7 is the first one past the end.
  EXPECT_FALSE(groups.GetTestGroupRawValue(7));
  // Slot 0 does start with "Interstitial", but the next character is "D", so the stored 45 must
  // not be taken.
  EXPECT_EQ(groups.GetTestGroupIntValue(0, "Interstitial", 30), 30) << "the prefix must be followed by '_'";
}

TEST_F(SystemServiceTest, EntriesWithoutValuesOrWithBadIndicesAreSkipped) {
  // TestGroups works on the caller's optional: Assign fills this variable, as the checks below
  // show, so it has to outlive groups.
  std::optional<std::vector<std::string>> values;
  corvel::hypercasual::TestGroups groups(values);
  host::ScopedExpectErrors quiet;
  // Three entries are refused with one logged error each: no values, a negative index and an index
  // far too large. The last one is kept; the draw returns 0 and picks "x", and the unused slot 0
  // becomes an empty filler.
  groups.Assign({{0, "Empty", {}}, {-3, "Negative", {"a"}}, {100000, "Huge", {"a"}}, {1, "Kept", {"x"}}},
                [](int) { return 0; });
  EXPECT_EQ(quiet.Count(), 3);
  ASSERT_TRUE(values);
  EXPECT_EQ(*values, (std::vector<std::string>{"", "Kept_x"}));
}

// A damaged or hostile record is set aside and replaced; nothing crashes.
TEST_F(SystemServiceTest, DamagedRecordsAreSetAsideAndReplaced) {
  // Damage comes in two grades. Text that is not a JSON object is set aside as a file; an object
  // with bad fields is repaired field by field and leaves no such file.
  struct Case {
    const char* name;
    const char* text;
    bool setAside;
  } cases[] = {
      {"not JSON", "{\"totalPlayTime\":", true},
      {"not an object", "[1,2,3]", true},
      {"wrong types", R"({"totalPlayTime":"lots","msaa":"4","urpDpi":null,"testGroupValues":"x"})", false},
      {"out of range", R"({"totalPlayTime":-5,"msaa":3,"urpDpi":1e30,"interstitialCount":-1})", false},
      {"hostile slots", R"({"testGroupAssigned":true,"testGroupValues":[7,{"a":1},"ok_1"]})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Files set aside by earlier cases stay in the folder, so only the growth during this case is
    // compared.
    const size_t asideBefore = storage_.ListFolder("SaveData/SystemService").size();
    storage_.SetString(SystemServiceRecord::kKey, c.text);
    drawfight::Data data([](std::string_view) { return true; });
    auto service = Make();
    service->ManualStart(data, {});
    const SystemServiceRecord& r = service->Record();
    EXPECT_GE(r.totalPlayTime, 0);
    EXPECT_TRUE(r.msaa == 1 || r.msaa == 2 || r.msaa == 4);
    // The upper limit is the display's own 440 dpi, which the 1e30 case would otherwise exceed.
    EXPECT_TRUE(std::isfinite(r.urpDpi) && r.urpDpi > 0 && r.urpDpi <= display.dpi);
    EXPECT_GE(r.interstitialCount, 0);
    EXPECT_TRUE(StoredRecord().is_object()) << "a sound record is stored in its place";
    EXPECT_EQ(storage_.ListFolder("SaveData/SystemService").size() - asideBefore, c.setAside ? 1u : 0u);
  }
  std::string error;
  const std::optional<SystemServiceRecord> hostile =
      SystemServiceRecord::Parse(R"({"testGroupValues":[7,{"a":1},"ok_1"]})", 250, error);
  ASSERT_TRUE(hostile && hostile->testGroupValues);
  EXPECT_EQ(*hostile->testGroupValues, (std::vector<std::string>{"", "", "ok_1"}))
      << "bad slots stay as fillers so the others keep their indices";
}

TEST_F(SystemServiceTest, FuzzedRecordsNeverCrashTheLoader) {
  // The fixed seed makes a failing round repeat on the next run.
  host::Random random(3);
  const std::string good = SystemServiceRecord::New(250, "t").ToJson().dump();
  for (int round = 0; round < 3000; ++round) {
    std::string text = good;
    // Overwrites a few bytes of a valid record, so much of the structure survives and the damage
    // reaches the field checks as well as the JSON parser. A refused text is fine; an accepted one
    // must hold usable values.
    for (int k = random.Range(1, 6); k > 0; --k) {
      text[static_cast<size_t>(random.Range(0, static_cast<int>(text.size())))] = static_cast<char>(random.Range(0, 256));
    }
    std::string error;
    if (auto record = SystemServiceRecord::Parse(text, 250, error)) {
      EXPECT_TRUE(record->msaa == 1 || record->msaa == 2 || record->msaa == 4);
      EXPECT_TRUE(std::isfinite(record->urpDpi));
    }
  }
}

// Play time counts played frames: 30 before the first level, 120 in it and 60 in the second make
// 210 frames, or 3.5 s. Neither the pause nor frames under a playing ad add to it.
TEST_F(SystemServiceTest, LevelReportsCarryTheirTiming) {
  drawfight::Data data([](std::string_view) { return true; });
  auto service = Make();
  service->ManualStart(data, {});
  Play(*service, 30);
  service->OnLevelStart(data, true);
  Play(*service, 120);
  service->OnLevelEnd(data, true);
  service->OnLevelStart(data, true);
  Play(*service, 60);
  service->OnPause();
  now += std::chrono::seconds(100);  // away from the game: no level time
  service->OnResume();
  service->OnLevelFail(data, true);
  ASSERT_EQ(sink->Names(), (std::vector<std::string>{"level_start", "level_end", "level_start", "cv_level_fail"}));
  EXPECT_NEAR(sink->events[0].parameters["total_play_time"].get<double>(), 0.5, 1e-4);
  EXPECT_NEAR(sink->events[1].parameters["level_time"].get<double>(), 2.0, 1e-3);
  EXPECT_NEAR(sink->events[1].parameters["avg_frame_time"].get<double>(), 1.0 / 60.0, 1e-5);
  EXPECT_NEAR(sink->events[3].parameters["level_time"].get<double>(), 1.0, 1e-3);
  EXPECT_NEAR(service->TotalPlayTime(), 3.5, 1e-3);

  platform->adPlaying = true;
  Play(*service, 60);
  EXPECT_NEAR(service->TotalPlayTime(), 3.5, 1e-3) << "ad time is no play time";
}

TEST_F(SystemServiceTest, ResolutionFollowsDensityAndTheShortSide) {
  // The scale is dpi / 440. For 250 that gives 1080 * 0.568 = 614 by 1330. For 150 the short side
  // would be 368, so it is raised to 480, a scale of 0.444 and an effective 195.56 dpi. A request
  // of 1000 is held at the native size.
  struct Case {
    float dpi;
    glm::ivec2 size;
    float effectiveDpi;
  } cases[] = {{250, {614, 1330}, 250}, {150, {480, 1040}, 195.56f}, {1000, {1080, 2340}, 440}};
  for (const Case& c : cases) {
    ResolutionScaler scaler({250, 480}, {1080, 2340, 440});
    EXPECT_NEAR(scaler.UpdateResolution(c.dpi), c.effectiveDpi, 0.01f);
    EXPECT_EQ(scaler.RenderSize(), c.size) << c.dpi;
  }
}

TEST_F(SystemServiceTest, QualityStepsUpAtSixtyFramesAndDownWhenSlow) {
  float dpi = 250;
  int msaa = 1;
  std::vector<float> dpis;
  std::vector<int> samples;
  ResolutionScaler scaler({250, 480}, {1080, 2340, 440});
  for (int level = 0; level < 10; ++level) {
    const ResolutionScaler::Step step = ResolutionScaler::TryChangeResolution(1000.f / 60.f, dpi, msaa, 440);
    // The effective dpi, not the requested one, goes into the next round. Growth is a tenth per
    // step: 250, 275, 302.5 and so on; the sixth step would reach about 443 and is held at 440.
    // Sampling starts to rise one step later.
    dpi = scaler.UpdateResolution(step.dpi);
    msaa = step.msaa;
    dpis.push_back(dpi);
    samples.push_back(msaa);
  }
  EXPECT_NEAR(dpis[0], 275, 0.01f);
  EXPECT_NEAR(dpis[1], 302.5f, 0.01f);
  EXPECT_EQ(dpis[5], 440.f) << "capped at the display's own";
  EXPECT_EQ(samples, (std::vector<int>{1, 1, 1, 1, 1, 1, 2, 4, 4, 4})) << "then multisampling, up to 4";

  // Sampling is given up before density: 4 samples halve to 2 while 300 dpi is held, and at 1
  // sample the dpi drops by a tenth to 270.
  struct Slow {
    float ms;
    float dpi;
    int msaa;
    float nextDpi;
    int nextMsaa;
  } slow[] = {{std::numeric_limits<float>::infinity(), 300, 4, 300, 2},  // a level of 0 frames
              {std::numeric_limits<float>::infinity(), 300, 1, 270, 1},
              {1000.f / 40.f, 300, 1, 300, 1},   // 40 fps: multisampling only, none left
              {1000.f / 20.f, 300, 1, 270, 1}};  // below 24 fps the dpi falls
  for (const Slow& s : slow) {
    const ResolutionScaler::Step step = ResolutionScaler::TryChangeResolution(s.ms, s.dpi, s.msaa, 440);
    EXPECT_NEAR(step.dpi, s.nextDpi, 0.01f);
    EXPECT_EQ(step.msaa, s.nextMsaa);
  }
}

TEST_F(SystemServiceTest, LevelEndTunesAndStoresTheResolution) {
  drawfight::Data data([](std::string_view) { return true; });
  auto service = Make();
  service->ManualStart(data, {});
  EXPECT_EQ(applied, glm::ivec2(614, 1330));
  service->OnLevelStart(data, true);
  // One second at 60 fps earns a step up, from 250 to 275 dpi.
  Play(*service, 60);
  service->OnLevelEnd(data, true);
  EXPECT_NEAR(StoredRecord()["urpDpi"].get<float>(), 275.f, 0.01f);
  EXPECT_EQ(applied, service->ScreenSize());
  // Starting and failing without a frame in between counts as the slowest case. Sampling is
  // already at 1, so the dpi falls from 275 to 247.5.
  service->OnLevelStart(data, true);
  service->OnLevelFail(data, true);  // the same frame: 0 fps
  EXPECT_NEAR(service->Record().urpDpi, 247.5f, 0.01f);
}

TEST_F(SystemServiceTest, ReviewPromptReplacesOneInterstitialPerInstall) {
  drawfight::Data data([](std::string_view) { return true; });
  SystemServiceSettings settings;
  settings.reviewRequestTimeInSeconds = 2;
  auto service = Make(settings);
  service->ManualStart(data, {});
  RunToEnd(service->CoShowInterstitial());
  EXPECT_EQ(platform->interstitialRequests, 1) << "not enough play yet";
  // 121 frames are about 2.017 s, just over the limit of 2 s, so the result does not hang on
  // rounding at exactly 120.
  Play(*service, 121);
  RunToEnd(service->CoShowInterstitial());
  EXPECT_EQ(platform->interstitialRequests, 1) << "the review prompt instead";
  EXPECT_TRUE(service->Record().reviewRequested);
  EXPECT_EQ(sink->Names().back(), "cv_store_review");
  // With reviewRequested set, the prompt is not repeated and the request reaches the platform
  // again.
  RunToEnd(service->CoShowInterstitial());
  EXPECT_EQ(platform->interstitialRequests, 2);
}

TEST_F(SystemServiceTest, OnlyShownInterstitialsAreCounted) {
  drawfight::Data data([](std::string_view) { return true; });
  auto service = Make();
  service->ManualStart(data, {});
  // The platform receives these requests, but LastAdShown stays false, so the end of the ad must
  // not raise the count.
  for (int i = 0; i < 3; ++i) {
    RunToEnd(service->CoShowInterstitial());
    service->OnInterstitialAdEnd();
  }
  EXPECT_EQ(service->Record().interstitialCount, 0) << "no ad was ever shown";
  platform->showsAds = true;
  RunToEnd(service->CoShowInterstitial());
  service->OnInterstitialAdEnd();
  EXPECT_TRUE(service->LastAdShown());
  EXPECT_EQ(StoredRecord()["interstitialCount"], 1);
}

TEST_F(SystemServiceTest, NothingIsReportedUntilConsentIsGiven) {
  drawfight::Data data([](std::string_view) { return true; });
  SystemServiceSettings settings;
  settings.consentRequired = true;
  auto service = Make(settings);
  service->ManualStart(data, {});
  service->OnLevelStart(data, true);
  EXPECT_TRUE(sink->events.empty());
  // The single event expected afterwards shows that the level start before consent was dropped,
  // not queued for later.
  service->ConsentState().Accept();
  service->OnLevelStart(data, true);
  EXPECT_EQ(sink->Names(), (std::vector<std::string>{"level_start"}));
  EXPECT_EQ(storage_.GetInt(corvel::hypercasual::Consent::kKey), 1) << "the answer is stored";
}

TEST_F(SystemServiceTest, LoggedErrorsAreReported) {
  drawfight::Data data([](std::string_view) { return true; });
  auto service = Make();
  service->ManualStart(data, {});
  {
    host::ScopedExpectErrors quiet;
    // The tag is 20 characters long, and only that part is compared below, so this test does not
    // depend on where a long message is cut.
    host::Log::Error("[Level.DamageEnemy] " + std::string(150, 'x'));
    host::Log::Warning("a warning is no error");
  }
  ASSERT_EQ(sink->Names(), (std::vector<std::string>{"cv_exception"}));
  EXPECT_EQ(sink->events[0].parameters["message"].get<std::string>().substr(0, 20), "[Level.DamageEnemy] ");
  // Destroying the service must detach it from the log; a leftover listener would be called on a
  // dead object by the error that follows.
  service.reset();
  host::ScopedExpectErrors quiet;
  host::Log::Error("after the service is gone");  // no listener left behind
}

TEST_F(SystemServiceTest, VibrationFollowsTheServiceSwitch) {
  drawfight::Data data([](std::string_view) { return true; });
  auto service = Make();
  service->ManualStart(data, {});
  service->VibrateWeak();
  // The switch is stored at once and stops the second request before it reaches the platform,
  // whose count stays at 1.
  service->SetEnableVibration(false);
  service->VibrateWeak();
  EXPECT_EQ(platform->vibrations, 1);
  EXPECT_EQ(StoredRecord()["vibrationEnabled"], false);
}

TEST(ReportLogTest, OneStampedEventPerLineWithShortStrings) {
  testing_support::TempDir dir;
  {
    corvel::FileWriter writer(dir.Path(), corvel::FileWriter::Mode::Threadless);
    // The stamp function supplies the time text and frame number that appear in each line. The
    // sink is given the writer, so it is declared after it and destroyed before it.
    corvel::hypercasual::ReportLog sink(writer, [] { return std::make_pair(std::string("T"), 7LL); });
    sink.AddEvent("cv_exception", {{"message", std::string(120, 'a')}});
    sink.AddEvent("level_start", {{"total_play_time", 1.5}});
    // The writer runs without a thread of its own, so the queued lines are processed by this call.
    writer.Poll();
  }
  std::ifstream in(dir.Path() / corvel::hypercasual::ReportLog::kPath);
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  const nlohmann::json a = nlohmann::json::parse(first), b = nlohmann::json::parse(second);
  EXPECT_EQ(a["time"], "T");
  EXPECT_EQ(a["frame"], 7);
  EXPECT_EQ(a["params"]["message"].get<std::string>().size(), 99u);
  EXPECT_EQ(b["event"], "level_start");
  // Each of the two characters takes three bytes in UTF-8. With the limit of 99, one byte of the
  // first would still fit after 98 letters, so the cut moves back to 98.
  EXPECT_EQ(corvel::hypercasual::CutParameter(std::string(98, 'a') + "ため").size(), 98u) << "never inside a character";
}

}  // namespace
