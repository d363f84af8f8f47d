#include "progression/user_data.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/format.h"
#include "platform/log.h"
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
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > 40) text = text.substr(0, 40) + "...";
    problems_.push_back(host::Format("\"{0}\" should be {1}, not {2}", key, expected, text));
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

void DropUnsafeNames(std::vector<std::string>& names, const char* field) {
  auto unsafe = [](const std::string& name) { return !IsSafeResourceName(name); };
  auto end = std::remove_if(names.begin(), names.end(), unsafe);
  if (end == names.end()) return;
  host::Log::Warning(host::Format("[UserData.OnLoad] dropped {0} unknown names from {1}", names.end() - end, field));
  names.erase(end, names.end());
}

void ClearUnsafeName(std::string& name) {
  if (!name.empty() && !IsSafeResourceName(name)) name.clear();
}

}  // namespace

UserData UserData::Load(const ResourceExists& exists) {
  JsonLoad file = SaveDataUtil::LoadJson(kSavePath);
  UserData user;
  if (file.status == JsonLoad::Status::Unavailable) {
    // Logged by the file layer; the new record lives in memory only.
    user.Repair(exists);
    return user;
  }
  bool damaged = file.status == JsonLoad::Status::Damaged;
  if (file.status == JsonLoad::Status::Ok) {
    std::vector<std::string> problems;
    if (file.json.is_object()) {
      user = FromJson(file.json, problems);
    } else {
      problems.push_back("the file does not hold a JSON object");
    }
    for (const std::string& problem : problems) {
      host::Log::Error(host::Format("[UserData.Load] {0}: {1}", kSavePath, problem));
    }
    damaged = !problems.empty();
  } else if (damaged) {
    host::Log::Error(host::Format("[UserData.Load] {0} is damaged ({1}); starting a new record", kSavePath,
                                  file.error));
  }
  // What could not be taken from the file stays on disk beside it; if it
  // cannot be moved, it is not overwritten either.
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
  DropUnsafeNames(skillNames, "skillNames");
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
  DropUnsafeNames(rewardSkillNames, "rewardSkillNames");
  if (physicsVersion.empty()) physicsVersion = "Manual";

  // Counters out of their range come back to the nearest sensible value.
  level = std::clamp(level, 1, kMaxLevel);
  coin = std::clamp(coin, 0, kMaxCoin);
  rewardProgress = std::clamp(rewardProgress, 0, kMaxCount);
  interstitialCount = std::clamp(interstitialCount, 0, kMaxCount);
  ClearUnsafeName(forcePreviewSkillName);
  ClearUnsafeName(prevPreviewSkillName);
}

bool UserData::Save() const { return SaveDataUtil::Save(kSavePath, ToJsonText()); }

bool UserData::Delete() { return SaveDataUtil::Delete(kSavePath); }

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
  if (!json.is_object()) {
    problems.push_back("the file does not hold a JSON object");
    return user;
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
  return user;
}

}  // namespace progression
