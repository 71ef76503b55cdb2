// The code memory object on the simulator: every access reaches the simulator's code
// memory at once and the cache stays as it was.
#include <gtest/gtest.h>

#include <vector>

#include "CodeMemoryBench.h"
#include "SimTarget.h"

namespace {

struct SimCodeMemory : SimTarget {
  CodeMemoryParts parts;
  CCodeMemoryAccess& mem;
  explicit SimCodeMemory(const CodeMemorySetup& setup) : parts(app(), setup), mem(*parts.memory) {}

  std::vector<BYTE> bytes(DWORD first, DWORD count) {
    std::vector<BYTE> out(count);
    sim().ReadCodeMemory(first, count, out.data());
    return out;
  }
  void put(DWORD first, std::vector<BYTE> values) {
    sim().WriteCodeMemory(first, static_cast<uint32_t>(values.size()), values.data());
  }
  bool cacheUntouched() const {
    for (std::size_t i = 0; i < kCacheTableEntries; ++i)
      if (parts.cache[i].m_bLoaded || parts.cache[i].m_Cell.m_dwAttribute != MAP_NA) return false;
    return true;
  }
};

CodeMemorySetup simMap() {
  CodeMemorySetup s;
  s.map = {{0, 0x0FFF, 4}, {0x1000, 0x10FF, MAP_CROM}, {0x1100, 0x7FFF, 4}};
  s.codeAreaEnd = 0x7FFF;
  return s;
}

}  // namespace

TEST(SimCodeMemory, StreamAndBlockAccessesReachTheSimulator) {
  SimCodeMemory b(simMap());
  b.mem.Seek(CCodeAddress(0x200)).WriteByte(CCodeByteCell(0x5A, 4)).WriteByte(CCodeByteCell(0, 4));
  b.mem.WriteWord(CMemWord(0x1234, 4));
  EXPECT_EQ(b.bytes(0x200, 4), (std::vector<BYTE>{0x5A, 0, 0x34, 0x12}));
  CCodeByteCell cell;
  CMemWord word;
  b.mem.Seek(CCodeAddress(0x200)).ReadByte(cell);
  b.mem.Seek(CCodeAddress(0x203)).ReadWord(word);
  EXPECT_EQ(cell.m_nValue, 0x5A);
  EXPECT_EQ(word.m_wValue, 0x1234);
  b.put(0x300, {1, 2, 3});
  CCodeByteCell cells[3];
  b.mem.ReadBlock(CCodeAddress(0x300), 3, cells, WINDOW_FORWARD, TRUE);
  EXPECT_EQ(cells[2].m_nValue, 3);
  b.mem.Seek(CCodeAddress(0x1010)).ReadByte(cell);
  EXPECT_EQ(b.mem.m_wStatus, TARGET_OUTSIDE_MAP) << "CROM is refused on the simulator too";
  EXPECT_TRUE(b.parts.changes.IsEmpty());
  EXPECT_TRUE(b.cacheUntouched());
}

TEST(SimCodeMemory, FillCopyClearAndSearch) {
  SimCodeMemory b(simMap());
  b.mem.Seek(CCodeAddress(0xFF0)).Fill(CCodeByteCell(0xAB, 4), 0x120);
  EXPECT_EQ(b.bytes(0xFF0, 1)[0], 0xAB);
  EXPECT_EQ(b.bytes(0x1100, 0x10), std::vector<BYTE>(0x10, 0xAB));
  b.mem.Seek(CCodeAddress(0x401)).FillWord(CMemWord(0xBEEF, 4), 3);
  EXPECT_EQ(b.bytes(0x400, 4), (std::vector<BYTE>{0xEF, 0xBE, 0xEF, 0xBE}));
  b.put(0x500, {0, 1, 2, 3, 4, 5, 6, 7});
  b.mem.Copy(CCodeAddress(0x500), CCodeAddress(0x502), 6);
  EXPECT_EQ(b.bytes(0x502, 6), (std::vector<BYTE>{0, 1, 2, 3, 4, 5}));
  b.put(0x7FFF, {9});
  b.mem.Clear();
  EXPECT_EQ(b.bytes(0x0FFF, 1)[0], 0) << "the last byte of a range is cleared too";
  EXPECT_EQ(b.bytes(0x7FFF, 1)[0], 0);
  EXPECT_TRUE(b.cacheUntouched());
}

// The search reads the simulator's memory in blocks: a match that spans two of them, one
// that follows a false first byte, and a pattern that is nowhere (status 2, as on the
// emulator), in both directions.
TEST(SimCodeMemory, SearchFindsWhatTheSimulatorHolds) {
  SimCodeMemory b(simMap());
  b.mem.Clear();
  b.put(0x0FFE, {'A', 'X'});
  b.put(0x2FFF, {'A', 'B'});
  b.put(0x6000, {'A', 'B'});
  const CCodeByteCell ab[2] = {CCodeByteCell('A', 4), CCodeByteCell('B', 4)};
  CCodeAddress here;
  b.mem.Seek(CCodeAddress(0)).Search(ab, 2, 1);
  EXPECT_EQ(b.mem.m_wStatus, TARGET_OK);
  b.mem.GetAddress(here);
  EXPECT_EQ(here.GetLinear(), 0x2FFFu);
  b.mem.Seek(CCodeAddress(0x7000)).Search(ab, 2, 2);
  b.mem.GetAddress(here);
  EXPECT_EQ(here.GetLinear(), 0x6000u) << "backward from here";
  const CCodeByteCell none[2] = {CCodeByteCell('Q', 4), CCodeByteCell('Z', 4)};
  b.mem.Search(none, 2, 0);
  EXPECT_EQ(b.mem.m_wStatus, TARGET_COMM_FAILED) << "not found";
  EXPECT_TRUE(b.mem.MatchAt(ab, 2, 0x6000, 0x7FFF));
  EXPECT_FALSE(b.mem.MatchAt(ab, 2, 0x0FFE, 0x7FFF));
}

TEST(SimCodeMemory, DownloadWritesTheImage) {
  SimCodeMemory b(simMap());
  std::vector<CCodeByteCell> cells(0x20, CCodeByteCell(0x66, 4));
  b.mem.LoadBlock(CCodeAddress(0x0FF0), 0x20, cells.data());
  b.put(0x1100, {0});
  EXPECT_TRUE(b.mem.SendLoadedData(0x20));
  EXPECT_EQ(b.bytes(0x0FF0, 0x10), std::vector<BYTE>(0x10, 0x66));
  EXPECT_EQ(b.app().m_apImageBuffer[0], nullptr);
  EXPECT_TRUE(b.cacheUntouched());
}
