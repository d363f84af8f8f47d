// The slot pool behind the physics world's and the renderer's handles: a
// handle outlives what it named only as a refused, stale handle.
#include "platform/slot_pool.h"

#include <gtest/gtest.h>

#include "platform/physics.h"
#include "platform/render_handle.h"

namespace {

TEST(SlotPool, AFreedSlotsHandleIsRefusedAndItsReuseGetsANewOne) {
  host::SlotPool<int> pool;
  const std::uint32_t first = pool.Allocate();
  pool.slots[first].value = 7;
  // The handle is taken before the free and keeps the generation the slot had then, so `old` can
  // later be told apart from a handle to the same reused index.
  const auto old = pool.HandleOf<host::BodyId>(first);
  ASSERT_NE(pool.Get(old), nullptr);
  EXPECT_EQ(*pool.Get(old), 7);

  pool.Free(first);
  EXPECT_EQ(pool.Get(old), nullptr);
  const std::uint32_t again = pool.Allocate();
  EXPECT_EQ(again, first) << "the freed slot is reused";
  EXPECT_EQ(pool.slots[again].value, 0) << "and starts fresh";
  EXPECT_EQ(pool.Get(old), nullptr);
  EXPECT_NE(pool.Get(pool.HandleOf<host::BodyId>(again)), nullptr);
  EXPECT_EQ(pool.Get(host::BodyId{}), nullptr) << "the null handle names nothing";
  EXPECT_EQ(pool.Count(), 1);
}

TEST(SlotPool, KilledSlotsAreStaleBeforeTheyAreReleased) {
  host::SlotPool<int> pool;
  const std::uint32_t index = pool.Allocate();
  const auto handle = pool.HandleOf<host::MeshHandle>(index);
  pool.Kill(index);
  EXPECT_EQ(pool.Get(handle), nullptr);
  // This call takes a second slot that stays in use, so the last Allocate can return `index` only
  // because Release made it available again.
  EXPECT_NE(pool.Allocate(), index) << "a killed slot is not reused until it is released";
  pool.Release(index);
  EXPECT_EQ(pool.Allocate(), index);
}

TEST(SlotPool, TheGenerationSkipsZeroWhenItWrapsAround) {
  host::SlotPool<int> pool;
  const std::uint32_t index = pool.Allocate();
  // The counter is put at its largest 32-bit value by hand: adding one gives 0, the value a handle
  // uses for naming nothing, so the next generation must step past it. `last` keeps 0xFFFFFFFF and
  // therefore still differs from the reused slot's handle.
  pool.slots[index].generation = 0xFFFFFFFFu;
  const auto last = pool.HandleOf<host::TextureHandle>(index);
  pool.Free(index);
  pool.Allocate();
  const auto next = pool.HandleOf<host::TextureHandle>(index);
  EXPECT_TRUE(next.Valid()) << "generation 0 would make a live object look like none";
  EXPECT_EQ(pool.Get(last), nullptr);
  EXPECT_NE(pool.Get(next), nullptr);
}

}  // namespace
