#include "tests/support/TempDir.h"

#include <stdlib.h>

#include <string>
#include <system_error>

namespace testing_support {

TempDir::TempDir() {
  // A name of its own for every folder, so tests running side by side never share one.
  std::string pattern = (std::filesystem::temp_directory_path() / "drawfight-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::filesystem::filesystem_error("mkdtemp", pattern, std::error_code(errno, std::generic_category()));
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

}  // namespace testing_support
