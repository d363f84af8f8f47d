#include "progression/user_data.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/json_text.h"
#include "platform/format.h"
#include "platform/log.h"
#include "progression/master_data.h"
#include "progression/save_data_util.h"

namespace progression {
namespace {

constexpr const char* kWhirlwindKick = "旋風脚";
const std::vector<std::string> kStartingSkills = {"走る", "ジャンプハイキック", "ためパンチ", "ジャンプ地面パンチ",
                                                  "バックジャンプ"};

// Reads the members of a parsed save file. A member of the wrong type keeps
// the field's new-record value and is reported; null counts as absent.
class MemberReader {
 public:
  MemberReader(const nlohmann::json& root, std::vector<std::string>& problems) : root_(root), problems_(problems) {}

  void Int(const char* key, int& field) {
    const nlohmann::json* value = Find(key);
    if (!value) return;
    double number = 0;
    if (value->is_number_integer() || value->is_number_unsigned()) {
      // Very large values are clamped to the int range; the repairs bring them
      // to a sensible value afterwards.
      if (value->is_number_unsigned()) {
        number = static_cast<double>(std::min<std::uint64_t>(value->get<std::uint64_t>(), INT32_MAX));
      } else {
        number = static_cast<double>(std::clamp<std::int64_t>(value->get<std::int64_t>(), INT32_MIN, INT32_MAX));
      }
    } else if (value->is_number_float() && std::isfinite(value->get<double>()) &&
               value->get<double>() == std::floor(value->get<double>())) {
      number = std::clamp(value->get<double>(), double(INT32_MIN), double(INT32_MAX));
    } else {
      return WrongType(key, "an integer", *value);
    }
    field = static_cast<int>(number);
  }

  void Bool(const char* key, bool& field) {
    const nlohmann::json* value = Find(key);
    if (!value) return;
    if (!value->is_boolean()) return WrongType(key, "true or false", *value);
    field = value->get<bool>();
  }

  void String(const char* key, std::string& field) {
    const nlohmann::json* value = Find(key);
    if (!value) return;
    if (!value->is_string()) return WrongType(key, "a string", *value);
    field = value->get<std::string>();
  }

  void StringList(const char* key, std::vector<std::string>& field) {
    const nlohmann::json* value = Find(key);
    if (!value) return;
    if (!value->is_array()) return WrongType(key, "a list of strings", *value);
    field.clear();
    for (const nlohmann::json& item : *value) {
      if (item.is_string()) {
        field.push_back(item.get<std::string>());
      } else {
        WrongType(key, "a list of strings", item);
      }
    }
  }

 private:
  const nlohmann::json* Find(const char* key) const {
    auto it = root_.find(key);
    return it == root_.end() || it->is_null() ? nullptr : &*it;
  }

  void WrongType(const char* key, const char* expected, const nlohmann::json& value) {
    // Described, never printed whole: a foreign value may be huge or deep.
    problems_.push_back(host::Format("\"{0}\" should be {1}, not {2}", key, expected, host::DescribeJsonValue(value)));
  }

