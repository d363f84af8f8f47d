#include <gtest/gtest.h>

#include "frame/GameOptions.h"

namespace drawfight {
namespace {

TEST(LevelRange, ReadsCountsAndRanges) {
  struct Case {
    const char* text;
    bool ok;
    int first, count;
  };
  const Case cases[] = {
      {"3", true, 0, 3},      {"1-30", true, 1, 30}, {"5-5", true, 5, 1},  {"0", false, 0, 0},
      {"4-2", false, 0, 0},   {"-3", false, 0, 0},   {"2-", false, 0, 0},  {"x", false, 0, 0},
      {"1-2-3", false, 0, 0}, {"", false, 0, 0},     {" 3", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    GameOptions options;
    options.firstLevel = 99;
    options.levels = 99;
    const auto error = ParseLevelRange(c.text, options);
    EXPECT_EQ(!error, c.ok);
    EXPECT_EQ(options.firstLevel, c.ok ? c.first : 99);
    EXPECT_EQ(options.levels, c.ok ? c.count : 99);
  }
}

}  // namespace
}  // namespace drawfight
