// The data memory and SFR objects on the scripted emulator (kind 7 over USB).
#include <gtest/gtest.h>

#include "EmulatorDataProbe.h"

TEST(DataMemory, EmulatorCases) {
  RunDataMemoryCases([](const DataMemorySetup& setup) { return std::make_unique<EmulatorDataProbe>(setup); });
}

TEST(DataMemory, AReplyOfNoBytesEndsTheRead) {
  EmulatorDataProbe p({});
  // With a read limit of 0 the emulator answers a read without data, so the object has to give up
  // after one command instead of asking again for the rest; the SFR read adds the second command
  // counted below.
  p.memory().readLimit = 0;
  CByteCell cell;
  p.data().Seek(CDataAddress(0x10)).ReadByte(cell);
  EXPECT_EQ(p.data().m_wStatus, TARGET_COMM_FAILED);
  EXPECT_EQ(p.heard("mem_rd").size(), 1u);
  p.sfr().Seek(CDataAddress(0xF810)).ReadByte(cell);
  EXPECT_EQ(p.sfr().m_wStatus, TARGET_COMM_FAILED);
  EXPECT_EQ(p.parts->cache[0xF810].m_bLoaded, 0) << "only delivered bytes are loaded";
  EXPECT_EQ(p.heard("mem_rd").size(), 2u);
}
