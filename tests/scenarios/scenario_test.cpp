// Scenarios as data: every tests/scenarios/*.json is played headless on the
// whole game (real level, bodies, ragdolls, HUD) through the real pointer
// path, and the game events it brings about are checked against the
// scenario's expectations.
//
// A scenario:
//   {
//     "about":  "what it shows, in one sentence",
//     "level":  1,              // the level the run starts on
//     "seed":   1,              // the random generator's seed
//     "frames": 600,            // frames to run at most
//     "input":  [...],          // an input script (the --input-script form)
//     "expect": [...],          // events that must happen, in this order
//     "never":  [...]           // optional: events that must not happen
//   }
// An expected event is {"event": TYPE, FIELD: VALUE, ...}: the first later
// event of that type whose fields include every FIELD with that VALUE. It
// may also carry "dx": {"from": I, "atLeast": A} and/or "atMost": B: its
// "x" minus the "x" of the event that matched expectation I (0-based) lies
// within [A, B] (world units; +x is the player's forward).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/GameParts.h"
#include "engine/core/context.h"
#include "engine/core/frame_loop.h"
#include "engine/core/storage.h"
#include "frame/GameSession.h"
#include "stroke/InputScript.h"
#include "tests/support/SteppingFixture.h"

namespace drawfight::testing {
namespace {

using Json = nlohmann::ordered_json;

std::vector<std::string> ScenarioFiles() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(DRAWFIGHT_SCENARIOS_DIR)) {
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

Json ReadScenario(const std::string& name) {
  std::ifstream in(std::filesystem::path(DRAWFIGHT_SCENARIOS_DIR) / (name + ".json"));
  return Json::parse(in);
}

// An event as one line, for the failure message.
std::string Describe(const StampedEvent& e) {
  Json line = e.fields;
  line["event"] = e.type;
  line["frame"] = e.frame;
  return line.dump();
}

// Whether `e` is the event `expected` names (type and the plain fields;
// "dx" is checked by the caller).
bool Matches(const StampedEvent& e, const Json& expected) {
  if (e.type != expected.at("event").get<std::string>()) return false;
  for (const auto& [field, value] : expected.items()) {
    if (field == "event" || field == "dx") continue;
    if (!e.fields.contains(field) || e.fields[field] != value) return false;
  }
  return true;
}

// The events of one headless run of the scenario.
std::vector<StampedEvent> Play(const Json& scenario) {
  testing_support::TempDir dir;
  host::HostContext::Options contextOptions;
  contextOptions.seed = scenario.at("seed").get<std::uint64_t>();
  contextOptions.virtualClock = true;
  host::ScopedHostContext context(contextOptions);
  host::FrameLoop loop(*context);
  std::string error;
  std::optional<InputScript> script = InputScript::Parse(scenario.at("input").dump(), "input", error);
  EXPECT_TRUE(script) << error;
  if (!script) return {};
  InputScriptPlayer finger(*script);

  GameOptions options;
  options.seed = contextOptions.seed;
  options.firstLevel = scenario.at("level").get<int>();
  options.dataDir = dir.Path().string();
  std::vector<StampedEvent> events;
  {
    std::unique_ptr<GameSession> session = BootGame(*context, options, app::WholeGame());
    session->Events().Listen([&](const StampedEvent& e) { events.push_back(e); });
    const int frames = scenario.at("frames").get<int>();
    for (int frame = 0; frame < frames; ++frame) {
      finger.BeforeFrame(loop, *context);
      session->BeforeFrame(loop);
      loop.RunFrame();
      session->AfterFrame();
    }
    EXPECT_EQ(session->ExitCode(), 0) << "an error was logged during the scenario";
  }
  return events;
}

class Scenario : public ::testing::TestWithParam<std::string> {};

TEST_P(Scenario, BringsAboutItsEvents) {
  const Json scenario = ReadScenario(GetParam());
  SCOPED_TRACE(scenario.value("about", GetParam()));
  const std::vector<StampedEvent> events = Play(scenario);
  std::ostringstream trace;
  for (const StampedEvent& e : events) trace << "  " << Describe(e) << "\n";

  const Json& expect = scenario.at("expect");
  std::vector<const StampedEvent*> matched;
  size_t next = 0;
  for (const Json& expected : expect) {
    const StampedEvent* found = nullptr;
    for (; next < events.size() && !found; ++next) {
      const StampedEvent& e = events[next];
      if (!Matches(e, expected)) continue;
      if (expected.contains("dx")) {
        const Json& dx = expected["dx"];
        const size_t from = dx.at("from").get<size_t>();
        if (from >= matched.size() || !matched[from]->fields.contains("x") || !e.fields.contains("x")) continue;
        const double moved = e.fields["x"].get<double>() - matched[from]->fields["x"].get<double>();
        if (moved < dx.value("atLeast", -std::numeric_limits<double>::infinity())) continue;
        if (moved > dx.value("atMost", std::numeric_limits<double>::infinity())) continue;
      }
      found = &e;
    }
    ASSERT_NE(found, nullptr) << "expectation " << matched.size() << " " << expected.dump()
                              << " not met; the events were:\n"
                              << trace.str();
    matched.push_back(found);
  }
  for (const Json& forbidden : scenario.value("never", Json::array())) {
    for (const StampedEvent& e : events) {
      EXPECT_FALSE(Matches(e, forbidden)) << "forbidden " << forbidden.dump() << " happened: " << Describe(e);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Files, Scenario, ::testing::ValuesIn(ScenarioFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace drawfight::testing
