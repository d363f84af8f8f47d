/*
 * Runs the player record through real files in a test folder and checks what loading, repairing,
 * saving and deleting leave behind. The load tests put bytes at the save path, load them with a
 * resource lookup, then compare the record in memory, the line on disk and the damaged copies set
 * aside. Expected lines are built from the first-launch line plus the members that differ, so a
 * new default member need not be added to each case. The recovery tests start from a saved record
 * held in two files and damage one or both. The last group feeds drawn test values into a loaded
 * record and reads back the line this saves.
 */
#include "progression/user_data.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "tests/progression/user_data_fixture.h"

namespace {

using progression::UserData;
using testing_support::kFirstLaunchLine;
using testing_support::TestResourceExists;
using testing_support::UserDataFixture;

// The first-launch line with some members changed.
std::string LineWith(const nlohmann::ordered_json& changes) {
  // The ordered JSON type keeps members in the order of the line, so the dump can be compared with
  // the saved text byte for byte. A sorted JSON object would put "coin" before "level" and fail on
  // order alone.
  nlohmann::ordered_json line = nlohmann::ordered_json::parse(kFirstLaunchLine);
  // Assigning to a member already in the line replaces its value in place. A name that is not
  // there would be appended at the end, so a misspelt member in a case shows up as a mismatch.
  for (const auto& [key, value] : changes.items()) line[key] = value;
  return line.dump();
}

using UserDataLoad = UserDataFixture;

// Nothing here calls Save: the load itself has to create the file. The second load then shows that
// the default line is stable, since any repair it still needed would change the text.
TEST_F(UserDataLoad, FirstLaunchWritesTheExactDefaultLine) {
  UserData user = UserData::Load(TestResourceExists);
  EXPECT_EQ(SavedText(), kFirstLaunchLine + "\n");
  EXPECT_TRUE(std::filesystem::is_directory(folder_.Path() / "SaveData/UserData"));
  // And reading it back changes nothing.
  UserData again = UserData::Load(TestResourceExists);
  EXPECT_EQ(again.ToJsonText(), user.ToJsonText());
  EXPECT_EQ(SavedText(), kFirstLaunchLine + "\n");
  EXPECT_TRUE(DamagedCopies().empty());
}

// One row of the load table: the bytes found at the save path and what must come of them. Members
// absent from `expected` must have their first-launch values.
struct LoadCase {
  const char* name;
  std::optional<std::string> file;  ///< none: no file
  nlohmann::ordered_json expected;  ///< changes to the first-launch line
  // Also decides whether errors must be logged: damage is logged and copied, while a mere repair
  // of a value is silent.
  bool keptAside;                   ///< the file's bytes are set aside
};

// The array ends in a zero byte, so building a std::string from it takes just the three mark
// bytes.
const char kUtf8Bom[] = "\xEF\xBB\xBF";

// The flag separates damage from values out of range. A wrong type is damage: "level":"5" is
// dropped and the file is set aside. A readable but unusable number is not: "level":-5 goes back
// to the first-launch level and "level":99999999999 comes down to kMaxLevel, both without a copy.
// An empty file counts as damage, a missing one does not. When a member is named twice the first
// value stands, so level 5 followed by level 9 gives 5.
const LoadCase kLoadCases[] = {
    {"missing", std::nullopt, nlohmann::ordered_json::object(), false},
    {"empty", "", nlohmann::ordered_json::object(), true},
    {"not JSON", "level=5", nlohmann::ordered_json::object(), true},
    {"truncated", kFirstLaunchLine.substr(0, 60), nlohmann::ordered_json::object(), true},
    {"not an object", "[1,2,3]", nlohmann::ordered_json::object(), true},
    {"a string", "\"level\"", nlohmann::ordered_json::object(), true},
    // Text that does not parse keeps the members that can still be read.
    {"trailing garbage", R"({"level":5}x)", {{"level", 5}}, true},
    {"a member named twice", R"({"level":5,"coin":3,"level":9})", {{"level", 5}, {"coin", 3}}, true},
    {"a value nested 200,000 deep", R"({"coin":7,"level":)" + std::string(200000, '[') + std::string(200000, ']') + "}",
     {{"coin", 7}}, true},
    {"an unknown member nested deep", R"({"coin":7,"x":)" + std::string(150000, '{') + "}", {{"coin", 7}}, true},
    // Values that would make the game unplayable come back to playable ones.
    {"physics other than Manual or Auto", R"({"physicsVersion":"manual"})", nlohmann::ordered_json::object(), false},
    {"only unknown skills", R"({"skillNames":["飛ぶ","Run"]})", nlohmann::ordered_json::object(), false},
    {"unknown and repeated skills dropped", R"({"skillNames":["ためパンチ","飛ぶ","ためパンチ","走る"]})",
     {{"skillNames", {"ためパンチ", "走る"}}}, false},
    {"switches out of range",
     R"({"playerGrowth":2147483647,"effectVersion":99,"level1SkillPreviewCount":2147483647,"forcePreviewSkill":-2,"interstitialDuration":2147483647})",
     {{"level1SkillPreviewCount", UserData::kMaxSkillPreviews},
      {"interstitialDuration", UserData::kMaxInterstitialSeconds}},
     false},
    {"wrong types keep the rest", R"({"level":"5","coin":250,"sound":1,"skillNames":"走る"})", {{"coin", 250}}, true},
    {"a number in a string list", R"({"skillNames":["走る",3]})", {{"skillNames", {"走る"}}}, true},
    {"a fraction for an integer", R"({"level":2.5,"coin":7})", {{"coin", 7}}, true},
    {"unknown members are ignored", R"({"level":7,"extra":{"a":[1]},"zzz":null})", {{"level", 7}}, false},
    {"null members count as absent", R"({"skillNames":null,"modelName":null,"level":null})",
     nlohmann::ordered_json::object(), false},
    {"any member order", R"({"coin":5,"level":3})", {{"level", 3}, {"coin", 5}}, false},
    {"byte-order mark", std::string(kUtf8Bom) + R"({"level":4})", {{"level", 4}}, false},
    {"whole floats are integers", R"({"level":3.0})", {{"level", 3}}, false},
    {"zero growth and counts repaired",
     R"({"playerGrowth":0,"effectVersion":0,"playerHpLevel":0,"playerAttackLevel":0,"interstitialDuration":0,"firstTimeInterstitialDuration":0,"level1SkillPreviewCount":0})",
     nlohmann::ordered_json::object(), false},
    {"growth values other than 0 stay", R"({"playerGrowth":1,"effectVersion":3,"playerHpLevel":7})",
     {{"effectVersion", 3}, {"playerHpLevel", 7}}, false},
    {"empty skill list refilled", R"({"skillNames":[]})", nlohmann::ordered_json::object(), false},
    {"sound off stays, missing sound is on", R"({"vibration":false})", {{"vibration", false}}, false},
    {"empty names repaired", R"({"masterDataName":"","modelName":"","uiName":"","physicsVersion":""})",
     nlohmann::ordered_json::object(), false},
    {"known names kept",
     R"({"levelListName":"Hard","masterDataName":"ToralMaster2","modelName":"Player_Athletic","uiName":"MenvikUi","physicsVersion":"Auto"})",
     {{"levelListName", "Hard"},
      {"masterDataName", "ToralMaster2"},
      {"modelName", "Player_Athletic"},
      {"uiName", "MenvikUi"},
      {"physicsVersion", "Auto"}},
     false},
    {"level list outside the assets", R"({"levelListName":"../../etc"})", nlohmann::ordered_json::object(), false},
    {"level list that does not exist", R"({"levelListName":"Gone"})", nlohmann::ordered_json::object(), false},
    {"model that cannot be loaded", R"({"modelName":"Player_Nope"})", nlohmann::ordered_json::object(), false},
    {"model path with a slash", R"({"modelName":"../Enemies/Boss"})", nlohmann::ordered_json::object(), false},
    {"unsafe variant names",
     R"({"masterDataName":"a\\b","uiName":"Menvik\u0001","forcePreviewSkillName":"x/y","prevPreviewSkillName":"走る"})",
     {{"prevPreviewSkillName", "走る"}}, false},
    {"over-long name", R"({"uiName":")" + std::string(65, 'u') + R"("})", nlohmann::ordered_json::object(), false},
    {"64-byte name kept", R"({"uiName":")" + std::string(64, 'u') + R"("})", {{"uiName", std::string(64, 'u')}},
     false},
    {"unsafe skill names dropped", R"({"skillNames":["走る","../x","a\u0000b"],"rewardSkillNames":["旋風脚","/"]})",
     {{"skillNames", {"走る"}}, {"rewardSkillNames", {"旋風脚"}}}, false},
    {"negative level and coins", R"({"level":-5,"coin":-10,"rewardProgress":-1,"interstitialCount":-3})",
     nlohmann::ordered_json::object(), false},
    {"huge level and coins", R"({"level":99999999999,"coin":5000000000,"interstitialCount":2147483647})",
     {{"level", UserData::kMaxLevel}, {"coin", UserData::kMaxCoin}, {"interstitialCount", UserData::kMaxCount}},
     false},
    {"huge beyond 64 bits", R"({"level":1e300,"coin":18446744073709551615})",
     {{"level", UserData::kMaxLevel}, {"coin", UserData::kMaxCoin}}, false},
    {"growth levels out of range", R"({"playerHpLevel":2147483647,"playerAttackLevel":-4})",
     {{"playerHpLevel", UserData::kMaxGrowthLevel}}, false},
    {"negative durations", R"({"interstitialDuration":-1,"firstTimeInterstitialDuration":-30})",
     nlohmann::ordered_json::object(), false},
};

// Each row must give the same result in memory and on disk, so a repair that is not written back
// fails as surely as one that is not made.
TEST_F(UserDataLoad, SaveFileInputsGiveTheRepairedRecordAndLine) {
  for (const LoadCase& c : kLoadCases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous row left. Its damaged copy would otherwise be counted below, and
    // its save would be found by the "missing" row, which writes no file.
    std::filesystem::remove_all(folder_.Path() / "SaveData");
    if (c.file) testing_support::WriteBytes(SavePath(), *c.file);
    // Carried out of the block because the expected-errors scope ends there, while the comparison
    // with keptAside comes after the file checks.
    int64_t errorsLogged = 0;
    {
      // Opened before the load, since damaged rows are meant to log errors.
      host::ScopedExpectErrors errors;
      // Only plain names ever reach a resource path: "Folder/Name", nothing more.
      auto checkedExists = [](std::string_view path) {
        EXPECT_EQ(path.find(".."), std::string_view::npos) << path;
        // The first and last slash are at the same position when there is one slash, or none at
        // all. A path like "Folder/../Name" has two and fails, which shows that names are checked
        // before the lookup is asked about them.
        EXPECT_EQ(path.find('/'), path.rfind('/')) << path;
        EXPECT_EQ(path.find('\\'), std::string_view::npos) << path;
        return TestResourceExists(path);
      };
      UserData user = UserData::Load(checkedExists);
      errorsLogged = errors.Count();
      EXPECT_EQ(user.ToJsonText(), LineWith(c.expected));
    }
    EXPECT_EQ(SavedText(), LineWith(c.expected) + "\n");
    // Holds in both directions: a damaged file must be reported, and a silent repair must not log
    // anything.
    EXPECT_EQ(errorsLogged > 0, c.keptAside);
    std::vector<std::string> copies = DamagedCopies();
    // Stops the test on a wrong count, because the next lines index the first copy.
    ASSERT_EQ(copies.size(), c.keptAside ? 1u : 0u);
    if (c.keptAside) {
      // The suffix is a UTC time to the second. It can be spelled out because this test never
      // moves the clock, and it stays the same for each row since the folder is emptied in
      // between.
      EXPECT_EQ(copies[0], "user_data.txt.damaged-20261223T045500Z");
      // The copy must hold the bytes as they were found, not the repaired line.
      EXPECT_EQ(CopyBytes(copies[0]), *c.file);
    }
  }
}

// The copy is made at load time, and the saves that follow must write to the save path without
// touching it. The cut line holds just first-launch values, so whatever is recovered from it
// equals the defaults.
TEST_F(UserDataLoad, DamagedBytesOutliveLaterSaves) {
  const std::string damaged = kFirstLaunchLine.substr(0, 100);
  testing_support::WriteBytes(SavePath(), damaged);
  // Declared outside the block so that the two later saves run after the expected-errors scope has
  // closed.
  UserData user;
  {
    host::ScopedExpectErrors errors;
    user = UserData::Load(TestResourceExists);
  }
  EXPECT_TRUE(user.ClearLevel());
  EXPECT_TRUE(user.FailLevel());
  ASSERT_EQ(DamagedCopies().size(), 1u);
  EXPECT_EQ(CopyBytes(DamagedCopies()[0]), damaged);
  // ClearLevel raises the level to 2; FailLevel saves too but leaves each member of the line as it
  // was.
  EXPECT_EQ(SavedText(), LineWith({{"level", 2}}) + "\n");
}

// A directory at the save path cannot be read as a file, and as it is not empty it cannot simply
// be replaced by one either. It has to be renamed as a whole, which is why the inner file is
// looked up under the damaged copy's name.
TEST_F(UserDataLoad, UnreadableSaveFileIsMovedAsideAndReplaced) {
  std::filesystem::create_directories(SavePath());
  testing_support::WriteBytes(SavePath() / "inside", "x");
  {
    host::ScopedExpectErrors errors;
    UserData::Load(TestResourceExists);
    EXPECT_GE(errors.Count(), 1);
  }
  EXPECT_EQ(SavedText(), kFirstLaunchLine + "\n");
  ASSERT_EQ(DamagedCopies().size(), 1u);
  EXPECT_EQ(testing_support::ReadBytes(folder_.Path() / "SaveData/UserData" / DamagedCopies()[0] / "inside"), "x");
}

TEST_F(UserDataLoad, OnlyTheNewestDamagedCopiesAreKept) {
  for (int i = 0; i < 5; ++i) {
    testing_support::WriteBytes(SavePath(), "bad " + std::to_string(i));
    // Copies are named by the second, so moving the clock gives each round a name of its own and a
    // clear order of age.
    now_ += std::chrono::seconds(1);
    host::ScopedExpectErrors errors;
    UserData::Load(TestResourceExists);
  }
  std::vector<std::string> copies = DamagedCopies();
  ASSERT_EQ(copies.size(), static_cast<size_t>(host::Storage::kKeepDamaged));
  // Five rounds write "bad 0" to "bad 4". With the oldest copies dropped, "bad 2" is the first one
  // left and "bad 4" the last, which relies on the list being ordered from oldest to newest.
  EXPECT_EQ(CopyBytes(copies.front()), "bad 2");
  EXPECT_EQ(CopyBytes(copies.back()), "bad 4");
}

// A player some way into the game, saved once, so that both copies hold it.
class UserDataRecovery : public UserDataFixture {
 protected:
  // The chosen values differ from the first-launch ones, so a recovery that quietly fell back to
  // defaults would be noticed.
  void SetUp() override {
    UserData user = UserData::Load(TestResourceExists);
    user.level = 17;
    user.coin = 2300;
    user.skillNames.push_back("アッパー");
    ASSERT_TRUE(user.Save());
    good_ = user.ToJsonText();
    // The tests below write their damage over this text, so they mean nothing unless the copy
    // matches it exactly.
    ASSERT_EQ(testing_support::ReadBytes(BackupPath()), good_ + "\n");
  }
  std::filesystem::path BackupPath() const { return folder_.Path() / UserData::kBackupPath; }
  // Takes the text by value, so the caller's line stays whole for the next position. `at` must be
  // below the text's size.
  static std::string Flipped(std::string text, size_t at, char to) {
    text[at] = to;
    return text;
  }
  // Whether `text` is itself a whole record the game takes as it is.
  static bool TakenAsItIs(const std::string& text) {
    // Parsing without exceptions gives a discarded value for broken text. That is not an object,
    // so the next check returns false for it.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    std::vector<std::string> problems;
    // The equal member count here and the name check below together mean exactly the first-launch
    // members: none lost, none renamed, none added.
    if (!json.is_object() || json.size() != nlohmann::json::parse(kFirstLaunchLine).size()) return false;
    for (const auto& [key, value] : nlohmann::json::parse(kFirstLaunchLine).items()) {
      if (!json.contains(key)) return false;
    }
    // The record itself is dropped; what counts is whether reading it reported any problem, such
    // as a member of the wrong type.
    UserData::FromJson(json, problems);
    return problems.empty();
  }
  std::string good_;
};

// Tries five replacements at each position of the line, the final newline included, with the
// second file whole each time.
TEST_F(UserDataRecovery, OneDamagedByteInTheSaveFileLosesNothing) {
  const std::string line = good_ + "\n";
  for (size_t at = 0; at < line.size(); ++at) {
    // The last replacement flips the lowest bit, which turns a digit into its neighbour: '7'
    // becomes '6', so level 17 reads as 16.
    for (char to : {'x', '\0', '"', '}', static_cast<char>(line[at] ^ 0x01)}) {
      std::string damaged = Flipped(line, at, to);
      // The replacement can equal the byte already there, such as a quote set to a quote, and then
      // nothing is damaged.
      if (damaged == line) continue;
      testing_support::WriteBytes(SavePath(), damaged);
      // Written anew each time, because the load before may have changed it, for instance after
      // taking level 16 as a whole record.
      testing_support::WriteBytes(BackupPath(), line);
      host::ScopedExpectErrors errors;
      UserData user = UserData::Load(TestResourceExists);
      // Comes after the load on purpose: such input has no expected value, but loading it must
      // still not crash.
      if (TakenAsItIs(damaged)) continue;  // a changed digit reads as another whole record
      ASSERT_EQ(user.ToJsonText(), good_) << "byte " << at << " set to " << int(to);
      ASSERT_EQ(SavedText(), line);
    }
  }
}

// With no whole file left, the record has to be pieced together from what still reads. The check
// is limited to level and coin, whose own bytes are left alone.
TEST_F(UserDataRecovery, BothFilesDamagedKeepTheMembersThatStillRead) {
  const std::string line = good_ + "\n";
  const size_t levelAt = line.find("\"level\":17");
  const size_t coinAt = line.find("\"coin\":2300");
  int cases = 0;
  // Steps of 7 and 11 take a spread of position pairs instead of all of them, since each pair
  // costs two writes and a load.
  for (size_t at = 0; at < line.size(); at += 7) {
    for (size_t other = 3; other < line.size(); other += 11) {
      // The lengths are those of the searched texts: "level":17 with its quotes is 10 bytes,
      // "coin":2300 is 11. Damage inside either could change the very number being checked.
      auto inside = [&](size_t i) {
        return (i >= levelAt && i < levelAt + 10) || (i >= coinAt && i < coinAt + 11);
      };
      if (inside(at) || inside(other)) continue;
      testing_support::WriteBytes(SavePath(), Flipped(line, at, '{'));
      testing_support::WriteBytes(BackupPath(), Flipped(line, other, '['));
      host::ScopedExpectErrors errors;
      UserData user = UserData::Load(TestResourceExists);
      ASSERT_EQ(user.level, 17) << at << " " << other;
      ASSERT_EQ(user.coin, 2300) << at << " " << other;
      ++cases;
    }
  }
  // Guards against a loop that skips nearly all pairs and passes without testing anything.
  EXPECT_GT(cases, 100);
}

// In the load table a missing member takes its first-launch value without complaint. Here a copy
// that still has the member is at hand, so the same gap counts as damage: the file is set aside,
// an error is logged and level 17 comes from the copy.
TEST_F(UserDataRecovery, ASaveFileThatLostAMemberComesFromTheCopy) {
  // One byte in a member's name: valid JSON, but "level" is gone.
  testing_support::WriteBytes(SavePath(), Flipped(good_ + "\n", good_.find("\"level\"") + 1, 'L'));
  host::ScopedExpectErrors errors;
  EXPECT_EQ(UserData::Load(TestResourceExists).level, 17);
  EXPECT_EQ(DamagedCopies().size(), 1u);
  EXPECT_GE(errors.Count(), 1);
}

// If the second file stayed behind, the next load would recover level 17 from it instead of
// starting a new record.
TEST_F(UserDataRecovery, DeleteRemovesBothCopies) {
  EXPECT_TRUE(UserData::Delete());
  EXPECT_FALSE(std::filesystem::exists(SavePath()));
  EXPECT_FALSE(std::filesystem::exists(BackupPath()));
  EXPECT_EQ(UserData::Load(TestResourceExists).ToJsonText(), kFirstLaunchLine);
}

using UserDataSave = UserDataFixture;

// With a plain file in place of the folder, no save can be created. The load must still return a
// record that can be played.
TEST_F(UserDataSave, WriteFailureIsLoggedAndReported) {
  // A file where the save folder should be.
  testing_support::WriteBytes(folder_.Path() / "SaveData", "in the way");
  host::ScopedExpectErrors errors;
  UserData user = UserData::Load(TestResourceExists);
  EXPECT_FALSE(user.Save());
  EXPECT_FALSE(user.ClearLevel());
  // At least one error each from the load, Save and ClearLevel.
  EXPECT_GE(errors.Count(), 3);
  // The file in the way must be left as it was, not moved aside or overwritten to make room.
  EXPECT_EQ(testing_support::ReadBytes(folder_.Path() / "SaveData"), "in the way");
}

// The counts are exact: one error for the failed save and one more for the load.
TEST_F(UserDataSave, NoStorageIsAnErrorNotASilentSuccess) {
  context_->storage.reset();
  host::ScopedExpectErrors errors;
  EXPECT_FALSE(UserData().Save());
  EXPECT_EQ(errors.Count(), 1);
  // A boot without storage plays on with a new record, kept in memory.
  EXPECT_EQ(UserData::Load(TestResourceExists).ToJsonText(), kFirstLaunchLine);
  EXPECT_EQ(errors.Count(), 2);
}

TEST_F(UserDataSave, SavesGoToTheStorageOfTheCurrentHostContext) {
  // A second run in the same process (a nested context with a folder of its
  // own) writes there, never into the first run's folder; once it ends, the
  // first run's saves reach its own folder again.
  testing_support::TempDir other;
  {
    // Becomes the current context until the block ends, after which the fixture's context is
    // current again.
    host::ScopedHostContext inner;
    inner->storage = std::make_shared<host::Storage>(other.Path());
    EXPECT_TRUE(UserData().Save());
  }
  EXPECT_TRUE(std::filesystem::exists(other.Path() / UserData::kSavePath));
  // Works as a check because nothing has been loaded or saved in the outer context yet; a load
  // there would already have written this file.
  EXPECT_FALSE(std::filesystem::exists(SavePath()));
  EXPECT_TRUE(UserData().Save());
  EXPECT_TRUE(std::filesystem::exists(SavePath()));
}

TEST_F(UserDataSave, LevelClearAndDelete) {
  UserData user = UserData::Load(TestResourceExists);
  user.coin = 300;
  // Saves the whole record, so the coins changed in memory just before go to disk with the new
  // level.
  EXPECT_TRUE(user.ClearLevel());
  EXPECT_EQ(SavedText(), LineWith({{"level", 2}, {"coin", 300}}) + "\n");
  user.level = UserData::kMaxLevel;
  // At the highest level clearing still saves and succeeds, but the level stays where it is.
  EXPECT_TRUE(user.ClearLevel());
  EXPECT_EQ(user.level, UserData::kMaxLevel);
  EXPECT_TRUE(UserData::Delete());
  EXPECT_FALSE(std::filesystem::exists(SavePath()));
  // Deleting when there is nothing left to delete counts as success.
  EXPECT_TRUE(UserData::Delete());
  // A boot after Delete is a first launch.
  UserData::Load(TestResourceExists);
  EXPECT_EQ(SavedText(), kFirstLaunchLine + "\n");
}

// The entries live in memory alone: after a save with one entry added, the line must equal the
// first-launch line.
TEST_F(UserDataSave, TestGroupsLeaveNoEntryInTheFile) {
  UserData user = UserData::Load(TestResourceExists);
  user.abTests.push_back(progression::AbTestEntry::CreateBool(0, "UiName"));
  EXPECT_TRUE(user.Save());
  EXPECT_EQ(SavedText(), kFirstLaunchLine + "\n");
}

// Drawn values by slot, read with the system service's prefix rules.
class FakeTestGroups : public progression::TestGroupValues {
 public:
  explicit FakeTestGroups(std::vector<std::string> values) : values_(std::move(values)) {}
  std::string GetTestGroupStringValue(int index, std::string_view prefix,
                                      std::string_view defaultValue) const override {
    // Slots without a drawn value give the default, so a case may list fewer values than entries.
    // The negative check comes first because the cast would turn -1 into a huge number.
    if (index < 0 || static_cast<size_t>(index) >= values_.size()) return std::string(defaultValue);
    const std::string& value = values_[static_cast<size_t>(index)];
    std::string head = std::string(prefix) + "_";
    // Matches at position 0 only, underscore included. For prefix "PlayerModelName" the value
    // "PlayerModelName_Player_Dummy" gives "Player_Dummy", later underscores kept, while
    // "EffectVersion_2" asked for as "UiName" gives the default.
    if (value.rfind(head, 0) != 0) return std::string(defaultValue);
    return value.substr(head.size());
  }
  int GetTestGroupIntValue(int index, std::string_view prefix, int defaultValue) const override {
    std::string text = GetTestGroupStringValue(index, prefix, "");
    try {
      size_t used = 0;
      int value = std::stoi(text, &used);
      // std::stoi stops at the first character that is not a digit, so the whole text must have
      // been used: "45" gives 45, but "45s" uses two of three characters and gives the default.
      return used == text.size() ? value : defaultValue;
    } catch (...) {
      // Reached for text with no leading number, such as "abc" or the empty string of an unmatched
      // slot, and for numbers too large for an int.
      return defaultValue;
    }
  }

