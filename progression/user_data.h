#pragma once
// Everything the game remembers about the player between runs, kept as one
// line of JSON in "SaveData/UserData/user_data.txt" under the data folder.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "progression/ab_test_entry.h"
#include "progression/resource_name.h"
#include "progression/test_group_values.h"

namespace progression {

/// The persisted progress record. Fields are in file order.
class UserData {
 public:
  /// The save file, relative to the persistent data folder.
  static constexpr std::string_view kSavePath = "SaveData/UserData/user_data.txt";
  /// Highest user level kept; far beyond any real play, it keeps `level` + 1 defined.
  static constexpr int kMaxLevel = 1'000'000;
  /// Most coins kept; leaves room for a level's worth of hit rewards.
  static constexpr int kMaxCoin = 1'000'000'000;
  /// Most kept in the counters that only grow (`rewardProgress`, `interstitialCount`).
  static constexpr int kMaxCount = 1'000'000'000;
  /// Highest growth level kept; far beyond any growth table, it keeps level + 1 defined.
  static constexpr int kMaxGrowthLevel = 1000;
  static constexpr std::string_view kDefaultModelName = "Player_Garro";
  /// The second copy of the last good save, written after each save that
  /// succeeded; the record comes from it when the save file is damaged.
  static constexpr std::string_view kBackupPath = "SaveData/UserData/user_data_backup.txt";
  /// Highest hit-effect style.
  static constexpr int kMaxEffectVersion = 3;
  /// Most skill previews the first level shows (there are nine skills).
  static constexpr int kMaxSkillPreviews = 9;
  /// Longest pause between interstitials kept, seconds (a day).
  static constexpr int kMaxInterstitialSeconds = 86'400;
  /// The two values of `physicsVersion`.
  static constexpr std::string_view kManualPhysics = "Manual";
  static constexpr std::string_view kAutoPhysics = "Auto";

  std::string levelListName = "Default";  ///< catalogue "LevelLists/" + name
  int level = 1;                          ///< 1-based user level; +1 per clear
  std::vector<std::string> skillNames;    ///< owned skill keys, in the order acquired
  int effectVersion = 0;                  ///< hit-effect style, 1 to 3
  int rewardProgress = 0;                 ///< steps earned towards the next reward skill
  std::vector<std::string> rewardSkillNames;  ///< extra reward skills granted by a test group
  bool sound = true;
  bool vibration = true;
  int interstitialCount = 0;              ///< interstitials shown so far
  int coin = 0;
  std::string masterDataName;             ///< balance variant
  int playerGrowth = 0;                   ///< 1: growth levels apply; 0: first rows always
  int playerHpLevel = 0;
  int playerAttackLevel = 0;
  int firstTimeInterstitialDuration = 0;  ///< seconds before the first interstitial
  int interstitialDuration = 0;           ///< seconds between interstitials
  std::string modelName;                  ///< player model "Players/" + name
  std::string uiName;                     ///< HUD variant; "MenvikUi" = the alternative HUD
  int level1SkillPreviewCount = 0;        ///< skill previews on the first level
  int forcePreviewSkill = 0;              ///< 1: a new reward skill is previewed next
  std::string forcePreviewSkillName;
  std::string prevPreviewSkillName;
  std::string physicsVersion;             ///< "Manual" or "Auto"
  std::vector<AbTestEntry> abTests;       ///< handed to the system service; never saved

  /// Reads the save file of the host context's storage and repairs the record
  /// (`OnLoad`). A missing file gives a new record. A file that cannot be read
  /// or parsed, whose members have the wrong types, or that lacks members or
  /// holds others while the second copy (`kBackupPath`) is whole, is logged
  /// and moved aside ("user_data.txt.damaged-<UTC time>"); the record then
  /// comes from the whole second copy, else from the members of the two
  /// files that can still be read (the save file's winning). Without a storage in the host context the
  /// new record is repaired but not written (logged). `exists` tells whether
  /// a resource path exists (level lists, player models).
  static UserData Load(const ResourceExists& exists);
  /// The load-time repairs, in order, then `Save()`.
  void OnLoad(const ResourceExists& exists);
  /// Writes the record to the save file; false (logged) when the write failed.
  bool Save() const;
  /// Removes the save file if it exists; false (logged) when it could not be removed.
  static bool Delete();
  /// Applies the drawn test-group values of `abTests`, then saves. Names that
  /// would become resource paths are checked like on load.
  void OnTestGroupAssign(const TestGroupValues& groups, const ResourceExists& exists);

  /// Nothing to do at a level's start.
  void StartLevel() {}
  /// `level` + 1, then `Save()`.
  bool ClearLevel();
  /// `Save()` only.
  bool FailLevel() { return Save(); }

  /// The file form: one JSON object, no spaces, members in field order (no line break).
  std::string ToJsonText() const;
  /// A record from a parsed file: absent members keep the new-record values;
  /// members with a wrong type do too, and are listed in `problems`.
  static UserData FromJson(const nlohmann::json& json, std::vector<std::string>& problems);
  /// The same onto an existing record: present members replace its fields.
  static void ReadMembers(const nlohmann::json& json, UserData& user, std::vector<std::string>& problems);

 private:
  void Repair(const ResourceExists& exists);
  /// Brings every switch and duration into the range the game plays with
  /// (logged per member).
  void KeepSwitchesInRange();
};

}  // namespace progression
