// The address order test, the SFR areas of the target information and the SFR name
// table of the device definition.
#include <gtest/gtest.h>

#include <cstring>

#include "target/SfrInfo.h"

namespace {

TEST(SfrInfo, CompareAddressNotLess) {
  struct Case {
    CDataAddress a, b;
    BOOL notLess;
  } cases[] = {
      {CDataAddress(1, 0), CDataAddress(0, 0xFFFF), TRUE},
      {CDataAddress(0, 0x1234), CDataAddress(0, 0x1234), TRUE},
      {CDataAddress(0, 0x1233), CDataAddress(0, 0x1234), FALSE},
      {CDataAddress(0, 0xFFFF), CDataAddress(1, 0), FALSE},
  };
  for (const Case& c : cases) EXPECT_EQ(CompareAddressNotLess(c.a, c.b), c.notLess);
  // Any two kinds compare.
  EXPECT_TRUE(CompareAddressNotLess(CCodeAddress(0x20000), CGeneralAddress(0x1FFFF)));
}

TEST(SfrInfo, AreasMatchByNameOrByStartOffset) {
  CSfrAreaInfoCollection areas;
  areas.AddTail({"DSR", CDataAddress(0, 0xF000), CDataAddress(0, 0xF000)});
  areas.AddTail({"TM0", CDataAddress(0, 0xF020), CDataAddress(0, 0xF023)});
  areas.AddTail({"LOW", CDataAddress(0, 0), CDataAddress(0, 0x10)});
  auto found = [&areas](const char* name, DWORD offset, POSITION after = nullptr) {
    POSITION pos = areas.Find({name, CDataAddress(0, offset), CDataAddress(0, offset)}, after);
    return pos ? areas.GetAt(pos).name.str() : std::string("none");
  };
  EXPECT_EQ(found("TM0", 0xF000), "DSR");   // the offset lies in the first area
  EXPECT_EQ(found("TM0", 0x9000), "TM0");   // by name
  EXPECT_EQ(found("tm0", 0xF022), "TM0");   // by offset; case counts for names
  EXPECT_EQ(found("tm0", 0x9000), "none");
  EXPECT_EQ(found("DSR", 0), "DSR");        // a zero key matches the area at 0 too...
  EXPECT_EQ(found("XYZ", 0), "LOW");        // ...and by offset alone
  EXPECT_EQ(found("DSR", 0, areas.GetHeadPosition()), "LOW");
}

SfrNameEntry entry(const char* name, DWORD address) {
  SfrNameEntry e;
  std::strncpy(e.name, name, sizeof e.name - 1);
  e.address = address;
  return e;
}

TEST(SfrInfo, NameTableSearchesEveryAllocatedEntry) {
  CSfrNameTable table(4);
  EXPECT_EQ(table.Append(entry("TM0D", 0xF020)), 0);
  EXPECT_EQ(table.Append(entry("TM0D+01H", 0xF020)), 1);
  EXPECT_EQ(table.Append(entry("DSR", 0xF000)), 2);
  int index = 0, twin = 0;
  ASSERT_TRUE(table.FindByAddress(0xF020, index, twin));
  EXPECT_EQ(index, 0);
  EXPECT_EQ(twin, 1);
  table.FindByAddress(0xF000, index, twin);
  EXPECT_EQ(twin, 0);
  EXPECT_FALSE(table.FindByAddress(0x1234, index, twin));
  EXPECT_EQ(index, -1);
  // The unused entry at index 3 has address 0 and an empty name.
  table.FindByAddress(0, index, twin);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(twin, 0);
  ASSERT_TRUE(table.FindSfrIndexByName("DSR", index));
  EXPECT_EQ(index, 2);
  EXPECT_FALSE(table.FindSfrIndexByName("dsr", index));
  EXPECT_EQ(index, -1);
  table.FindSfrIndexByName("", index);
  EXPECT_EQ(index, 3);
  table.Replace(entry("PSW", 0xF001), 2);
  EXPECT_TRUE(table.FindSfrIndexByName("PSW", index));
  // A full table drops the entry.
  EXPECT_EQ(table.Append(entry("A", 1)), 3);
  EXPECT_EQ(table.Append(entry("B", 2)), -1);
  EXPECT_EQ(table.GetCount(), 4);
  // A name longer than an entry holds is never found.
  EXPECT_FALSE(table.FindSfrIndexByName("A_NAME_LONGER_THAN_TWENTY_THREE", index));
}

TEST(SfrInfo, DataRangeAssignmentKeepsTheStatus) {
  DATARANGE a(CDataAddress(0, 1), CDataAddress(0, 2)), b;
  b.m_wStatus = 20;
  b = a;
  EXPECT_EQ(b.m_wStatus, 20);
  EXPECT_EQ(b.end.m_dwOffset, 2u);
}

}  // namespace
