/*
 * Checks how analytics events are held back, stored and finally sent, and how cached remote config
 * values are read. Events wait in a queue kept in storage until the service's check has succeeded
 * and user properties have been set; ManualUpdate polls the check and counts the time it takes. A
 * fake service records what reaches it as text lines, and the test decides when its check ends.
 * Building a second wrapper on the same storage plays the part of a restart. The last test covers
 * the log that writes events to a file and rotates it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/storage.h"
#include "services/AnalyticsWrapper.h"
#include "services/JsonLinesAnalytics.h"
#include "tests/support/SteppingFixture.h"

namespace {

using drawfight::AnalyticsEvent;
using drawfight::AnalyticsParam;
using drawfight::AnalyticsWrapper;

// An analytics service whose readiness check ends when the test says so.
class FakeService final : public drawfight::AnalyticsService {
 public:
  void StartCheck() override { ++checks; }
  // An empty result means the check is still running, which is the state until a test assigns one.
  std::optional<CheckResult> PollCheck() override { return result; }
  void SetUserProperty(std::string_view name, std::string_view value) override {
    sent.push_back("property " + std::string(name) + "=" + std::string(value));
  }
  void LogEvent(std::string_view name, const std::vector<Param>& params) override {
    // The event becomes one line of the form "name key=value". A variant holds one alternative at
    // a time, so just one of the three branches adds a value. Doubles come out with six decimals,
    // 1.5 as "1.500000".
    std::string line(name);
    for (const Param& p : params) {
      line += " " + p.name + "=";
      if (auto* s = std::get_if<std::string>(&p.value)) line += *s;
      if (auto* i = std::get_if<std::int64_t>(&p.value)) line += std::to_string(*i);
      if (auto* d = std::get_if<double>(&p.value)) line += std::to_string(*d);
    }
    sent.push_back(line);
  }
  std::optional<CheckResult> result;
  std::vector<std::string> sent;
  int checks = 0;
};

class AnalyticsWrapperTest : public ::testing::Test {
 protected:
  AnalyticsWrapperTest() : storage_(dir_.Path()) {}

  std::vector<std::string> SentEvents() const {
    std::vector<std::string> events;
    for (const std::string& s : service_.sent) {
      // Property lines are skipped and the rest is cut at the first space, so "level_start
      // total_play_time=1.500000" becomes "level_start". Without a space, find gives npos and
      // substr keeps the whole line.
      if (s.rfind("property", 0) != 0) events.push_back(s.substr(0, s.find(' ')));
    }
    return events;
  }

  // Members are built in the order declared, so the folder has to stand before the storage that is
  // opened on its path.
  testing_support::TempDir dir_;
  host::Storage storage_;
  FakeService service_;
};

TEST_F(AnalyticsWrapperTest, EventsWaitForTheCheckAndTheUserProperties) {
  AnalyticsWrapper analytics(storage_, service_);
  // An event added before Initialize is kept too, and it goes out ahead of the app_open that
  // Initialize adds.
  analytics.AddEvent("early");
  analytics.Initialize(false, false);
  analytics.AddEvent(AnalyticsEvent::Type::LevelStart, {AnalyticsParam::Float("total_play_time", 1.5)});
  EXPECT_TRUE(service_.sent.empty());
  service_.result = {{true, "Available"}};
  analytics.ManualUpdate(0.016);
  EXPECT_TRUE(service_.sent.empty()) << "no user properties yet";
  // This opens the second gate: the properties are sent first, then the waiting events in their
  // order.
  analytics.SetUserProperty({{"test_group_0", "a_1"}});
  analytics.AddEvent("late");
  EXPECT_EQ(service_.sent.front(), "property test_group_0=a_1");
  EXPECT_EQ(SentEvents(), (std::vector<std::string>{"early", "app_open", "level_start", "late"}));
  analytics.SetUserProperty({{"test_group_0", "a_1"}});
  EXPECT_EQ(std::count(service_.sent.begin(), service_.sent.end(), "property test_group_0=a_1"), 2)
      << "a new set is sent once more";
}

// The second argument of Initialize selects this mode. The check is not even started, and remote
// config counts as ready although no cache file exists, so code waiting for it can go on.
TEST_F(AnalyticsWrapperTest, InChinaNothingReachesTheService) {
  AnalyticsWrapper analytics(storage_, service_);
  analytics.Initialize(false, true);
  analytics.SetUserProperty({{"test_group_0", "x"}});
  analytics.AddEvent("anything");
  analytics.ManualUpdate(20);
  EXPECT_EQ(service_.checks, 0);
  EXPECT_TRUE(service_.sent.empty());
  EXPECT_TRUE(analytics.RemoteConfigReady());
}

TEST_F(AnalyticsWrapperTest, LongStringsAreCutTo99Characters) {
  AnalyticsWrapper analytics(storage_, service_);
  analytics.Initialize(false, false);
  // An empty set sends nothing but still counts as having set the user properties, so the events
  // can flow.
  analytics.SetUserProperty({});
  service_.result = {{true, "Available"}};
  analytics.ManualUpdate(0);
  analytics.AddErrorEvent(std::string(150, 'x'));
  EXPECT_EQ(service_.sent.back(), "cv_error arg=" + std::string(99, 'x'));
}

TEST_F(AnalyticsWrapperTest, TheQueueIsCappedAndSurvivesARestart) {
  {
    // The inner scope destroys this wrapper before the next one reads the same storage.
    AnalyticsWrapper analytics(storage_, service_);
    analytics.Initialize(false, false);  // the check never ends in this run
    for (size_t i = 0; i < AnalyticsWrapper::kMaxQueued + 10; ++i) analytics.AddEvent("e" + std::to_string(i));
    EXPECT_EQ(analytics.QueuedCount(), AnalyticsWrapper::kMaxQueued);
    // Initialize queues app_open, then come kMaxQueued + 10 events, which is 11 too many. The
    // oldest are dropped: app_open and e0 to e9, leaving e10 in front.
    EXPECT_EQ(analytics.DroppedCount(), 11) << "app_open and the first ten went first";
  }
  FakeService next;
  AnalyticsWrapper analytics(storage_, next);
  EXPECT_EQ(analytics.QueuedCount(), AnalyticsWrapper::kMaxQueued);
  analytics.Initialize(false, false);
  analytics.SetUserProperty({});
  next.result = {{true, "Available"}};
  analytics.ManualUpdate(0);
  ASSERT_EQ(next.sent.size(), AnalyticsWrapper::kMaxQueued) << "this start's app_open pushed out one more";
  // The new app_open went into a full queue and pushed out e10, so e11 is now the oldest.
  EXPECT_EQ(next.sent.front(), "e11") << "the kept events go first, in order";
  EXPECT_EQ(next.sent.back().substr(0, 8), "app_open");
  analytics.ManualUpdate(0);
  // The second wrapper is still alive here, so the emptied queue must have been written during its
  // calls and not by its destructor.
  AnalyticsWrapper third(storage_, next);
  EXPECT_EQ(third.QueuedCount(), 0u) << "sent events are gone from the file";
}

TEST_F(AnalyticsWrapperTest, AStuckCheckIsGivenUp) {
  AnalyticsWrapper analytics(storage_, service_);
  analytics.Initialize(false, false);
  // The waiting time adds up over the updates: this one stops half a second short of the limit,
  // and the next goes half a second past it.
  analytics.ManualUpdate(AnalyticsWrapper::kStartTimeout - 0.5);
  EXPECT_TRUE(analytics.AnalyticsInitializing());
  analytics.ManualUpdate(1.0);
  EXPECT_FALSE(analytics.AnalyticsInitializing());
  EXPECT_FALSE(analytics.AnalyticsReady());
  EXPECT_EQ(analytics.QueuedCount(), 1u) << "app_open is kept for the next start";
}

TEST_F(AnalyticsWrapperTest, DamagedFilesAreSetAsideAndDefaultsUsed) {
  // In order: text that does not parse, a list at the root, a key that is a number, and items that
  // are not a list. Both files get the same text, so each reader has to reject all four.
  const char* damaged[] = {"{not json", "[1,2]", R"({"items":[{"key":1,"stringValue":"x"}]})", R"({"items":{}})"};
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(storage_.WriteFile(AnalyticsWrapper::kCacheFile, text));
    ASSERT_TRUE(storage_.WriteFile(AnalyticsWrapper::kQueueFile, text));
    AnalyticsWrapper analytics(storage_, service_);
    EXPECT_FALSE(analytics.RemoteConfigReady());
    EXPECT_EQ(analytics.GetConfigInt("k", 7), 7);
    EXPECT_EQ(analytics.QueuedCount(), 0u);
    // Initialize has not been called, so the constructor alone must have moved the damaged files
    // away.
    EXPECT_FALSE(storage_.Exists(AnalyticsWrapper::kCacheFile));
    EXPECT_FALSE(storage_.Exists(AnalyticsWrapper::kQueueFile));
  }
  int kept = 0;
  for (const std::string& name : storage_.ListFolder("")) kept += name.find(".damaged-") != std::string::npos;
  EXPECT_GE(kept, 2) << "the bytes are kept beside";
}

TEST_F(AnalyticsWrapperTest, RemoteConfigGetters) {
  ASSERT_TRUE(storage_.WriteFile(AnalyticsWrapper::kCacheFile, R"({"overrideEnabled":false,"items":[
    {"key":"twelve","stringValue":"12"},{"key":"negative","stringValue":"-3"},
    {"key":"fraction","stringValue":"1.5"},{"key":"upper","stringValue":"TRUE"},
    {"key":"yes","stringValue":"yes"},{"key":"twice","stringValue":"first"},
    {"key":"twice","stringValue":"second"},{"key":"huge","stringValue":"4294967297"}]})"));
  AnalyticsWrapper analytics(storage_, service_);
  EXPECT_TRUE(analytics.RemoteConfigReady());
  struct IntCase {
    const char* key;
    bool found;
    // Negative numbers and fractions read as 0. The huge value is 2^32 + 1, of which the low 32
    // bits give 1.
    int value;
  } ints[] = {{"twelve", true, 12}, {"negative", true, 0}, {"fraction", true, 0}, {"missing", false, 0},
              {"huge", true, 1}};
  for (const IntCase& c : ints) {
    // The start value differs from every expected one, so a getter that reports a find without
    // writing the value is noticed.
    int value = -99;
    EXPECT_EQ(analytics.GetConfig(c.key, value), c.found) << c.key;
    if (c.found) EXPECT_EQ(value, c.value) << c.key;
  }
  float f = -1;
  EXPECT_TRUE(analytics.GetConfig("fraction", f));
  // The float getter also turns "1.5" into 0, while the whole number "12" comes through as 12.
  EXPECT_EQ(f, 0.f);
  EXPECT_EQ(analytics.GetConfigFloat("twelve", 0), 12.f);
  EXPECT_EQ(analytics.GetConfigInt("missing", 5), 5);
  // The default is false, so true can only come from the stored "TRUE": upper case is accepted.
  EXPECT_TRUE(analytics.GetConfigBool("upper", false));
  EXPECT_TRUE(analytics.GetConfigBool("yes", true)) << "yes gives the default";
  EXPECT_FALSE(analytics.GetConfigBool("yes", false));
  EXPECT_EQ(analytics.GetConfigString("twice", ""), "first") << "a repeated key keeps its first value";
}

TEST_F(AnalyticsWrapperTest, ConfigSavedAndReadBack) {
  {
    AnalyticsWrapper analytics(storage_, service_);
    // SetConfig alone has to store the values, as no update or Initialize follows before the
    // wrapper is gone.
    analytics.SetConfig({{"speed", "3"}});
  }
  AnalyticsWrapper analytics(storage_, service_);
  EXPECT_EQ(analytics.GetConfigInt("speed", 0), 3);
}

TEST(JsonLinesAnalyticsTest, WritesLinesAndRotatesAtItsLimit) {
  testing_support::TempDir dir;
  drawfight::JsonLinesAnalytics log(dir.Path(), 200);
  log.StartCheck();
  ASSERT_TRUE(log.PollCheck()->ok);
  // Ten lines together exceed the 200 byte limit, so the log has to rotate at least once.
  for (int i = 0; i < 10; ++i) log.LogEvent("level_start", {{"total_play_time", 1.5 * i}});
  const auto current = std::filesystem::file_size(dir.Path() / drawfight::JsonLinesAnalytics::kFileName);
  // This file_size overload throws when the file is missing, so the line also proves that a
  // rotated file exists.
  const auto old = std::filesystem::file_size(dir.Path() / drawfight::JsonLinesAnalytics::kOldFileName);
  EXPECT_LE(current, 200u);
  EXPECT_LE(old, 200u);
  EXPECT_GT(old, 0u);
}

}  // namespace
