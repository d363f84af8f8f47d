// The save file and its second copy as arbitrary bytes (the two separated by
// a 0x1e byte): loading never crashes, writes a record that loads back the
// same, and keeps every member in the range the game plays with.
#include <cstdint>
#include <fstream>

#include "engine/core/context.h"
#include "engine/core/storage.h"
#include "progression/master_data.h"
#include "progression/user_data.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using progression::UserData;

// A fixed answer to which resources exist: these four paths and no others. The outcome then
// depends on the input bytes alone.
bool Exists(std::string_view path) {
  return path == "LevelLists/Default" || path == "LevelLists/Hard" || path == "Players/Player_Garro" ||
         path == "Players/Player_Athletic";
}

// Binary mode keeps the fuzzed bytes as they are. The unnamed stream closes at the end of the
// statement, so the file is complete before anything loads it.
void Write(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that can't be opened reads as an empty string, which then fails the comparison with the
// expected line.
std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::QuietLog();
  const std::filesystem::path& folder = fuzz_support::ScratchFolder("save");
  // Removes what the previous input left. Without this, an input with no separator would meet the
  // old second copy.
  std::filesystem::remove_all(folder / "SaveData");
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // Splits at the first 0x1e: "ab", 0x1e, "cd" puts "ab" in the save and "cd" in the copy, and
  // further 0x1e bytes stay in the copy. With no separator, substr up to npos takes the whole
  // input and no copy is written.
  const std::size_t split = input.find('\x1e');
  Write(folder / UserData::kSavePath, input.substr(0, split));
  if (split != std::string_view::npos) Write(folder / UserData::kBackupPath, input.substr(split + 1));

  host::ScopedHostContext context;
  // The storage must be in place before Load, which reads and writes through the current context.
  context->storage = std::make_shared<host::Storage>(folder);
  const UserData user = UserData::Load(Exists);
  const std::string line = user.ToJsonText();
  // Nothing here saves explicitly, so both files must have been rewritten by Load itself, whatever
  // the input was.
  fuzz_support::Require(Read(folder / UserData::kSavePath) == line + "\n", "the save file holds the loaded record");
  fuzz_support::Require(Read(folder / UserData::kBackupPath) == line + "\n", "the second copy holds it too");
  // Taken after the first load, which may log errors about damaged input. Only the second load,
  // reading a record the program wrote, must add none.
  const std::int64_t errorsBefore = host::Log::ErrorCount();
  const UserData again = UserData::Load(Exists);
  fuzz_support::Require(host::Log::ErrorCount() == errorsBefore, "a saved record loads without complaint");
  fuzz_support::Require(again.ToJsonText() == line, "a saved record loads back the same");

  // These checks look at the first load, where the values come from arbitrary bytes.
  fuzz_support::Require(user.level >= 1 && user.level <= UserData::kMaxLevel, "level in range");
  fuzz_support::Require(user.coin >= 0 && user.coin <= UserData::kMaxCoin, "coin in range");
  fuzz_support::Require(user.effectVersion >= 1 && user.effectVersion <= UserData::kMaxEffectVersion,
                        "effectVersion in range");
  // Must be 1 whatever the file said.
  fuzz_support::Require(user.playerGrowth == 1, "growth on after a load");
  fuzz_support::Require(user.level1SkillPreviewCount >= 1 && user.level1SkillPreviewCount <= UserData::kMaxSkillPreviews,
                        "level1SkillPreviewCount in range");
  fuzz_support::Require(user.interstitialDuration >= 1 && user.firstTimeInterstitialDuration >= 1,
                        "durations positive");
  fuzz_support::Require(user.physicsVersion == UserData::kManualPhysics || user.physicsVersion == UserData::kAutoPhysics,
                        "physicsVersion Manual or Auto");
  // Checked apart from the loop below, which would pass on an empty list.
  fuzz_support::Require(!user.skillNames.empty(), "the player has a move");
  for (const std::string& name : user.skillNames) {
    fuzz_support::Require(progression::MasterData::IsSkillKey(name), "owned skills are skills");
  }
  return 0;
}
