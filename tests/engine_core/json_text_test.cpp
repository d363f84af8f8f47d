// JSON from outside the program: a deep or repeated document is refused
// before anything copies, prints or frees it recursively.
#include "engine/core/json_text.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/resources.h"
#include "platform/log.h"
#include "tests/support/TempDir.h"

namespace {

// Feeds both parsers input they must refuse and checks that the message names the cause. The depth
// limit is tested from both sides: kMaxJsonDepth + 1 brackets fail here, exactly kMaxJsonDepth
// pass below. The unclosed list has 1,048,576 brackets and must be reported as too deep, which
// means that the parser stops at the limit and does not first reach the missing end.
TEST(JsonText, DeepRepeatedOrOutOfRangeDocumentsAreRefused) {
  struct Case {
    const char* name;
    std::string text;
    const char* message;  // part of the error
  };
  const Case cases[] = {
      {"a template member nested 100,000 deep, then more members",
       R"({"name":"Level","a":)" + std::string(100000, '{') + std::string(100000, '}') + R"(,"b":1})", "nested deeper"},
      {"an unclosed deep list", std::string(1 << 20, '['), "nested deeper"},
      {"one level too deep", std::string(host::kMaxJsonDepth + 1, '[') + std::string(host::kMaxJsonDepth + 1, ']'),
       "nested deeper"},
      {"a member named twice, deep inside", R"({"a":[{"x":1,"y":2,"x":3}]})", "\"x\" appears more than once"},
      {"a number beyond a double", R"({"a":1e400})", "number overflow"},
      {"not JSON", R"({"a":)", "parse error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::JsonTextError error;
    EXPECT_FALSE(host::ParseOrderedJsonText(c.text, error));
    // Read before the next call, which is given the same error object.
    EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    EXPECT_FALSE(host::ParseJsonText(c.text, error));
  }
  host::JsonTextError error;
  const std::string deepest = std::string(host::kMaxJsonDepth, '[') + std::string(host::kMaxJsonDepth, ']');
  EXPECT_TRUE(host::ParseJsonText(deepest, error)) << error.message;
  // Brackets inside strings are text, not nesting.
  EXPECT_TRUE(host::ParseJsonText("[\"" + std::string(5000, '[') + "\\\"\"]", error)) << error.message;
}

TEST(JsonText, AResourceNestedTooDeepIsAnErrorNotACrash) {
  testing_support::TempDir folder;
  std::filesystem::create_directories(folder.Path() / "Levels");
  std::ofstream(folder.Path() / "Levels/Deep.json")
      << R"({"name":"Deep","children":)" << std::string(100000, '[') << std::string(100000, ']') << R"(,"more":1})";
  // Loading by path has to apply the same depth limit as parsing text directly: the result is
  // null, with a single error logged.
  host::Resources resources(folder.Path());
  host::ScopedExpectErrors errors;
  EXPECT_EQ(resources.LoadJson("Levels/Deep"), nullptr);
  EXPECT_EQ(errors.Count(), 1);
}

TEST(JsonText, ForeignValuesAreDescribedNotPrinted) {
  // The outermost list has one entry, the next list, so the count is 1 however deep the value
  // goes. The nested content does not appear in the text.
  EXPECT_EQ(host::DescribeJsonValue(nlohmann::json::parse(std::string(50, '[') + std::string(50, ']'))),
            "a list of 1 entries");
  EXPECT_EQ(host::DescribeJsonValue(nlohmann::json(std::string(1000, 'x'))), "a string of 1000 bytes");
  // A short string is quoted whole. These two characters take 6 bytes in UTF-8 and must come
  // through undamaged, while the 1000 bytes above are given by size alone.
  EXPECT_EQ(host::DescribeJsonValue(nlohmann::json("走る")), "the string \"走る\"");
  EXPECT_EQ(host::DescribeJsonValue(nlohmann::json(2.5)), "2.5");
}

}  // namespace
