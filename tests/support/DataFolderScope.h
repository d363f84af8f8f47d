#pragma once
// A fresh data folder as the storage of the current host context while it
// lives, so that game records (which load the save file) start from a new
// user quietly. The context's previous storage comes back afterwards.
#include <memory>

#include "engine/core/context.h"
#include "engine/core/storage.h"
#include "tests/support/SteppingFixture.h"

namespace testing_support {

class DataFolderScope {
 public:
  DataFolderScope() : context_(host::HostContext::Current()), saved_(context_.storage) {
    context_.storage = std::make_shared<host::Storage>(dir_.Path());
  }
  ~DataFolderScope() { context_.storage = std::move(saved_); }
  DataFolderScope(const DataFolderScope&) = delete;
  DataFolderScope& operator=(const DataFolderScope&) = delete;

 private:
  TempDir dir_;
  host::HostContext& context_;
  std::shared_ptr<host::Storage> saved_;
};

}  // namespace testing_support