 private:
  std::vector<std::string> values_;
};

using UserDataTestGroups = UserDataFixture;

TEST_F(UserDataTestGroups, DrawnValuesShapeTheRecord) {
  // prefixes[i] and drawn[i] belong to the same slot. An `expected` of {} is JSON null, which has
  // no items, so LineWith returns the first-launch line.
  struct Case {
    const char* name;
    std::vector<std::string> prefixes;  ///< entries at slots 0, 1, ...
    std::vector<std::string> drawn;
    nlohmann::ordered_json expected;
  };
  // Entries apply in slot order and the later one wins. Version_ToralS2 after a master name puts
  // ToralMaster back, while a master name after the version replaces the one the version chose.
  // Names that are unknown or malformed leave the first-launch value.
  const Case cases[] = {
      {"no entries", {}, {}, nlohmann::ordered_json::object()},
      {"alternative HUD", {"UiName"}, {"UiName_MenvikUi"}, {{"uiName", "MenvikUi"}}},
      {"HUD without a value", {"UiName"}, {}, {{"uiName", "UiName"}}},
      {"value of another test", {"UiName"}, {"EffectVersion_2"}, {{"uiName", "UiName"}}},
      {"duration not an integer", {"InterstitialDuration"}, {"InterstitialDuration_abc"}, {}},
      {"durations", {"InterstitialDuration", "FistTimeInterstitialDuration"},
       {"InterstitialDuration_45", "FistTimeInterstitialDuration_60"},
       {{"interstitialDuration", 45}, {"firstTimeInterstitialDuration", 60}}},
      {"growth off and effects", {"PlayerGrowth", "EffectVersion"}, {"PlayerGrowth_0", "EffectVersion_3"},
       {{"playerGrowth", 0}, {"effectVersion", 3}}},
      {"reward skill", {"RewardSkillNames"}, {"RewardSkillNames_旋風脚"}, {{"rewardSkillNames", {"旋風脚"}}}},
      {"other reward skill", {"RewardSkillNames"}, {"RewardSkillNames_アッパー"}, {}},
      {"version after master name", {"MasterDataName", "Version"}, {"MasterDataName_ToralMaster2", "Version_ToralS2"},
       {{"masterDataName", "ToralMaster"}, {"level1SkillPreviewCount", 2}, {"forcePreviewSkill", 0}}},
      {"master name after version", {"Version", "MasterDataName"},
       {"Version_ToralS2Preview", "MasterDataName_ToralMaster2"},
       {{"masterDataName", "ToralMaster2"}, {"level1SkillPreviewCount", 2}, {"forcePreviewSkill", 1}}},
      {"unknown version", {"Version"}, {"Version_Other"}, {}},
      {"previews", {"Level1SkillPreviewCount", "ForcePreviewSkill"},
       {"Level1SkillPreviewCount_3", "ForcePreviewSkill_1"},
       {{"level1SkillPreviewCount", 3}, {"forcePreviewSkill", 1}}},
      {"known level list and model", {"LevelListName", "PlayerModelName"},
       {"LevelListName_Hard", "PlayerModelName_Player_Dummy"},
       {{"levelListName", "Hard"}, {"modelName", "Player_Dummy"}}},
      {"level list outside the assets", {"LevelListName"}, {"LevelListName_../../etc"}, {}},
      {"level list that does not exist", {"LevelListName"}, {"LevelListName_Gone"}, {}},
      {"model that cannot be loaded", {"PlayerModelName"}, {"PlayerModelName_Player_Nope"}, {}},
      {"unsafe master and HUD names", {"MasterDataName", "UiName"}, {"MasterDataName_a/b", "UiName_..\\x"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder_.Path() / "SaveData");
    UserData user = UserData::Load(TestResourceExists);
    for (size_t i = 0; i < c.prefixes.size(); ++i) {
      // The drawn values are not among the choices "a" and "b", so these cases also show that a
      // value is not matched against the entry's list.
      user.abTests.push_back({static_cast<int>(i), c.prefixes[i], {"a", "b"}});
    }
    {
      host::ScopedExpectErrors errors;
      user.OnTestGroupAssign(FakeTestGroups(c.drawn), TestResourceExists);
      // A rejected or missing value is an ordinary outcome here and must not be logged as an
      // error.
      EXPECT_EQ(errors.Count(), 0);
    }
    // No Save is called in this loop, so the changed line on disk shows that OnTestGroupAssign
    // saves by itself.
    EXPECT_EQ(SavedText(), LineWith(c.expected) + "\n");
  }
}

}  // namespace
