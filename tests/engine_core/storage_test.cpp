/*
 * Checks host::Storage against real files in a temporary folder, reading the disk directly beside
 * Storage's own calls. The file and settings tests make the TempDir before the Storage built on
 * its path, so the folder outlives the storage. A fixed or stepped clock is passed in where the
 * names of set-aside copies matter. Where a call is meant to log an error, a ScopedExpectErrors is
 * opened before it; for settings that means before the constructor, which reads the settings file.
 */
#include "engine/core/storage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "platform/log.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

namespace {

using host::ReadStatus;
using host::Storage;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// A clock standing still at 2026-12-23 04:55:00 UTC, so set-aside names are known.
std::chrono::system_clock::time_point FixedTime() {
  return std::chrono::system_clock::from_time_t(1798001700);
}

TEST(StorageFiles, WriteCreatesFoldersAndReadsBackExactBytes) {
  TempDir folder;
  Storage storage(folder.Path());
  // The length is given because a plain literal would end at the NUL: seven characters of JSON, a
  // newline, the NUL and 0xff make 10.
  std::string bytes("{\"a\":1}\n\0\xff", 10);
  ASSERT_TRUE(storage.WriteFile("SaveData/UserData/f.txt", bytes));
  host::ReadResult read = storage.ReadFile("SaveData/UserData/f.txt");
  EXPECT_EQ(read.status, ReadStatus::Ok);
  EXPECT_EQ(read.bytes, bytes);
  // Only the file itself is left: the temporary file was renamed over it.
  EXPECT_EQ(storage.ListFolder("SaveData/UserData"), std::vector<std::string>{"f.txt"});
  ASSERT_TRUE(storage.WriteFile("SaveData/UserData/f.txt", "new"));
  EXPECT_EQ(ReadBytes(folder.Path() / "SaveData/UserData/f.txt"), "new");
  EXPECT_EQ(storage.ReadFile("SaveData/none.txt").status, ReadStatus::Missing);
}

// The first two cases are blocked by entries that the test itself creates; the other six are paths
// refused for their form. Each case opens its own error scope, so each must log for itself.
TEST(StorageFiles, FailedWritesAreLoggedReportedAndLeaveTheOldFile) {
  TempDir folder;
  Storage storage(folder.Path());
  ASSERT_TRUE(storage.WriteFile("blocker", "old"));
  ASSERT_TRUE(storage.WriteFile("dir/inner.txt", "keep"));
  EXPECT_EQ(storage.FailedWrites(), 0u) << "writes that went through are not failures";
  struct Case {
    const char* name;
    std::string path;
  };
  const Case cases[] = {
      {"a file in the way of a folder", "blocker/user_data.txt"},
      {"a folder in the way of the file", "dir"},
      {"parent segment", "../escape.txt"},
      {"parent inside", "SaveData/../../escape.txt"},
      {"absolute", "/tmp/escape.txt"},
      {"backslash", "SaveData\\x.txt"},
      {"NUL byte", std::string("a\0b", 3)},
      {"empty", ""},
  };
  // Expected running total: the first case must bring the counter to 1, the eighth to 8.
  std::uint64_t failed = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::ScopedExpectErrors errors;
    EXPECT_FALSE(storage.WriteFile(c.path, "bytes"));
    EXPECT_GE(errors.Count(), 1);
    // The interface tells the player from this count that progress is not kept.
    EXPECT_EQ(storage.FailedWrites(), ++failed);
  }
  EXPECT_EQ(ReadBytes(folder.Path() / "blocker"), "old");
  EXPECT_EQ(ReadBytes(folder.Path() / "dir/inner.txt"), "keep");
  EXPECT_EQ(storage.ListFolder("dir"), std::vector<std::string>{"inner.txt"});
  // Both parent-segment cases resolve to this one place, beside the temporary folder.
  EXPECT_FALSE(std::filesystem::exists(folder.Path().parent_path() / "escape.txt"));
}

