#pragma once
// A fresh data folder as the current storage while it lives, so that game
// records (which load the save file) start from a new user quietly.
#include "engine/core/storage.h"
#include "tests/support/SteppingFixture.h"

namespace testing_support {

class DataFolderScope {
 public:
  DataFolderScope() : storage_(dir_.Path()) { host::Storage::SetCurrent(&storage_); }
  ~DataFolderScope() { host::Storage::SetCurrent(nullptr); }
  DataFolderScope(const DataFolderScope&) = delete;
  DataFolderScope& operator=(const DataFolderScope&) = delete;

 private:
  TempDir dir_;
  host::Storage storage_;
};

}  // namespace testing_support
