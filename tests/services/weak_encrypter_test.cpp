/*
 * Checks the scrambled file format of WeakEncrypter and how its load and save calls fail. The
 * format tests call Encrypt, Decrypt and Hash on strings in memory; the fixture tests go through
 * Save, Load and their JSON forms and damage the stored bytes in between. Save and load calls
 * return an optional error, so std::nullopt means success, whereas for Encrypt and Decrypt it
 * means refusal. A last test covers the UTF-8 check.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/random.h"
#include "engine/core/context.h"
#include "engine/core/storage.h"
#include "platform/log.h"
#include "services/WeakEncrypter.h"
#include "tests/support/SteppingFixture.h"

namespace {

using corvel::WeakEncrypter;

// Builds the string byte by byte because the expected files begin with zero bytes, at which a
// string made from a plain literal would end.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

// Save and Load take no storage argument and reach it through the host context, so the fixture
// installs one rooted in a temporary folder. The initialiser of storage_ needs dir_ and context_
// declared above it.
class WeakEncrypterTest : public ::testing::Test {
 protected:
  WeakEncrypterTest() { }

  testing_support::TempDir dir_;
  host::ScopedHostContext context_;
  // The stored files of the test's own game context.
  host::Storage& storage_ = *(context_->storage = std::make_shared<host::Storage>(dir_.Path()));
};

// Vectors worked out by hand from the layout: hash = hash * 31 + byte over
// the scrambled bytes, high byte first, then text XOR key (repeating).
TEST(WeakEncrypterFormat, KnownVectors) {
  // First case: 0x41 ^ 0x6B = 0x2A and 0x42 ^ 0x6B = 0x29, then 42 * 31 + 41 = 1343 = 0x053F,
  // stored as four bytes in front.
  struct Case {
    const char* name;
    std::string text;
    std::string key;
    std::string file;
  } cases[] = {
      {"one-byte key", "AB", "k", Bytes({0x00, 0x00, 0x05, 0x3F, 0x2A, 0x29})},
      {"key repeats", "abc", "xy", Bytes({0x00, 0x00, 0x61, 0x39, 0x19, 0x1B, 0x1B})},
      {"empty text is four zero bytes", "", "key", Bytes({0, 0, 0, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WeakEncrypter::Encrypt(c.text, c.key), c.file);
    EXPECT_EQ(WeakEncrypter::Decrypt(c.file, c.key), c.text);
  }
}

TEST(WeakEncrypterFormat, HashWrapsAtThirtyTwoBits) {
  // 0xFF repeated: the hash keeps only its low 32 bits at every step.
  std::uint64_t expected = 0;
  // The running value first exceeds 32 bits at the sixth byte, so 40 bytes wrap many times. 0xFF
  // also shows that bytes are added as 255, not as a signed -1.
  const std::string bytes(40, static_cast<char>(0xFF));
  for (int i = 0; i < 40; ++i) expected = (expected * 31 + 0xFF) & 0xFFFFFFFFu;
  EXPECT_EQ(WeakEncrypter::Hash(bytes), static_cast<std::uint32_t>(expected));
}

// A missing key and an empty one differ: std::nullopt means plain text without a header, while an
// empty string is an error.
TEST(WeakEncrypterFormat, WithoutKeyTheFileIsThePlainText) {
  host::ScopedExpectErrors quiet;
  EXPECT_EQ(WeakEncrypter::Encrypt("{\"a\":1}", std::nullopt), "{\"a\":1}");
  EXPECT_EQ(WeakEncrypter::Decrypt("{\"a\":1}", std::nullopt), "{\"a\":1}");
  EXPECT_EQ(WeakEncrypter::Decrypt("abc", std::nullopt), std::nullopt) << "shorter than the header never loads";
  EXPECT_EQ(WeakEncrypter::Decrypt("abc", std::string("k")), std::nullopt);
  EXPECT_EQ(WeakEncrypter::Encrypt("text", std::string()), std::nullopt) << "an empty key is refused";
}

TEST_F(WeakEncrypterTest, SavedJsonLoadsBackWithItsKey) {
  const nlohmann::ordered_json record = {{"level", 12}, {"name", "旋風脚"}};
  ASSERT_EQ(WeakEncrypter::SaveJson(record, std::string("secret"), "SaveData/scrambled.bin"), std::nullopt);
  EXPECT_NE(storage_.ReadFile("SaveData/scrambled.bin").bytes.find("level"), 0u);
  nlohmann::json loaded;
  ASSERT_EQ(WeakEncrypter::LoadJson(std::string("secret"), "SaveData/scrambled.bin", loaded), std::nullopt);
  EXPECT_EQ(loaded["level"], 12);
  EXPECT_EQ(loaded["name"], "旋風脚");
}

// The hash covers the scrambled bytes only, so a wrong key passes it; the
// decoded text must still be what the caller expects.
TEST_F(WeakEncrypterTest, WrongKeyIsAFailureNotGarbage) {
  ASSERT_EQ(WeakEncrypter::SaveJson({{"level", 3}, {"coin", 1200}}, std::string("right"), "s.bin"), std::nullopt);
  // Starts out filled, so the null check below proves that a failed load clears the caller's
  // object.
  nlohmann::json loaded = {{"stale", true}};
  const std::optional<std::string> error = WeakEncrypter::LoadJson(std::string("wrong"), "s.bin", loaded);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(*error, WeakEncrypter::kHashError);
  EXPECT_TRUE(loaded.is_null()) << "nothing of the garbage reaches the caller";

  std::string text = "stale";
  // Load accepts a check on the decoded text. A text it rejects is reported with the same error as
  // a bad hash, and the output is emptied.
  auto isRecord = [](std::string_view t) { return t.starts_with("{\"level\""); };
  EXPECT_EQ(WeakEncrypter::Load(std::string("wrong"), "s.bin", text, isRecord), std::string(WeakEncrypter::kHashError));
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(WeakEncrypter::Load(std::string("right"), "s.bin", text, isRecord), std::nullopt);
}

TEST_F(WeakEncrypterTest, DamagedOrMissingFilesReportErrors) {
  ASSERT_EQ(WeakEncrypter::Save("hello", std::string("k"), "d.bin"), std::nullopt);
  std::string bytes = storage_.ReadFile("d.bin").bytes;
  // Bytes 0 to 3 hold the hash, so index 6 is the third byte of the text. Flipping its lowest bit
  // shifts the computed hash by 31 * 31 = 961, and it no longer matches the header.
  bytes[6] = static_cast<char>(bytes[6] ^ 0x01);
  ASSERT_TRUE(storage_.WriteFile("d.bin", bytes));
  std::string text;
  EXPECT_EQ(WeakEncrypter::Load(std::string("k"), "d.bin", text), std::string(WeakEncrypter::kHashError));
  EXPECT_TRUE(WeakEncrypter::Load(std::string("k"), "missing.bin", text).has_value());
  EXPECT_TRUE(WeakEncrypter::Load(std::string(), "d.bin", text).has_value()) << "empty key";
  host::ScopedExpectErrors quiet;
  EXPECT_TRUE(WeakEncrypter::Save("x", std::string("k"), "../outside.bin").has_value()) << "a path out of the folder";
}

// Random and mutated files never crash the reader and never pass as a record.
TEST_F(WeakEncrypterTest, FuzzedFilesAreRefusedQuietly) {
  host::Random random(7);
  const std::string good = *WeakEncrypter::Encrypt(R"({"level":4})", std::string("key"));
  int loaded = 0;
  for (int round = 0; round < 2000; ++round) {
    std::string bytes = good;
    if (round % 2 == 0) {
      bytes.resize(static_cast<size_t>(random.Range(0, 24)));
      for (char& c : bytes) c = static_cast<char>(random.Range(0, 256));
    } else {
      // XOR with a nonzero value guarantees a real change. Since 31 is odd, one altered text byte
      // always alters the 32-bit hash, so only the random files of the even rounds could load by
      // luck.
      bytes[static_cast<size_t>(random.Range(0, static_cast<int>(bytes.size())))] ^=
          static_cast<char>(random.Range(1, 256));
    }
    ASSERT_TRUE(storage_.WriteFile("f.bin", bytes));
    nlohmann::json object;
    if (!WeakEncrypter::LoadJson(std::string("key"), "f.bin", object)) ++loaded;
  }
  EXPECT_LE(loaded, 2) << "only a lucky hash and valid JSON together could load";
}

// The refused sequences would decode to U+0000 in two bytes, U+D800, a three-byte character with
// one byte missing, and U+110000.
TEST(Utf8Check, RefusesMalformedSequences) {
  EXPECT_TRUE(corvel::IsValidUtf8("plain ascii"));
  EXPECT_TRUE(corvel::IsValidUtf8("ためパンチ"));
  EXPECT_FALSE(corvel::IsValidUtf8(Bytes({0xC0, 0x80})));        // overlong
  EXPECT_FALSE(corvel::IsValidUtf8(Bytes({0xED, 0xA0, 0x80})));  // surrogate
  EXPECT_FALSE(corvel::IsValidUtf8(Bytes({0xE3, 0x81})));        // cut short
  EXPECT_FALSE(corvel::IsValidUtf8(Bytes({0xF4, 0x90, 0x80, 0x80})));  // past U+10FFFF
}

}  // namespace