TEST(StorageFiles, ReadOnlyFolderFailsTheWrite) {
  if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind the super-user";
  TempDir folder;
  Storage storage(folder.Path());
  ASSERT_TRUE(storage.WriteFile("SaveData/f.txt", "old"));
  // Without the write bit no entry can be made or renamed in the folder, although f.txt itself
  // stays writable. The write fails because it goes through a new temporary file; overwriting in
  // place would still succeed.
  std::filesystem::permissions(folder.Path() / "SaveData", std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_exec);
  host::ScopedExpectErrors errors;
  EXPECT_FALSE(storage.WriteFile("SaveData/f.txt", "new"));
  EXPECT_GE(errors.Count(), 1);
  EXPECT_EQ(ReadBytes(folder.Path() / "SaveData/f.txt"), "old");
}

TEST(StorageFiles, UnreadableEntryIsAFailureNotAMissingFile) {
  TempDir folder;
  Storage storage(folder.Path());
  // A folder under the file's name is an entry that exists but has no bytes to read, so the status
  // must differ from Missing.
  std::filesystem::create_directories(folder.Path() / "save.txt");
  host::ScopedExpectErrors errors;
  EXPECT_EQ(storage.ReadFile("save.txt").status, ReadStatus::Failed);
  EXPECT_EQ(errors.Count(), 1);
}

// The first copy has no suffix and the second gets "-2", so the twelfth is "-12". With three kept,
// 10, 11 and 12 remain. Numbers must go on rising although dropped names come free: a reused low
// name would make the newest copy sort as the oldest.
TEST(StorageFiles, SetAsideKeepsTheNewestCopiesInOrder) {
  TempDir folder;
  Storage storage(folder.Path(), FixedTime);
  // Twelve damaged files within one second: names gain "-2" ... "-12", and
  // "-10" must sort after "-9" when the oldest copies are dropped.
  for (int i = 1; i <= 12; ++i) {
    // Setting aside moves the file away, so each round has to write it again.
    ASSERT_TRUE(storage.WriteFile("SaveData/user_data.txt", "bad " + std::to_string(i)));
    std::optional<std::string> kept = storage.SetAsideDamaged("SaveData/user_data.txt");
    ASSERT_TRUE(kept.has_value());
    if (i == 1) {
      EXPECT_EQ(*kept, "SaveData/user_data.txt.damaged-20261223T045500Z");
    }
  }
  std::vector<std::string> names = storage.ListFolder("SaveData");
  ASSERT_EQ(names.size(), static_cast<size_t>(Storage::kKeepDamaged));
  EXPECT_EQ(names, (std::vector<std::string>{"user_data.txt.damaged-20261223T045500Z-10",
                                             "user_data.txt.damaged-20261223T045500Z-11",
                                             "user_data.txt.damaged-20261223T045500Z-12"}));
  EXPECT_EQ(ReadBytes(folder.Path() / "SaveData" / names.back()), "bad 12");
}

// The copies are stamped 23, 22, 21 and 20 December in the order they are made. By name the fourth
// is the oldest, but the copy just made must not be the one dropped; of the others "bad 3",
// stamped the 21st, is the oldest and goes.
TEST(StorageFiles, SetAsideKeepsTheNewCopyWhenTheClockWentBack) {
  TempDir folder;
  auto now = FixedTime();
  // The clock captures by reference, so each step back below is seen by the storage.
  Storage storage(folder.Path(), [&] { return now; });
  for (int i = 1; i <= 4; ++i) {
    ASSERT_TRUE(storage.WriteFile("f.txt", "bad " + std::to_string(i)));
    ASSERT_TRUE(storage.SetAsideDamaged("f.txt"));
    now -= std::chrono::hours(24);
  }
  std::vector<std::string> kept;
  for (const std::string& name : storage.ListFolder("")) kept.push_back(ReadBytes(folder.Path() / name));
  // Sorted by content, so the check does not depend on the order of the file names.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"bad 1", "bad 2", "bad 4"}));
}

