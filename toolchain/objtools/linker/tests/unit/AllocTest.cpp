// The free lists of allocation and the placement of one entry, on a fresh link each.
#include <gtest/gtest.h>

#include "Alloc.h"
#include "Link.h"
#include "NEWAREA.h"

namespace trel {
namespace {

TEST(FreeList, CuttingTrimsAndSplitsRanges) {
  struct Case {
    const char* what;
    std::uint32_t start, end;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> left;
  };
  const Case cases[] = {
      {"middle", 0x20, 0x2F, {{0x10, 0x1F}, {0x30, 0x3F}, {0x80, 0x8F}}},
      {"front", 0x10, 0x17, {{0x18, 0x3F}, {0x80, 0x8F}}},
      {"across two ranges", 0x38, 0x87, {{0x10, 0x37}, {0x88, 0x8F}}},
      {"outside", 0x50, 0x5F, {{0x10, 0x3F}, {0x80, 0x8F}}},
      {"whole", 0x80, 0x8F, {{0x10, 0x3F}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreeList list{{0x10, 0x3F, MEM_RAM}, {0x80, 0x8F, MEM_ROM}};
    cut_free(list, c.start, c.end);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> got;
    for (const FreeRange& r : list) got.emplace_back(r.start, r.end);
    EXPECT_EQ(got, c.left);
  }
}

TEST(FreeList, LargestBlockCountsFromTheAlignedStart) {
  FreeList list{{0x11, 0x3F, MEM_RAM}, {0x40, 0x4F, MEM_RAM}, {0x50, 0xFF, MEM_ROM}};
  EXPECT_EQ(largest_block(list, MEM_RAM, 1), 0x2Fu);
  EXPECT_EQ(largest_block(list, MEM_RAM, 16), 0x20u);  // 0x20..0x3F
  EXPECT_EQ(largest_block(list, MEM_NVRAM, 1), 0u);
}

TEST(Align, DownwardsStaysBelowForNegativeValues) {
  Link link;
  EXPECT_EQ(align_down(link, 17, 8), 16);
  EXPECT_EQ(align_down(link, -1, 8), -8);
  EXPECT_EQ(align_up(link, 17, 8), 24u);
  link.out = std::fopen("/dev/null", "w");
  EXPECT_THROW(align_up(link, 1, 0), RunStop);  // an internal error
  std::fclose(link.out);
}

// A free DATA entry in segment 0 goes to the top of the highest RAM range that holds it;
// a bit segment of alignment 1 takes the bits just below.
TEST(AllocateOne, DataIsPlacedTopDown) {
  Link link;
  link.out = std::fopen("/dev/null", "w");
  link.memory.data = {{0xE000, 0xE0FF, MEM_RAM}, {0xE100, 0xE1FF, MEM_NVRAM}};
  link.memory.dataSegments = 1;
  build_free_lists(link);
  LinkSymbol data;
  data.type = TYPE_DATA;
  data.number = 1;
  data.size = 4 * 8;
  data.alignBits = 16;
  data.allocationClass = CLASS_FREE_DATA;
  ASSERT_TRUE(allocate_one(link, data));
  EXPECT_EQ(data.storage.address, 0xE0FCu * 8);
  LinkSymbol bits;
  bits.type = TYPE_BIT;
  bits.number = 2;
  bits.size = 3;
  bits.alignBits = 1;
  bits.allocationClass = CLASS_FREE_DATA;
  ASSERT_TRUE(allocate_one(link, bits));
  EXPECT_EQ(bits.storage.address, 0xE0FCu * 8 - 3);
  EXPECT_EQ(bits.execution.address, bits.storage.address);
  std::fclose(link.out);
}

}  // namespace
}  // namespace trel
