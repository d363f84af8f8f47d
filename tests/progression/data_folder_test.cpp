/*
 * Checks how the data folder is chosen and what a boot does with it. The table test passes
 * ChooseDataFolder a made-up environment, so the machine's own variables play no part. The boot
 * tests share a fixture whose Boot opens the folder, makes it the host context's storage and only
 * then loads the record; each test then looks at the files and the record that result.
 */
#include "progression/data_folder.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/log.h"
#include "engine/core/resources.h"
#include "progression/user_data.h"
#include "tests/progression/user_data_fixture.h"

namespace {

using progression::UserData;

// The lookup owns its map, so it may outlive the argument. An absent name gives nullopt and a name
// set to "" gives an empty string, so the cases can cover both.
progression::EnvironmentLookup Environment(std::map<std::string, std::string> values) {
  return [values = std::move(values)](const char* name) -> std::optional<std::string> {
    auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
}

#if !defined(_WIN32) && !defined(__APPLE__)
TEST(DataFolder, OptionElsePerUserFolderElseWorkingFolder) {
  struct Case {
    const char* name;
    const char* option;
    std::map<std::string, std::string> environment;
    const char* folder;
  };
  // The order is the option, XDG_DATA_HOME, HOME, then the working folder. A relative value is
  // passed over, not used: XDG_DATA_HOME "x" with HOME "/h" ends at /h/.local/share/drawfight.
  const Case cases[] = {
      {"option wins", "D", {{"XDG_DATA_HOME", "/x"}}, "D"},
      {"data home", "", {{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/x/drawfight"},
      {"home", "", {{"HOME", "/h"}}, "/h/.local/share/drawfight"},
      {"relative data home is ignored", "", {{"XDG_DATA_HOME", "x"}, {"HOME", "/h"}}, "/h/.local/share/drawfight"},
      {"relative home is ignored", "", {{"HOME", "h"}}, "drawfight-data"},
      {"empty values are ignored", "", {{"XDG_DATA_HOME", ""}, {"HOME", ""}}, "drawfight-data"},
      {"nothing set", "", {}, "drawfight-data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(progression::ChooseDataFolder(c.option, Environment(c.environment)), std::filesystem::path(c.folder));
  }
}
#endif

// What a boot does with the data folder: open it, make it current, load and
// repair the record against the game's own assets.
class DataFolderBoot : public ::testing::Test {
 protected:
  UserData Boot() {
    storage_ = progression::OpenDataFolder(dataDir_.string(), Environment({}));
    context_->storage = storage_;
    return UserData::Load([this](std::string_view path) { return assets_.Exists(path); });
  }

  std::filesystem::path SaveFile() const { return dataDir_ / "SaveData/UserData/user_data.txt"; }

  testing_support::TempDir temp_;
  // Built from temp_, so it must stay declared after it. A test may change it before Boot, which
  // reads it when called.
  std::filesystem::path dataDir_ = temp_.Path() / "D";
  host::Resources assets_{DRAWFIGHT_ASSETS_DIR};
  std::shared_ptr<host::Storage> storage_;
  host::ScopedHostContext context_;
};

TEST_F(DataFolderBoot, FirstBootWritesTheExactFirstLaunchLine) {
  host::ScopedExpectErrors errors;
  Boot();
  EXPECT_EQ(errors.Count(), 0);
  EXPECT_EQ(testing_support::ReadBytes(SaveFile()), testing_support::kFirstLaunchLine + "\n");
}

TEST_F(DataFolderBoot, DamagedSaveFileIsKeptAndTheGamePlaysOn) {
  // The text breaks off before the coin value, so it does not parse as a whole, but the level 12
  // stands complete in it.
  const std::string damaged = R"({"levelListName":"Default","level":12,"coin":)";
  testing_support::WriteBytes(SaveFile(), damaged);
  UserData user;
  {
    host::ScopedExpectErrors errors;
    user = Boot();
    EXPECT_GE(errors.Count(), 1);
  }
  // The level still reads from the damaged text.
  EXPECT_TRUE(user.ClearLevel());
  // 12 from the damaged text, plus the one ClearLevel adds; a fresh record would give 2.
  EXPECT_EQ(user.level, 13);
  std::vector<std::string> copies;
  for (const std::string& name : storage_->ListFolder("SaveData/UserData")) {
    if (name.rfind("user_data.txt.damaged-", 0) == 0) copies.push_back(name);
  }
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(testing_support::ReadBytes(dataDir_ / "SaveData/UserData" / copies[0]), damaged);
}

TEST_F(DataFolderBoot, DataFolderThatCannotBeMadeFailsEverySaveLoudly) {
  // A plain file stands where the parent folder should be, so "blocked/D" cannot be created
  // whatever the permissions are.
  testing_support::WriteBytes(temp_.Path() / "blocked", "a file");
  dataDir_ = temp_.Path() / "blocked" / "D";
  host::ScopedExpectErrors errors;
  UserData user = Boot();
  EXPECT_GE(errors.Count(), 2);  // the folder, then the save
  EXPECT_FALSE(user.Save());
  EXPECT_EQ(user.level, 1);
}

}  // namespace