TEST(StorageSettings, PersistOnlyAfterSaveAndSurviveARecreatedStorage) {
  TempDir folder;
  {
    Storage storage(folder.Path());
    storage.SetString("name", "ガロ");
    storage.SetInt("count", -7);
    storage.SetFloat("dpi", 0.1f);
    storage.SetInt("gone", 1);
    storage.DeleteKey("gone");
    ASSERT_TRUE(storage.Save());
    storage.SetInt("unsaved", 5);
  }
  // Keys are written in sorted order, not in the order they were set, and each value sits under a
  // letter for its type. The float appears as 0.1, not as the longer digits of its nearest binary
  // value.
  EXPECT_EQ(ReadBytes(folder.Path() / Storage::kSettingsFile),
            "{\"count\":{\"i\":-7},\"dpi\":{\"f\":0.1},\"name\":{\"s\":\"ガロ\"}}\n");
  Storage storage(folder.Path());
  EXPECT_EQ(storage.GetString("name"), "ガロ");
  EXPECT_EQ(storage.GetInt("count"), -7);
  EXPECT_EQ(storage.GetFloat("dpi"), 0.1f);
  EXPECT_FALSE(storage.HasKey("gone"));
  EXPECT_FALSE(storage.HasKey("unsaved"));
  // A setting read as another type gives the fallback.
  EXPECT_EQ(storage.GetInt("name", 3), 3);
  EXPECT_EQ(storage.GetString("count", "x"), "x");
  EXPECT_EQ(storage.GetFloat("count", 2.f), 2.f);
}

TEST(StorageSettings, DamagedSettingsFileIsKeptAsideAndGoodEntriesStay) {
  TempDir folder;
  // The entry "bad" is marked as an integer but holds a string; the file is otherwise well formed,
  // so "ok" can be kept.
  const std::string damaged = R"({"ok":{"i":4},"bad":{"i":"x"}})";
  WriteBytes(folder.Path() / Storage::kSettingsFile, damaged);
  {
    host::ScopedExpectErrors errors;
    Storage storage(folder.Path(), FixedTime);
    EXPECT_EQ(errors.Count(), 1);
    EXPECT_EQ(storage.GetInt("ok"), 4);
    EXPECT_FALSE(storage.HasKey("bad"));
    ASSERT_TRUE(storage.Save());
  }
  EXPECT_EQ(ReadBytes(folder.Path() / "settings.json.damaged-20261223T045500Z"), damaged);
  EXPECT_EQ(ReadBytes(folder.Path() / Storage::kSettingsFile), "{\"ok\":{\"i\":4}}\n");
}

// 18446744073709551615 would wrap to -1 and 2147483648, one above the largest int, to -2147483648.
// 1e300 fits a double but not a float, and 1e400 fits neither. A key given twice keeps neither
// value. The 200000 open brackets would exhaust the stack of a parser that recurses without a
// depth limit.
TEST(StorageSettings, ValuesBeyondTheirTypeAreRefusedNotWrapped) {
  const std::string cases[] = {
      R"({"bad":{"i":18446744073709551615}})", R"({"bad":{"i":2147483648}})", R"({"bad":{"f":1e300}})",
      R"({"bad":{"f":1e400}})", R"({"bad":{"i":1},"bad":{"i":2}})",
      R"({"bad":{"s":)" + std::string(200000, '[') + "}}"};
  for (const std::string& damaged : cases) {
    // Cut to 40 characters, or the bracket case would flood the test output.
    SCOPED_TRACE(damaged.substr(0, 40));
    TempDir folder;
    WriteBytes(folder.Path() / Storage::kSettingsFile, damaged);
    host::ScopedExpectErrors errors;
    Storage storage(folder.Path(), FixedTime);
    EXPECT_EQ(errors.Count(), 1);
    EXPECT_FALSE(storage.HasKey("bad"));
  }
}

TEST(StorageFolders, CommandLineFolderWinsOverThePlatformDefault) {
  EXPECT_EQ(Storage::ChooseDataFolder("/d", "/p"), std::filesystem::path("/d"));
  EXPECT_EQ(Storage::ChooseDataFolder("", "/p"), std::filesystem::path("/p"));
  // With both empty the result is a relative path, so it depends on the working directory.
  EXPECT_EQ(Storage::ChooseDataFolder("", ""), std::filesystem::path("drawfight-data"));
}

}  // namespace
