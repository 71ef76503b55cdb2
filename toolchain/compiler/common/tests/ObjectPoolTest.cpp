#include "compiler/ObjectPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

namespace {

struct Exhausted {};

class Pools : public ::testing::Test {
 protected:
  static constexpr compiler::PoolKind kKinds[] = {{16, 64, 32}, {4, 16, 16}, {24, 1, 8}};
  compiler::Memory memory_{[] { throw Exhausted{}; }};
  compiler::ObjectPools pools_{kKinds, memory_};
};

TEST_F(Pools, BlocksOpenAsItemsFillThem) {
  void* first = pools_.pool_new(0);
  EXPECT_EQ(pools_.table_capacity(0), 32u);
  EXPECT_EQ(pools_.blocks_allocated(0), 1u);
  for (int i = 1; i < 64; ++i) pools_.pool_new(0);
  EXPECT_EQ(pools_.blocks_allocated(0), 1u);
  // The 65th item opens block 1 without growing the table.
  void* item65 = pools_.pool_new(0);
  EXPECT_EQ(pools_.blocks_allocated(0), 2u);
  EXPECT_EQ(pools_.table_capacity(0), 32u);
  EXPECT_EQ(pools_.pool_item(0, 0), first);
  EXPECT_EQ(pools_.pool_item(0, 64), item65);
  EXPECT_NE(static_cast<char*>(item65), static_cast<char*>(first) + 64 * 16);
}

TEST_F(Pools, TheTableGrowsByItsStep) {
  for (int i = 0; i < 9; ++i) pools_.pool_new(2);
  EXPECT_EQ(pools_.table_capacity(2), 16u);
  EXPECT_EQ(pools_.blocks_allocated(2), 9u);
}

TEST_F(Pools, AKindHoldsAtMost65535Items) {
  for (std::uint32_t i = 0; i < 65534; ++i) pools_.pool_new(1);
  void* last = pools_.pool_new(1);
  EXPECT_EQ(pools_.pool_item(1, 65534), last);
  EXPECT_EQ(pools_.pool_count(1), 65535);
  EXPECT_THROW(pools_.pool_new(1), Exhausted);
}

TEST_F(Pools, ResetHandsOutTheSameItemsZeroed) {
  void* a = pools_.pool_new(0);
  std::memset(a, 0x5A, 16);
  for (int i = 0; i < 70; ++i) std::memset(pools_.pool_new(0), 0x5A, 16);
  pools_.reset_pools();
  void* again = pools_.pool_new(0);
  EXPECT_EQ(again, a);
  EXPECT_EQ(pools_.blocks_allocated(0), 2u);
  const unsigned char zero[16] = {};
  EXPECT_EQ(std::memcmp(again, zero, 16), 0);
}

TEST_F(Pools, ALoweredCountReusesItsOwnBlock) {
  for (int i = 0; i < 70; ++i) pools_.pool_new(0);
  void* item10 = pools_.pool_item(0, 10);
  pools_.set_pool_count(0, 10);
  EXPECT_EQ(pools_.pool_new(0), item10);
}

TEST(Memory, ReallocationKeepsTheOldBytes) {
  compiler::Memory memory([] { throw Exhausted{}; });
  void* block = memory.xcalloc(8);
  std::memset(block, 7, 8);
  EXPECT_EQ(memory.xrealloc(block, 4, 8), block);
  char* grown = static_cast<char*>(memory.xrealloc(block, 64, 8));
  EXPECT_EQ(grown[7], 7);
  std::free(grown);
}

}  // namespace
