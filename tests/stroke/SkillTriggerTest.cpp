/*
 * Checks the stored form of a stroke, a JSON object with a skill key, a limb and a list of points,
 * and the trigger files shipped with the assets. Parse and LoadFile return an empty optional on
 * bad input and log one error that the tests count. The last test ties the files to the rest of
 * the program: each one has to be recognised by SkillLibrary as its own skill, and every name that
 * the master data refers to needs a file.
 */
#include "stroke/SkillTrigger.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <set>

#include "platform/log.h"
#include "progression/master_data.h"
#include "stroke/SkillLibrary.h"

namespace drawfight {
namespace {

std::filesystem::path AssetsRoot() {
  // An unset or empty variable falls through to the folder fixed at build time.
  if (const char* env = std::getenv("DRAWFIGHT_ASSETS"); env && *env) return env;
  return DRAWFIGHT_ASSETS_DIR;
}

TEST(SkillTrigger, SaveThenParseGivesTheSameTrigger) {
  SkillTrigger trigger;
  trigger.animationName = "逆ローリングキック";
  trigger.boneType = BoneType::LeftFoot;
  // 0.1 has no exact binary form, so the exact comparison below holds only if Save writes enough
  // digits to restore the same float.
  trigger.skillSearchInputs = {{0, 0, 0}, {0.1f, 0.25f, 0}, {-1.5f, 2, 0}};
  const std::optional<SkillTrigger> back = SkillTrigger::Parse(trigger.Save(), "saved");
  ASSERT_TRUE(back);
  EXPECT_EQ(trigger.animationName, back->animationName);
  EXPECT_EQ(trigger.boneType, back->boneType);
  EXPECT_EQ(trigger.skillSearchInputs, back->skillSearchInputs);
}

TEST(SkillTrigger, BadContentIsRefusedWithTheField) {
  struct Case {
    const char* name;
    std::string text;
    const char* field;  // expected in the error line
  };
  // The large numbers fail at different stages. 1e400 overflows a double, so the JSON itself is
  // refused; 1e300 fits a double but not a float; 3.4e38 is just inside the float range and is
  // refused by a limit on coordinates. The nested text is never closed either, so its expected
  // message shows that the depth limit is reached before the syntax error.
  const std::vector<Case> cases = {
      {"not JSON", "{\"animationName\": ", "not valid JSON"},
      {"not an object", "[1, 2]", "not an object"},
      {"no key", R"({"boneType": "RightFoot", "skillSearchInputs": []})", "animationName"},
      {"empty key", R"({"animationName": "", "boneType": "RightFoot", "skillSearchInputs": []})", "animationName"},
      {"unknown bone type", R"({"animationName": "走る", "boneType": "Tail", "skillSearchInputs": []})", "boneType"},
      {"a limb class is not a limb",
       R"({"animationName": "走る", "boneType": "LeftFoot_RightFoot", "skillSearchInputs": []})", "boneType"},
      {"bone type as a number", R"({"animationName": "走る", "boneType": 31, "skillSearchInputs": []})", "boneType"},
      {"points missing", R"({"animationName": "走る", "boneType": "RightFoot"})", "skillSearchInputs"},
      {"a point of two numbers", R"({"animationName": "走る", "boneType": "RightFoot", "skillSearchInputs": [[0, 0]]})",
       "skillSearchInputs[0]"},
      {"a point with text",
       R"({"animationName": "走る", "boneType": "RightFoot", "skillSearchInputs": [[0, 0, 0], [1, "x", 0]]})",
       "skillSearchInputs[1]"},
      {"a point too large for a float",
       R"({"animationName": "走る", "boneType": "RightFoot", "skillSearchInputs": [[1e300, 0, 0]]})",
       "skillSearchInputs[0]"},
      {"a point far beyond any stage",
       R"({"animationName": "走る", "boneType": "RightFoot", "skillSearchInputs": [[0, 3.4e38, 0]]})",
       "skillSearchInputs[0]"},
      {"a number beyond a double",
       R"({"animationName": "走る", "boneType": "RightFoot", "skillSearchInputs": [[1e400, 0, 0]]})", "not valid JSON"},
      {"nested too deep", R"({"animationName": "走る", "x": )" + std::string(150000, '[') + "}", "nested deeper"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string line;
    // The listener writes to line by reference, so it is removed before line goes out of scope at
    // the end of each pass.
    const int listener = host::Log::AddListener([&](const host::LogMessage& m) { line = m.text; });
    host::ScopedExpectErrors expect;
    EXPECT_FALSE(SkillTrigger::Parse(c.text, "SkillTriggers/Broken"));
    host::Log::RemoveListener(listener);
    // Exactly one error per bad text, and it names both the source label given to Parse and the
    // offending field.
    EXPECT_EQ(1, expect.Count());
    EXPECT_NE(std::string::npos, line.find("SkillTriggers/Broken")) << line;
    EXPECT_NE(std::string::npos, line.find(c.field)) << line;
  }
}

TEST(SkillTrigger, MissingFileIsLogged) {
  host::ScopedExpectErrors expect;
  EXPECT_FALSE(SkillTrigger::LoadFile((AssetsRoot() / "SkillTriggers" / "NoSuchTrigger.json").string()));
  EXPECT_EQ(1, expect.Count());
}

// Every authored trigger's stroke is recognised as its own skill by a library
// holding all ten skills, from its own limb.
TEST(SkillTrigger, EveryTriggerFileIsRecognisedAsItsOwnSkill) {
  const std::filesystem::path folder = AssetsRoot() / "SkillTriggers";
  // Iterating over a folder that does not exist would throw, so the test stops here with the path.
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  SkillLibrary library;
  library.SetSkillNames(nullptr);
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".json") continue;
    const std::string name = entry.path().stem().string();
    names.insert(name);
    SCOPED_TRACE(name);
    const std::optional<SkillTrigger> trigger = SkillTrigger::LoadFile(entry.path().string());
    ASSERT_TRUE(trigger);
    ASSERT_FALSE(trigger->skillSearchInputs.empty());
    // Library templates are laid out relative to the start of the stroke, so a stored stroke has
    // to begin at the origin.
    EXPECT_EQ(glm::vec3(0.f), trigger->skillSearchInputs.front());
    // The library is shared by all files, and each call scores its templates anew, so the score is
    // read before the next file is tried.
    const std::shared_ptr<SkillData> skill = library.GetSkill(trigger->skillSearchInputs, trigger->boneType);
    ASSERT_NE(nullptr, skill);
    EXPECT_EQ(trigger->animationName, skill->animationName);
    // Won on its shape from a limb the skill takes, not as the first template
    // of a library whose every template refused the limb.
    EXPECT_TRUE(SkillData::Fits(skill->boneType, trigger->boneType)) << BoneTypeName(trigger->boneType);
    EXPECT_LT(skill->score, std::numeric_limits<float>::max());
  }
  // The names the preview and the tutorial load (a skill's English name, and
  // the tutorial's "Demo"), and every enemy timing row, in every balance variant.
  std::set<std::string> needed{"Demo"};
  // The names gathered from each variant add up in one set, so a file needed by a single variant
  // is still required.
  for (std::string_view variant : {progression::MasterData::kDefault, progression::MasterData::kToralMaster,
                                   progression::MasterData::kToralMaster2}) {
    progression::MasterData::Load(variant, {"旋風脚"});
    for (const progression::SkillMaster& skill : progression::MasterData::skills) {
      needed.insert(skill.englishSkillName);
    }
    for (const progression::EnemyAttackMaster& row : progression::MasterData::enemySkillTriggers) {
      needed.insert(row.skillTriggerNames.begin(), row.skillTriggerNames.end());
    }
  }
  // Guards the loop below, which would pass with little to check if the master data came back
  // empty and left just "Demo".
  EXPECT_GT(needed.size(), 10u);
  // The check runs one way: each needed name must have a file, while files that nothing refers to
  // are allowed.
  for (const std::string& name : needed) EXPECT_TRUE(names.count(name)) << name;
}

}  // namespace
}  // namespace drawfight
