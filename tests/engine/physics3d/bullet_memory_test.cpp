// Bullet's memory: a freed block serves the next request of its size, zeroed,
// without the heap; requests over the usual alignment still get it.
#include <gtest/gtest.h>

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstring>

#include "engine/physics3d/detail/bullet_memory.h"
#include "engine/platform/allocation_counter/allocation_counter.h"

namespace {

TEST(BulletMemoryTest, AFreedBlockServesTheNextRequestOfItsSizeZeroedAndWithoutTheHeap) {
  engine::detail::UseBulletMemory();
  void* first = btAlignedAlloc(100, 16);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % 16, 0u);
  std::memset(first, 0xab, 100);
  btAlignedFree(first);

  void* again = nullptr;
  const long allocations = engine::AllocationsDuring([&] { again = btAlignedAlloc(120, 16); });
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(again, first);  // 100 and 120 bytes share a class
  const auto* bytes = static_cast<const unsigned char*>(again);
  for (int i = 0; i < 120; ++i) ASSERT_EQ(bytes[i], 0) << "byte " << i;
  btAlignedFree(again);
}

TEST(BulletMemoryTest, OverAlignedAndEmptyRequestsAreServedAndFreed) {
  engine::detail::UseBulletMemory();
  for (int alignment : {16, 64, 128}) {
    SCOPED_TRACE(alignment);
    void* p = btAlignedAlloc(1000, alignment);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % static_cast<std::uintptr_t>(alignment), 0u);
    std::memset(p, 1, 1000);
    btAlignedFree(p);
  }
  void* empty = btAlignedAlloc(0, 16);
  btAlignedFree(empty);
  btAlignedFree(nullptr);
}

}  // namespace