  const nlohmann::json& root_;
  std::vector<std::string>& problems_;
};

// A name from the save file or a test group that becomes part of a resource
// path: unsafe names count as unknown, and so do names of missing resources.
bool IsUsableName(std::string_view name, std::string_view folder, const ResourceExists& exists) {
  if (!IsSafeResourceName(name)) return false;
  return !exists || exists(std::string(folder) + std::string(name));
}

void RepairName(std::string& name, std::string_view folder, const ResourceExists* exists,
                std::string_view fallback, const char* field) {
  if (name.empty()) {
    name = fallback;
    return;
  }
  // The fallback itself is kept even when this build lacks its resource:
  // there is nothing better to fall back to.
  if (name == fallback) return;
  bool usable = exists ? IsUsableName(name, folder, *exists) : IsSafeResourceName(name);
  if (usable) return;
  host::Log::Warning(host::Format("[UserData.OnLoad] {0} is not a known name; using \"{1}\"", field, fallback));
  name = fallback;
}

// Keeps the names of skills the game has, each once, in their order: a
// list of unknown names would leave the player without a move.
void KeepKnownSkills(std::vector<std::string>& names, const char* field) {
  std::vector<std::string> kept;
  for (const std::string& name : names) {
    if (MasterData::IsSkillKey(name) && std::find(kept.begin(), kept.end(), name) == kept.end()) kept.push_back(name);
  }
  if (kept.size() == names.size()) return;
  host::Log::Warning(host::Format("[UserData.OnLoad] {0}: dropped {1} unknown or repeated names from {2}",
                                  UserData::kSavePath, names.size() - kept.size(), field));
  names = std::move(kept);
}

void ClearUnknownSkill(std::string& name) {
  if (!name.empty() && !MasterData::IsSkillKey(name)) name.clear();
}

// Brings `field` into [low, high]: a value below becomes `belowValue`, one
// above `aboveValue`, with one line naming the member.
void InRange(int& field, int low, int high, int belowValue, int aboveValue, const char* member) {
  if (field >= low && field <= high) return;
  const int fallback = field < low ? belowValue : aboveValue;
  host::Log::Warning(host::Format("[UserData.OnLoad] {0}: {1} {2} is outside {3} to {4}; using {5}", UserData::kSavePath,
                                  member, field, low, high, fallback));
  field = fallback;
}

// The members of the file form, in file order.
constexpr const char* kMemberNames[] = {
    "levelListName", "level", "skillNames", "effectVersion", "rewardProgress", "rewardSkillNames", "sound",
    "vibration", "interstitialCount", "coin", "masterDataName", "playerGrowth", "playerHpLevel",
    "playerAttackLevel", "firstTimeInterstitialDuration", "interstitialDuration", "modelName", "uiName",
    "level1SkillPreviewCount", "forcePreviewSkill", "forcePreviewSkillName", "prevPreviewSkillName",
    "physicsVersion"};

// One save file as read: the record taken from it and how whole it was.
struct SaveReading {
  JsonLoad::Status status = JsonLoad::Status::Missing;
  nlohmann::json json;
  std::string bytes;
  UserData user;
  std::vector<std::string> problems;  ///< why it could not be taken as it is
  bool complete = false;              ///< every member there, no other

