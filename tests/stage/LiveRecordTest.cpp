#include "stage/LiveRecord.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <new>

#include "engine/core/context.h"
#include "tests/support/DataFolderScope.h"

namespace drawfight {
namespace {

bool NoResources(std::string_view) { return false; }

// A re-boot destroys the game record and makes a new one, which the
// allocator may well place where the old one stood. A component of the old
// level that kept the old record must not take the new one for its own.
TEST(LiveRecord, ANewRecordAtTheOldOnesAddressIsNotTheSameRecord) {
  host::ScopedHostContext context;
  testing_support::DataFolderScope folder;
  alignas(Data) std::byte place[sizeof(Data)];

  Data* first = new (place) Data(NoResources);
  const LiveRecord kept(*first);
  const std::uint64_t firstSerial = first->serial;
  EXPECT_TRUE(kept.Is(first));
  first->~Data();

  Data* second = new (place) Data(NoResources);
  ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first)) << "the same address";
  EXPECT_NE(second->serial, firstSerial);
  EXPECT_FALSE(kept.Is(second));
  EXPECT_TRUE(LiveRecord(*second).Is(second));
  second->~Data();
}

TEST(LiveRecord, WithoutARunningGameTheRecordGivenIsLiveAndNoRecordNever) {
  host::ScopedHostContext context;
  testing_support::DataFolderScope folder;
  Data data(NoResources);
  ASSERT_EQ(MainManager::instance(), nullptr);
  EXPECT_EQ(LiveRecord(data).Get(), &data);
  EXPECT_EQ(LiveRecord().Get(), nullptr);
  EXPECT_FALSE(LiveRecord().Is(&data));
}

}  // namespace
}  // namespace drawfight
