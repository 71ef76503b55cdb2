/*
 * Checks the defaults of a new map, the range of its count and the index limit of its accessors,
 * each on a fresh map.
 */
#include "simulator/Mapping.h"

#include <gtest/gtest.h>

namespace {

TEST(Mapping, NewMapHasOneEntryOverSegmentZero) {
  CMapping map;
  EXPECT_EQ(map.GetCount(), 1);
  // These start values differ from the expected ones, so a getter that returned 0 without writing
  // would fail.
  uint32_t first = 1, last = 0;
  uint8_t attribute = 1;
  EXPECT_EQ(map.GetFirst(0, first), 0);
  EXPECT_EQ(map.GetLast(0, last), 0);
  EXPECT_EQ(map.GetAttribute(0, attribute), 0);
  EXPECT_EQ(first, 0u);
  EXPECT_EQ(last, 0xFFFFu);
  EXPECT_EQ(attribute, 0);
  // Slot 15 is readable although the count is 1, and holds zero because only slot 0 defaults to
  // 0xFFFF.
  EXPECT_EQ(map.GetLast(15, last), 0);
  EXPECT_EQ(last, 0u);
}

TEST(Mapping, CountOutsideOneToSixteenStoresZero) {
  CMapping map;
  map.SetCount(16);
  EXPECT_EQ(map.GetCount(), 16);
  map.SetCount(17);
  EXPECT_EQ(map.GetCount(), 0);
  // Back to a nonzero count first, so the final 0 comes from SetCount(0) and not from the refused
  // 17.
  map.SetCount(1);
  map.SetCount(0);
  EXPECT_EQ(map.GetCount(), 0);
}

TEST(Mapping, EntriesBeyondFifteenAreRefused) {
  CMapping map;
  EXPECT_EQ(map.SetFirst(15, 0x8000), 0);
  EXPECT_EQ(map.SetLast(15, 0x9FFF), 0);
  EXPECT_EQ(map.SetAttribute(15, 0x0D), 0);
  uint32_t value = 0;
  uint8_t attribute = 0;
  EXPECT_EQ(map.GetFirst(15, value), 0);
  EXPECT_EQ(value, 0x8000u);
  EXPECT_EQ(map.GetAttribute(15, attribute), 0);
  EXPECT_EQ(attribute, 0x0D);
  EXPECT_EQ(map.SetFirst(16, 1), -1);
  EXPECT_EQ(map.SetLast(16, 1), -1);
  EXPECT_EQ(map.SetAttribute(16, 1), -1);
  EXPECT_EQ(map.GetFirst(16, value), -1);
  EXPECT_EQ(map.GetLast(0xFFFFFFFF, value), -1);
  EXPECT_EQ(map.GetAttribute(16, attribute), -1);
}

}  // namespace
