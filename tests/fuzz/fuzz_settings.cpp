// The stored settings file as arbitrary bytes: never a crash, and what the
// game writes back loads again without complaint and unchanged.
#include <cstdint>
#include <fstream>

#include "engine/core/storage.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Feeds the input to host::Storage as its settings file, saves it, then opens a second Storage on
// the same folder and compares. The bytes of the first save are the reference: loading them must
// log no new error, and saving them again must give the same bytes.
std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::QuietLog();
  const std::filesystem::path& folder = fuzz_support::ScratchFolder("settings");
  // The folder is made once per process, so files left by the previous input must go first.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry.path());
  const std::filesystem::path file = folder / std::string(host::Storage::kSettingsFile);
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  std::string written;
  {
    host::Storage storage(folder);
    fuzz_support::Require(storage.Save(), "the settings save");
    written = Read(file);
  }
  // The first load may complain about arbitrary bytes, so only errors logged from here on count.
  const std::int64_t errorsBefore = host::Log::ErrorCount();
  host::Storage again(folder);
  fuzz_support::Require(host::Log::ErrorCount() == errorsBefore, "saved settings load without complaint");
  fuzz_support::Require(again.Save() && Read(file) == written, "saved settings load back the same");
  return 0;
}
