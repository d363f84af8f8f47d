// The services in the whole game: a first launch draws the test groups and
// puts them in the trace and the stored record, a second launch keeps them;
// level reports reach reports.jsonl with their timing; no interstitial is
// counted when none was shown.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/GameParts.h"
#include "frame/GameSession.h"
#include "engine/core/device.h"
#include "engine/core/frame_loop.h"
#include "engine/core/storage.h"
#include "services/DebugSettings.h"
#include "tests/support/SteppingFixture.h"

namespace drawfight::testing {
namespace {

// Reads one JSON value per line. A file that can't be opened gives an empty list, because the
// first getline fails; a line that isn't valid JSON, a blank one included, makes parse throw and
// fails the test.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& path) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// Each line must carry an "event" key, since operator[] on a const json can't add a missing one.
int Count(const std::vector<nlohmann::json>& lines, const std::string& event) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const nlohmann::json& l) { return l["event"] == event; }));
}

// The record is JSON inside JSON: the settings entry is an object whose "s" member is a string,
// and that string is itself JSON text, hence the second parse.
nlohmann::json ServiceRecord(const std::filesystem::path& folder) {
  std::ifstream in(folder / "settings.json");
  const nlohmann::json settings = nlohmann::json::parse(in);
  return nlohmann::json::parse(settings["Corvel.HyperCasual.SystemService.SaveData"]["s"].get<std::string>());
}

TEST(GameServices, FirstLaunchAssignsTestGroupsAndLevelsAreReported) {
  testing_support::TempDir dir;
  GameOptions options;
  options.autoplay = true;
  options.levels = 1;
  options.dataDir = (dir.Path() / "data").string();
  options.tracePath = (dir.Path() / "first.jsonl").string();
  std::ostringstream out;
  ASSERT_EQ(RunHeadlessGame(options, 1, out, app::WholeGame()), 0) << out.str();

  // The trace is read only after the run has returned. One event stands for the whole draw of this
  // launch.
  EXPECT_EQ(Count(ReadLines(dir.Path() / "first.jsonl"), "test_groups"), 1);
  const nlohmann::json record = ServiceRecord(options.dataDir);
  EXPECT_EQ(record["testGroupAssigned"], true);
  EXPECT_EQ(record["interstitialCount"], 0) << "no ad was shown";
  EXPECT_GT(record["totalPlayTime"].get<double>(), 1.0);

  const std::vector<nlohmann::json> reports = ReadLines(dir.Path() / "data" / "reports.jsonl");
  // An ASSERT rather than an EXPECT, because reports[0] and reports[1] are indexed below.
  ASSERT_GE(reports.size(), 2u);
  EXPECT_EQ(reports[0]["event"], "level_start");
  // The built-in player may win or lose, so either ending is accepted, but there must be exactly
  // one for the one level played.
  EXPECT_EQ(Count(reports, "level_end") + Count(reports, "cv_level_fail"), 1);
  // Relies on the ending being the second line, directly after level_start.
  const nlohmann::json& end = reports[1];
  EXPECT_GT(end["params"]["level_time"].get<double>(), 1.0);
  EXPECT_NEAR(end["params"]["avg_frame_time"].get<double>(), 1.0 / 60.0, 1e-4) << "the virtual clock's frames";
  // Ties the reported seconds to the frame stamps at 60 frames a second: a level_time of 2.5 must
  // lie 150 frames after the start. Rounding absorbs the floating-point error of the sum.
  EXPECT_EQ(end["frame"].get<long long>() - reports[0]["frame"].get<long long>(),
            std::llround(end["params"]["level_time"].get<double>() * 60.0));

  // Searched as plain text, so the match depends on the save having no space after the colon.
  std::ifstream save(dir.Path() / "data" / "SaveData/UserData/user_data.txt");
  std::string text((std::istreambuf_iterator<char>(save)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\"interstitialCount\":0"), std::string::npos);

  // The data folder stays the same, so this launch finds the stored record. The trace gets a new
  // name so that the count below sees the second launch alone.
  options.tracePath = (dir.Path() / "second.jsonl").string();
  ASSERT_EQ(RunHeadlessGame(options, 1, out, app::WholeGame()), 0) << out.str();
  EXPECT_EQ(Count(ReadLines(dir.Path() / "second.jsonl"), "test_groups"), 0) << "a second launch keeps them";
  EXPECT_EQ(ServiceRecord(options.dataDir)["firstOpenTime"], record["firstOpenTime"]);
}

}  // namespace
}  // namespace drawfight::testing

namespace drawfight::testing {
namespace {

// The level's debug keys reach the level through the boot's wiring, in a
// development build with the tools switched on, and only then.
TEST(GameServices, DebugKeyClearsTheLevelOnlyWithTheToolsOn) {
  // Each pass has its own folder, context and session, so nothing from the run with tools carries
  // over into the run without them.
  for (const bool toolsOn : {true, false}) {
    SCOPED_TRACE(toolsOn ? "tools on" : "tools off");
    testing_support::TempDir dir;
    // Must be written before the boot. The unnamed stream closes at the end of the statement, so
    // the text is on disk by then.
    if (toolsOn) std::ofstream(dir.Path() / "settings.json") << R"({"DebugTools":{"i":1}})";
    host::ScopedHostContext context;
    host::FrameLoop loop(*context);
    GameOptions options;
    options.dataDir = dir.Path().string();
    std::unique_ptr<GameSession> session = BootGame(*context, options, app::WholeGame());
    int cleared = 0;
    session->Events().Listen([&](const StampedEvent& e) { cleared += e.type == "level_cleared"; });
    for (int frame = 0; frame < 60; ++frame) {
      session->BeforeFrame(loop);
      // The key is down for frame 40 alone and the list is emptied in the other frames. It is set
      // between BeforeFrame and RunFrame, so the frame that runs next is the one that sees it.
      host::Device::Of(*context).lettersDown = frame == 40 ? std::vector<char>{'E'} : std::vector<char>{};
      loop.RunFrame();
      session->AfterFrame();
    }
    // The condition groups as (toolsOn and developmentBuild), so a build that isn't a development
    // build expects 0 in both passes.
    EXPECT_EQ(cleared, toolsOn && corvel::DebugSettings::ForThisBuild().developmentBuild ? 1 : 0);
    // Ends the session while the counter its listener refers to still exists; left to scope exit,
    // the counter, declared later, would go first.
    session.reset();
  }
}

}  // namespace
}  // namespace drawfight::testing
