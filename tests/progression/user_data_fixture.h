#pragma once
// A data folder of its own for each test as the host context's storage, and the
// content the record's repairs ask about.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/context.h"
#include "engine/core/storage.h"
#include "progression/user_data.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

namespace testing_support {

/// The record a first launch writes, as one line.
inline const std::string kFirstLaunchLine =
    R"({"levelListName":"Default","level":1,"skillNames":["走る","ジャンプハイキック","ためパンチ","ジャンプ地面パンチ","バックジャンプ"],"effectVersion":1,"rewardProgress":0,"rewardSkillNames":[],"sound":true,"vibration":true,"interstitialCount":0,"coin":0,"masterDataName":"Default","playerGrowth":1,"playerHpLevel":1,"playerAttackLevel":1,"firstTimeInterstitialDuration":30,"interstitialDuration":30,"modelName":"Player_Garro","uiName":"Default","level1SkillPreviewCount":1,"forcePreviewSkill":0,"forcePreviewSkillName":"","prevPreviewSkillName":"","physicsVersion":"Manual"})";

/// Resources that exist for these tests.
inline bool TestResourceExists(std::string_view path) {
  static const std::set<std::string, std::less<>> kResources = {
      "LevelLists/Default", "LevelLists/Hard", "Players/Player_Garro", "Players/Player_Athletic",
      "Players/Player_Dummy"};
  return kResources.count(path) > 0;
}

class UserDataFixture : public ::testing::Test {
 protected:
  UserDataFixture()
      : storage_(std::make_shared<host::Storage>(folder_.Path(), [this] { return now_; })) {
    context_->storage = storage_;
  }

  std::filesystem::path SavePath() const { return folder_.Path() / progression::UserData::kSavePath; }
  std::string SavedText() const { return ReadBytes(SavePath()); }
  /// Names of the set-aside copies of the save file, oldest first.
  std::vector<std::string> DamagedCopies() const {
    std::vector<std::string> names;
    for (const std::string& name : storage_->ListFolder("SaveData/UserData")) {
      if (name.rfind("user_data.txt.damaged-", 0) == 0) names.push_back(name);
    }
    return names;
  }
  std::string CopyBytes(const std::string& name) const {
    return ReadBytes(folder_.Path() / "SaveData/UserData" / name);
  }

  TempDir folder_;
  std::chrono::system_clock::time_point now_ = std::chrono::system_clock::from_time_t(1798001700);
  std::shared_ptr<host::Storage> storage_;
  host::ScopedHostContext context_;
};

}  // namespace testing_support
