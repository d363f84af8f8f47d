/*
 * Checks that ParseLevelRange turns a count or range into level options, and that rejected text
 * leaves them untouched.
 */
#include <gtest/gtest.h>

#include "frame/GameOptions.h"

namespace drawfight {
namespace {

TEST(LevelRange, ReadsCountsAndRanges) {
  struct Case {
    const char* text;
    bool ok;
    // A count such as "3" expects 0, 3, 0; a range such as "1-30" expects 1, 0, 30. Rejected rows
    // leave these unused.
    int first, count, last;
  };
  const Case cases[] = {
      {"3", true, 0, 3, 0},      {"1-30", true, 1, 0, 30}, {"5-5", true, 5, 0, 5},  {"0", false},
      {"4-2", false},            {"-3", false},            {"2-", false},           {"x", false},
      {"1-2-3", false},          {"", false},              {" 3", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    GameOptions options;
    // 99 matches no accepted row, so a field that success fails to write, zeros included, is
    // caught.
    options.firstLevel = 99;
    options.levels = 99;
    options.lastLevel = 99;
    const auto error = ParseLevelRange(c.text, options);
    EXPECT_EQ(!error, c.ok);
    EXPECT_EQ(options.firstLevel, c.ok ? c.first : 99);
    EXPECT_EQ(options.levels, c.ok ? c.count : 99);
    EXPECT_EQ(options.lastLevel, c.ok ? c.last : 99);
  }
}

}  // namespace
}  // namespace drawfight
