/*
 * Checks how a level catalogue is loaded and parsed, and how a user level picks a template path
 * from it. Load gets its text through a function, so the tests can pass either the game's own
 * assets or a map that records each path asked for. Bad catalogues must log an error and still
 * leave a usable list.
 */
#include "progression/level_list.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>

#include "platform/log.h"
#include "tests/support/FileBytes.h"

namespace {

using progression::LevelList;

// Resource text from the game's own assets folder ("LevelLists/Default" is
// the file assets/LevelLists/Default.json).
std::optional<std::string> AssetText(std::string_view path) {
  std::string bytes = testing_support::ReadBytes(std::filesystem::path(DRAWFIGHT_ASSETS_DIR) /
                                                 (std::string(path) + ".json"));
  // ReadBytes reports a missing file as this text; passed on as it is, it would be parsed as a
  // catalogue.
  if (bytes == "<missing>") return std::nullopt;
  return bytes;
}

TEST(LevelList, ShippedDefaultCatalogueLoads) {
  LevelList list = LevelList::Load("Default", AssetText);
  ASSERT_GE(list.names.size(), 3u);
  EXPECT_EQ(list.TemplatePath(1), "Levels/Level_01");
}

TEST(LevelList, UserLevelMapsToTemplateInPlayOrder) {
  LevelList list{{"A", "B", "C"}};
  struct Case {
    int level;
    const char* path;
  };
  // Levels count from 1 and wrap around: the index is (level - 1) mod 3, so 4 gives 0, "A", and 5
  // gives 1, "B". Levels below 1 take the first name; INT_MIN is here because subtracting 1 from
  // it would overflow an int.
  const Case cases[] = {{1, "Levels/A"},       {0, "Levels/A"},       {-7, "Levels/A"},
                        {3, "Levels/C"},       {4, "Levels/A"},       {5, "Levels/B"},
                        {INT_MAX, "Levels/A"}, {INT_MIN, "Levels/A"}};  // (INT_MAX - 1) mod 3 = 0
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(list.TemplatePath(c.level), c.path);
  }
  LevelList one{{"Only"}};
  EXPECT_EQ(one.TemplatePath(1), "Levels/Only");
  EXPECT_EQ(one.TemplatePath(1000), "Levels/Only");
  // An empty list has no count to wrap by, so the path is empty.
  EXPECT_EQ(LevelList{}.TemplatePath(1), "");
}

TEST(LevelList, UnknownUnsafeOrEmptyCataloguesFallBackToDefault) {
  // std::less<> lets find take the string_view directly.
  std::map<std::string, std::string, std::less<>> files = {
      {"LevelLists/Default", R"({"names":["D1","D2"]})"},
      {"LevelLists/Hard", R"({"names":["H1"]})"},
      {"LevelLists/Empty", R"({"names":[]})"},
      {"LevelLists/Broken", R"({"names":"H1"})"},
      {"LevelLists/Sneaky", R"({"names":["../../etc/passwd","S1"]})"},
  };
  std::vector<std::string> asked;
  auto text = [&](std::string_view path) -> std::optional<std::string> {
    asked.emplace_back(path);
    auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second;
  };
  struct Case {
    const char* name;
    std::vector<std::string> names;
    bool errors;
  };
  // A catalogue that is missing, empty or of the wrong shape is replaced by Default's names.
  // "Sneaky" is not replaced: only its unsafe entry is dropped, with an error, and S1 stays.
  const Case cases[] = {
      {"Hard", {"H1"}, false},          {"Missing", {"D1", "D2"}, true}, {"Empty", {"D1", "D2"}, true},
      {"Broken", {"D1", "D2"}, true},   {"../../etc", {"D1", "D2"}, true}, {"", {"D1", "D2"}, true},
      {"Sneaky", {"S1"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    asked.clear();
    host::ScopedExpectErrors errors;
    EXPECT_EQ(LevelList::Load(c.name, text).names, c.names);
    EXPECT_EQ(errors.Count() > 0, c.errors);
    // An unsafe name must be refused before a path is built from it, so the loader function must
    // not even be asked for one.
    for (const std::string& path : asked) EXPECT_EQ(path.find(".."), std::string::npos) << path;
  }
  // A slash alone, without dots, already makes a name unfit.
  EXPECT_EQ(LevelList::ResourcePath("a/b"), "LevelLists/Default");
}

TEST(LevelList, DeepOrRepeatedContentIsRefusedWithoutPrintingIt) {
  const std::string cases[] = {
      R"({"names":["L1",)" + std::string(200000, '[') + std::string(200000, ']') + "]}",
      R"({"names":["L1"],"names":["L2"]})",
      R"({"names":["L1",{"deep":)" + std::string(90, '[') + std::string(90, ']') + "}]}",
  };
  for (const std::string& text : cases) {
    std::string longest;
    // The listener writes to longest, a local of this loop pass, so it has to be removed before
    // the pass ends.
    const int listener = host::Log::AddListener([&](const host::LogMessage& m) {
      if (m.text.size() > longest.size()) longest = m.text;
    });
    host::ScopedExpectErrors errors;
    std::optional<LevelList> list = LevelList::Parse(text, "LevelLists/Bad");
    host::Log::RemoveListener(listener);
    EXPECT_GE(errors.Count(), 1);
    // An error that quoted the first input would run to over 400,000 characters.
    EXPECT_LT(longest.size(), 200u) << longest.substr(0, 300);
    // Parse may refuse the text or keep the good part, but a repeated "names" must not replace the
    // first, so L2 may not appear.
    if (list) EXPECT_EQ(list->names, std::vector<std::string>{"L1"});
  }
}

}  // namespace
