// The general memory object on the simulator: every access reaches the simulator's
// memory at once, with no cache and no pending list.
#include <gtest/gtest.h>

#include <vector>

#include "GeneralMemoryBench.h"
#include "SimTarget.h"

namespace {

// The base class has already bound the simulator, loaded the program and reset the core when these
// members are made. `mem` refers to the object `parts` owns, so `parts` has to stay declared
// before it.
struct SimGeneralMemory : SimTarget {
  GeneralMemoryParts parts;
  CGeneralMemoryAccess& mem;
  SimGeneralMemory() : parts(app(), simMap()), mem(*parts.memory) {
    // The base class sizes code memory to 0x7FFF only; the general ranges start at 0x10000 and
    // need the larger size.
    EXPECT_EQ(sim().SetCodeMemorySize(0, 0x2FFFF), 0);
  }

  static GeneralMemorySetup simMap() {
    GeneralMemorySetup s;
    s.map = {{0x10000, 0x100FF, MAP_USER_CODE}, {0x10100, 0x101FF, MAP_CROM}, {0x10200, 0x2FFFF, MAP_USER_CODE}};
    return s;
  }
  // Reads and writes through `bytes` and `put` go straight to the entry points, so they check
  // `mem` without relying on it.
  std::vector<BYTE> bytes(DWORD first, DWORD count) {
    std::vector<BYTE> out(count);
    sim().ReadCodeMemory(first, count, out.data());
    return out;
  }
  void put(DWORD first, std::vector<BYTE> values) {
    sim().WriteCodeMemory(first, static_cast<uint32_t>(values.size()), values.data());
  }
  DWORD here() {
    CGeneralAddress address;
    mem.GetAddress(address);
    return address.GetLinear();
  }
};

}  // namespace

TEST(SimGeneralMemory, StreamAccessesReachTheSimulator) {
  SimGeneralMemory b;
  // The position moves on with each write: the bytes land at 0x10200 and 0x10201, the word at
  // 0x10202, low byte first.
  b.mem.Seek(CGeneralAddress(0x10200)).WriteByte(CCodeByteCell(0x5A, 4)).WriteByte(CCodeByteCell(0, 4));
  b.mem.WriteWord(CMemWord(0x1234, 4));
  EXPECT_EQ(b.bytes(0x10200, 4), (std::vector<BYTE>{0x5A, 0, 0x34, 0x12}));
  CCodeByteCell cell;
  CMemWord word;
  b.mem.Seek(CGeneralAddress(0x10200)).ReadByte(cell);
  // A word read at the odd address 0x10203 gives the word that starts at 0x10202.
  b.mem.Seek(CGeneralAddress(0x10203)).ReadWord(word);
  EXPECT_EQ(cell.m_nValue, 0x5A);
  EXPECT_EQ(word.m_wValue, 0x1234);
  b.mem.Seek(CGeneralAddress(0x10110)).ReadByte(cell);
  EXPECT_EQ(b.mem.m_wStatus, TARGET_OUTSIDE_MAP) << "CROM is refused on the simulator too";
  EXPECT_TRUE(b.parts.changes.IsEmpty());
  EXPECT_EQ(b.mem.CacheEntryOf(0x10200), nullptr) << "no cache";
}

TEST(SimGeneralMemory, FillsCopiesAndSearch) {
  SimGeneralMemory b;
  // The 0x120 bytes run from 0x100F0 to 0x1020F and count the 0x100 of CROM between: 0x10 fall in
  // the first range and 0x10 in the third.
  b.mem.Seek(CGeneralAddress(0x100F0)).Fill(CCodeByteCell(0xAB, 4), 0x120);
  EXPECT_EQ(b.bytes(0x100F0, 1)[0], 0xAB);
  EXPECT_EQ(b.bytes(0x10200, 0x10), std::vector<BYTE>(0x10, 0xAB));
  EXPECT_EQ(b.here(), 0x1020Fu);
  b.mem.FillAll(CCodeByteCell(0x11, 4));
  EXPECT_EQ(b.bytes(0x2FFFF, 1)[0], 0x11);
  EXPECT_EQ(b.here(), 0x2FFFFu) << "on the last range's last byte";
  b.put(0x10300, {1, 2, 3, 4});
  b.mem.Copy(CGeneralAddress(0x10300), CGeneralAddress(0x20000), 4);
  EXPECT_EQ(b.bytes(0x20000, 4), (std::vector<BYTE>{1, 2, 3, 4}));
  EXPECT_EQ(b.here(), 0x20000u) << "on the first byte of the part";
  b.mem.Clear();
  EXPECT_EQ(b.bytes(0x10300, 1)[0], 0);
  b.put(0x10250, {0x77, 0x78});
  const CCodeByteCell pair[2] = {CCodeByteCell(0x77, 4), CCodeByteCell(0x78, 4)};
  b.mem.Seek(CGeneralAddress(0x10000)).Search(pair, 2, 1);
  EXPECT_EQ(b.mem.m_wStatus, TARGET_OK);
  EXPECT_EQ(b.here(), 0x10250u);
  const CCodeByteCell none[1] = {CCodeByteCell(0x99, 4)};
  // The status for "not found" is the one a refused simulator call gives too, so it alone does not
  // tell the two apart.
  b.mem.Search(none, 1, 0);
  EXPECT_EQ(b.mem.m_wStatus, TARGET_COMM_FAILED) << "not found";
}

TEST(SimGeneralMemory, LoadedImagesGoToTheSimulatorUnlessUnusable) {
  SimGeneralMemory b;
  std::vector<CCodeByteCell> cells(0x200, CCodeByteCell(0x5A, 4));
  // The block covers 0x10080 to 0x1027F: 0x80 bytes before the CROM, all 0x100 of it, and 0x80
  // after.
  b.mem.LoadBlock(CGeneralAddress(0x10080), 0x200, cells.data());
  EXPECT_EQ(b.bytes(0x10080, 1)[0], 0) << "only the image changes at the load";
  EXPECT_EQ(b.mem.SendImages(0x200, 0x200), 1);
  EXPECT_EQ(b.bytes(0x100FF, 1)[0], 0x5A);
  EXPECT_EQ(b.bytes(0x10150, 1)[0], 0) << "CROM is not written";
  EXPECT_EQ(b.bytes(0x1027F, 1)[0], 0x5A);
  EXPECT_EQ(b.app().m_nImageBufferTop, 0);
}
