// The simulator with code memory in segments 0 and 1, as the test programs' chip has it.
#pragma once

#include <vector>

#include "SimTarget.h"

struct SimWithSegment1 : SimTarget {
  SimWithSegment1() {
    const uint32_t first[] = {0}, last[] = {0x1FFFF};
    const uint8_t attribute[] = {1};
    EXPECT_EQ(sim().SetMemoryModel(1), 0);
    EXPECT_EQ(sim().SetCodeMemorySize(0, 0x1FFFF), 0);
    EXPECT_EQ(sim().SetMappingMIO(1, first, last, attribute), 0);
  }
  std::vector<uint8_t> bytes(DWORD first, DWORD count) {
    std::vector<uint8_t> out(count);
    EXPECT_EQ(sim().ReadCodeMemory(first, count, out.data()), 0);
    return out;
  }
};
