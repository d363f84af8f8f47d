// Level catalogues as arbitrary bytes: refused, or a list of plain names
// that every user level maps into.
#include <cstdint>

#include "progression/level_list.h"
#include "progression/resource_name.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::QuietLog();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<progression::LevelList> list = progression::LevelList::Parse(text, "LevelLists/Fuzz");
  if (!list) return 0;
  fuzz_support::Require(!list->names.empty(), "a catalogue has levels");
  for (const std::string& name : list->names) {
    fuzz_support::Require(progression::IsSafeResourceName(name), "template names are plain names");
  }
  for (int level : {-5, 1, 2, 1000, 1'000'000}) {
    fuzz_support::Require(list->TemplatePath(level).rfind("Levels/", 0) == 0, "every level has a template");
  }
  return 0;
}