  /// Taken as it is: parsed, every member of the right type.
  bool Usable() const { return status == JsonLoad::Status::Ok && problems.empty(); }
  /// Usable and holding exactly the members a save writes.
  bool Whole() const { return Usable() && complete; }
};

SaveReading ReadSave(std::string_view path) {
  SaveReading reading;
  JsonLoad file = SaveDataUtil::LoadJson(path);
  reading.status = file.status;
  reading.bytes = std::move(file.bytes);
  if (file.status == JsonLoad::Status::Damaged) reading.problems.push_back(host::Format("damaged ({0})", file.error));
  if (file.status != JsonLoad::Status::Ok) return reading;
  reading.json = std::move(file.json);
  reading.user = UserData::FromJson(reading.json, reading.problems);
  if (reading.json.is_object()) {
    reading.complete = reading.json.size() == std::size(kMemberNames);
    for (const char* name : kMemberNames) reading.complete = reading.complete && reading.json.contains(name);
  }
  return reading;
}

// The end of the JSON value that starts at `begin` in damaged text: a string,
// a list (strings inside skipped) or a bare word such as a number.
std::size_t ValueEnd(std::string_view text, std::size_t begin) {
  std::size_t i = begin;
  if (i >= text.size()) return i;
  if (text[i] == '"' || text[i] == '[') {
    int depth = 0;
    bool inString = false;
    for (; i < text.size(); ++i) {
      const char c = text[i];
      if (inString) {
        if (c == '\\') ++i;
        else if (c == '"') {
          inString = false;
          if (depth == 0) return i + 1;
        }
      } else if (c == '"') {
        inString = true;
      } else if (c == '[') {
        ++depth;
      } else if (c == ']' && --depth == 0) {
        return i + 1;
      }
    }
    return text.size();
  }
  while (i < text.size() && text[i] != ',' && text[i] != '}' && text[i] != ']') ++i;
  return i;
}

// Whatever members still parse in text that is not JSON as a whole: each
// member's first `"name":` and the value that follows it.
nlohmann::json SalvageMembers(std::string_view text) {
  nlohmann::json found = nlohmann::json::object();
  for (const char* name : kMemberNames) {
    const std::string pattern = host::Format("\"{0}\":", name);
    const std::size_t at = text.find(pattern);
    if (at == std::string_view::npos) continue;
    const std::size_t begin = at + pattern.size();
    host::JsonTextError error;
    if (std::optional<nlohmann::json> value = host::ParseJsonText(text.substr(begin, ValueEnd(text, begin) - begin), error)) {
      found[name] = std::move(*value);
    }
  }
  return found;
}

// The members of a file that could not be taken whole, read onto `user`:
// the parsed members of the right type, or for text that does not parse,
// the members that can still be found in it.
void ReadOnto(const SaveReading& reading, UserData& user) {
  if (reading.status != JsonLoad::Status::Ok && reading.bytes.empty()) return;
  nlohmann::json members = reading.status == JsonLoad::Status::Ok && reading.json.is_object()
                               ? reading.json
                               : SalvageMembers(reading.bytes);
  std::vector<std::string> ignored;
  UserData::ReadMembers(members, user, ignored);
}

// A record for a main file that is not whole: the second copy when it is
// whole, else the main file as it is when it is usable (a file of an older
// game lacking members), else what the two still hold, the main file's
// members over the second copy's. Sets `fromCopy` when the main file was
// passed over.
UserData Recover(const SaveReading& main, bool& fromCopy) {
  SaveReading copy = ReadSave(UserData::kBackupPath);
  fromCopy = false;
  if (copy.Whole()) {
    fromCopy = true;
    if (main.status != JsonLoad::Status::Missing || !main.problems.empty()) {
      host::Log::Error(host::Format("[UserData.Load] {0} is not whole; the record comes from {1}", UserData::kSavePath,
                                    UserData::kBackupPath));
    }
    return copy.user;
  }
  if (main.Usable()) return main.user;
  UserData user;
  if (copy.status == JsonLoad::Status::Missing && main.status == JsonLoad::Status::Missing) return user;
  fromCopy = true;
  ReadOnto(copy, user);
  ReadOnto(main, user);
  host::Log::Error(host::Format("[UserData.Load] {0} and {1} are both damaged; kept the members that could be read",
                                UserData::kSavePath, UserData::kBackupPath));
  return user;
}

}  // namespace

UserData UserData::Load(const ResourceExists& exists) {
  SaveReading main = ReadSave(kSavePath);
  UserData user;
  if (main.status == JsonLoad::Status::Unavailable) {
    // Logged by the file layer; the new record lives in memory only.
    user.Repair(exists);
    return user;
  }
  for (const std::string& problem : main.problems) {
    host::Log::Error(host::Format("[UserData.Load] {0}: {1}", kSavePath, problem));
  }
  bool passedOver = false;
  user = main.Whole() ? main.user : Recover(main, passedOver);
  // A main file that was not taken as it is stays on disk beside the new one;
  // if it cannot be moved, it is not overwritten either.
  bool damaged = main.status != JsonLoad::Status::Missing && (passedOver || !main.Usable());
  bool keptAside = !damaged || SaveDataUtil::SetAside(kSavePath).has_value();
  user.Repair(exists);
  if (keptAside) {
    user.Save();
  } else {
    host::Log::Error("[UserData.Load] the damaged save file could not be moved aside; it is not overwritten now");
  }
  return user;
}

void UserData::OnLoad(const ResourceExists& exists) {
  Repair(exists);
  Save();
}

void UserData::Repair(const ResourceExists& exists) {
  RepairName(levelListName, "LevelLists/", &exists, "Default", "levelListName");
  KeepKnownSkills(skillNames, "skillNames");
  if (skillNames.empty()) skillNames = kStartingSkills;
  RepairName(modelName, "Players/", &exists, kDefaultModelName, "modelName");
  if (interstitialDuration <= 0) interstitialDuration = 30;
  if (firstTimeInterstitialDuration <= 0) firstTimeInterstitialDuration = 30;
  if (effectVersion <= 0) effectVersion = 1;
  playerHpLevel = std::clamp(playerHpLevel, 1, kMaxGrowthLevel);
  playerAttackLevel = std::clamp(playerAttackLevel, 1, kMaxGrowthLevel);
  if (playerGrowth == 0) playerGrowth = 1;
  RepairName(masterDataName, "", nullptr, "Default", "masterDataName");
  RepairName(uiName, "", nullptr, "Default", "uiName");
  if (level1SkillPreviewCount <= 0) level1SkillPreviewCount = 1;
  KeepKnownSkills(rewardSkillNames, "rewardSkillNames");
  if (physicsVersion.empty()) physicsVersion = kManualPhysics;

  // Counters out of their range come back to the nearest sensible value.
  level = std::clamp(level, 1, kMaxLevel);
  coin = std::clamp(coin, 0, kMaxCoin);
  rewardProgress = std::clamp(rewardProgress, 0, kMaxCount);
  interstitialCount = std::clamp(interstitialCount, 0, kMaxCount);
  ClearUnknownSkill(forcePreviewSkillName);
  ClearUnknownSkill(prevPreviewSkillName);
  KeepSwitchesInRange();
}

void UserData::KeepSwitchesInRange() {
  InRange(effectVersion, 1, kMaxEffectVersion, 1, 1, "effectVersion");
  InRange(playerGrowth, 0, 1, 1, 1, "playerGrowth");
  InRange(level1SkillPreviewCount, 1, kMaxSkillPreviews, 1, kMaxSkillPreviews, "level1SkillPreviewCount");
  InRange(forcePreviewSkill, 0, 1, 0, 1, "forcePreviewSkill");
  InRange(interstitialDuration, 1, kMaxInterstitialSeconds, 30, kMaxInterstitialSeconds, "interstitialDuration");
  InRange(firstTimeInterstitialDuration, 1, kMaxInterstitialSeconds, 30, kMaxInterstitialSeconds,
          "firstTimeInterstitialDuration");
  // Only these two switch the physics stepping; anything else would leave
  // the level's physics standing still.
  if (physicsVersion != kManualPhysics && physicsVersion != kAutoPhysics) {
    host::Log::Warning(host::Format("[UserData.OnLoad] {0}: physicsVersion is not \"{1}\" or \"{2}\"; using \"{1}\"",
                                    kSavePath, kManualPhysics, kAutoPhysics));
    physicsVersion = kManualPhysics;
  }
}

bool UserData::Save() const {
  std::string text = ToJsonText();
  if (!SaveDataUtil::Save(kSavePath, text)) return false;
  // The second copy is written only once the first is safely in place, so
  // at every moment at least one of the two holds a whole record.
  (void)SaveDataUtil::Save(kBackupPath, text);
  return true;
}

bool UserData::Delete() {
  bool removed = SaveDataUtil::Delete(kSavePath);
  return SaveDataUtil::Delete(kBackupPath) && removed;
}

bool UserData::ClearLevel() {
  level = std::min(level, kMaxLevel - 1) + 1;
  return Save();
}

void UserData::OnTestGroupAssign(const TestGroupValues& groups, const ResourceExists& exists) {
  host::Log::Info("OnTestGroupAssign");
  for (const AbTestEntry& entry : abTests) {
    const std::string& prefix = entry.prefix;
    auto text = [&](std::string_view defaultValue) {
      return groups.GetTestGroupStringValue(entry.index, prefix, defaultValue);
    };
    auto number = [&](int defaultValue) { return groups.GetTestGroupIntValue(entry.index, prefix, defaultValue); };
    if (prefix == "LevelListName") {
      levelListName = text("Default");
      // Checked now: the catalogue is loaded later in this same launch.
      RepairName(levelListName, "LevelLists/", &exists, "Default", "levelListName");
    }
    if (prefix == "InterstitialDuration") interstitialDuration = number(30);
    if (prefix == "PlayerModelName") {
      modelName = text(kDefaultModelName);
      RepairName(modelName, "Players/", &exists, kDefaultModelName, "modelName");
    }
    if (prefix == "EffectVersion") effectVersion = number(1);
    if (prefix == "PlayerGrowth") playerGrowth = number(0);
    if (prefix == "FistTimeInterstitialDuration") firstTimeInterstitialDuration = number(30);
    if (prefix == "MasterDataName") {
      masterDataName = text("Default");
      RepairName(masterDataName, "", nullptr, "Default", "masterDataName");
    }
    if (prefix == "UiName") {
      uiName = text("UiName");
      RepairName(uiName, "", nullptr, "Default", "uiName");
    }
    if (prefix == "Level1SkillPreviewCount") level1SkillPreviewCount = number(1);
    if (prefix == "ForcePreviewSkill") forcePreviewSkill = number(1);
    if (prefix == "RewardSkillNames" && text("Default") == kWhirlwindKick) rewardSkillNames.emplace_back(kWhirlwindKick);
    if (prefix == "Version") {
      std::string version = text("Default");
      if (version == "ToralS2" || version == "ToralS2Preview") {
        masterDataName = "ToralMaster";
        level1SkillPreviewCount = 2;
        forcePreviewSkill = version == "ToralS2Preview" ? 1 : 0;
      }
    }
  }
  KeepSwitchesInRange();
  Save();
}

std::string UserData::ToJsonText() const {
  nlohmann::ordered_json j;
  j["levelListName"] = levelListName;
  j["level"] = level;
  j["skillNames"] = skillNames;
  j["effectVersion"] = effectVersion;
  j["rewardProgress"] = rewardProgress;
  j["rewardSkillNames"] = rewardSkillNames;
  j["sound"] = sound;
  j["vibration"] = vibration;
  j["interstitialCount"] = interstitialCount;
  j["coin"] = coin;
  j["masterDataName"] = masterDataName;
  j["playerGrowth"] = playerGrowth;
  j["playerHpLevel"] = playerHpLevel;
  j["playerAttackLevel"] = playerAttackLevel;
  j["firstTimeInterstitialDuration"] = firstTimeInterstitialDuration;
  j["interstitialDuration"] = interstitialDuration;
  j["modelName"] = modelName;
  j["uiName"] = uiName;
  j["level1SkillPreviewCount"] = level1SkillPreviewCount;
  j["forcePreviewSkill"] = forcePreviewSkill;
  j["forcePreviewSkillName"] = forcePreviewSkillName;
  j["prevPreviewSkillName"] = prevPreviewSkillName;
  j["physicsVersion"] = physicsVersion;
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

UserData UserData::FromJson(const nlohmann::json& json, std::vector<std::string>& problems) {
  UserData user;
  ReadMembers(json, user, problems);
  return user;
}

void UserData::ReadMembers(const nlohmann::json& json, UserData& user, std::vector<std::string>& problems) {
  if (!json.is_object()) {
    problems.push_back("the file does not hold a JSON object");
    return;
  }
  MemberReader read(json, problems);
  read.String("levelListName", user.levelListName);
  read.Int("level", user.level);
  read.StringList("skillNames", user.skillNames);
  read.Int("effectVersion", user.effectVersion);
  read.Int("rewardProgress", user.rewardProgress);
  read.StringList("rewardSkillNames", user.rewardSkillNames);
  read.Bool("sound", user.sound);
  read.Bool("vibration", user.vibration);
  read.Int("interstitialCount", user.interstitialCount);
  read.Int("coin", user.coin);
  read.String("masterDataName", user.masterDataName);
  read.Int("playerGrowth", user.playerGrowth);
  read.Int("playerHpLevel", user.playerHpLevel);
  read.Int("playerAttackLevel", user.playerAttackLevel);
  read.Int("firstTimeInterstitialDuration", user.firstTimeInterstitialDuration);
  read.Int("interstitialDuration", user.interstitialDuration);
  read.String("modelName", user.modelName);
  read.String("uiName", user.uiName);
  read.Int("level1SkillPreviewCount", user.level1SkillPreviewCount);
  read.Int("forcePreviewSkill", user.forcePreviewSkill);
  read.String("forcePreviewSkillName", user.forcePreviewSkillName);
  read.String("prevPreviewSkillName", user.prevPreviewSkillName);
  read.String("physicsVersion", user.physicsVersion);
}

}  // namespace progression
