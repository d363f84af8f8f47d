// Arbitrary bytes in the save file: loading never crashes, always leaves a
// save file that loads back unchanged, and never loses bytes it did not take.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>

#include "platform/log.h"
#include "progression/user_data.h"
#include "tests/progression/user_data_fixture.h"

namespace {

using progression::UserData;
using testing_support::kFirstLaunchLine;
using testing_support::TestResourceExists;

// Random bytes, or a valid line with a few bytes changed, cut or inserted
// (those reach the member checks instead of failing at the first byte).
std::string Garble(std::mt19937& random) {
  auto byte = [&] { return static_cast<char>(random() & 0xff); };
  std::string bytes;
  switch (random() % 3) {
    case 0:
      for (size_t n = random() % 200; n > 0; --n) bytes += byte();
      return bytes;
    case 1:
      bytes = kFirstLaunchLine;
      for (int n = 1 + random() % 4; n > 0; --n) bytes[random() % bytes.size()] = byte();
      return bytes;
    default:
      bytes = kFirstLaunchLine.substr(0, random() % kFirstLaunchLine.size());
      bytes.insert(random() % (bytes.size() + 1), 1, byte());
      return bytes;
  }
}

using UserDataFuzz = testing_support::UserDataFixture;

TEST_F(UserDataFuzz, ArbitraryBytesNeverCrashAndAreNeverLost) {
  std::mt19937 random(20261223);
  int keptAside = 0;
  for (int i = 0; i < 1000; ++i) {
    std::string bytes = Garble(random);
    for (const std::string& name : DamagedCopies()) {
      std::filesystem::remove_all(folder_.Path() / "SaveData/UserData" / name);
    }
    testing_support::WriteBytes(SavePath(), bytes);
    host::ScopedExpectErrors errors;
    UserData user = UserData::Load(TestResourceExists);

    std::vector<std::string> copies = DamagedCopies();
    if (copies.empty()) {
      // Taken whole: it must have been a JSON object.
      nlohmann::json parsed = nlohmann::json::parse(bytes, nullptr, false);
      ASSERT_TRUE(parsed.is_object()) << "input " << i << " vanished";
      ASSERT_EQ(errors.Count(), 0);
    } else {
      ++keptAside;
      ASSERT_EQ(copies.size(), 1u);
      ASSERT_EQ(CopyBytes(copies[0]), bytes) << "input " << i;
      ASSERT_GE(errors.Count(), 1);
    }
    // What was written loads back to the same line without complaint.
    std::string saved = SavedText();
    ASSERT_EQ(saved, user.ToJsonText() + "\n");
    ASSERT_EQ(UserData::Load(TestResourceExists).ToJsonText() + "\n", saved);
    ASSERT_EQ(errors.Count() > 0, !copies.empty());
  }
  EXPECT_GT(keptAside, 50);
}

}  // namespace
