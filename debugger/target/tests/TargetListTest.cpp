// The target's area lists, the RAM data-match conditions, the sync-out points, the
// change lists and the real-time RAM watch list: their edge cases on small lists and the
// scripted emulator.
#include <gtest/gtest.h>

#include "FakeIceTargetLists.h"
#include "MapFixtures.h"
#include "TargetBench.h"
#include "resources/VexoStrings.h"

TEST(AreaLists, RomWindowOfTheSameBoundsIsReplaced) {
  CRomWinCollection windows;
  windows.AddOrReplace(CRomWinNode(CDataAddress(0), CDataAddress(0x7FFF), 1));
  windows.AddOrReplace(CRomWinNode(CDataAddress(0), CDataAddress(0x3FFF), 2));
  windows.AddOrReplace(CRomWinNode(CDataAddress(0), CDataAddress(0x7FFF), 3));
  ASSERT_EQ(windows.GetCount(), 2);
  EXPECT_EQ(windows.GetHead().m_dwValue, 3u);
  CCodeMemMapAtrCollection attributes;
  attributes.AddRange(CCodeAddressRange(CCodeAddress(0), CCodeAddress(0xFFFF)), MAP_USER_CODE | MAP_NA, MAP_NA);
  EXPECT_EQ(attributes.GetHead().m_wSelectable, 5);
}

// The emulator gives two ranges a reply: a continuation read follows while it announces
// more, and only ranges of attribute code 1 are kept, in reply order.
TEST(AreaLists, EepromExecutionListFollowsContinuationReplies) {
  TargetBench b(7);
  b.useEmulator(7);
  FakeTargetListModel& m = b.ice.model<FakeTargetListModel>();
  m.eeprom = {{0x10000, 0x100FF, 1}, {0x10100, 0x101FF, 2}, {0x20000, 0x200FF, 1}};
  m.eepromPerReply = 2;
  CEepromExeMapCollection list;
  list.ReadFromTarget();
  EXPECT_TRUE(list.m_Command.IsOk());
  EXPECT_EQ(m.eepromReadFlags, (std::vector<uint8_t>{0, 1}));
  auto starts = [](const CEepromExeMapCollection& l) {
    std::vector<DWORD> v;
    for (POSITION pos = l.GetHeadPosition(); pos;) v.push_back(l.GetNext(pos).start.GetLinear());
    return v;
  };
  EXPECT_EQ(starts(list), (std::vector<DWORD>{0x10000, 0x20000}));

  list.WriteToTarget();
  EXPECT_EQ(m.eepromClears, 1);
  EXPECT_EQ(m.eeprom, (std::vector<FakeMapRange>{{0x10000, 0x100FF, 1}, {0x20000, 0x200FF, 1}}));
  EXPECT_EQ(b.ice.count(kFakeEebitWr), 2);

  list.RemoveAll();
  list.WriteToTarget();
  EXPECT_EQ(m.eepromClears, 2) << "an empty list still clears the emulator's ranges";
  EXPECT_TRUE(m.eeprom.empty());

  // The second reply fails: the first reply's ranges stay.
  m.eeprom = {{0x10000, 0x100FF, 1}, {0x10100, 0x101FF, 1}, {0x20000, 0x200FF, 1}};
  b.ice.clearCounts();
  b.ice.fail(kFakeEebitRd, FakeFault::statusWord(0), 1);
  b.ice.fail(kFakeEebitRd, FakeFault::statusWord(0x6001), 1);
  list.ReadFromTarget();
  EXPECT_EQ(list.m_Command.m_wStatus, TARGET_ERROR);
  EXPECT_EQ(starts(list), (std::vector<DWORD>{0x10000, 0x10100}));
}

TEST(AreaLists, EmulatorThatAlwaysAnnouncesMoreIsCut) {
  TargetBench b(7);
  b.useEmulator(7);
  FakeTargetListModel& m = b.ice.model<FakeTargetListModel>();
  m.eeprom.assign(300, FakeMapRange{0x10000, 0x100FF, 1});
  m.eepromPerReply = 1;
  CEepromExeMapCollection list;
  list.ReadFromTarget();
  EXPECT_EQ(list.m_Command.m_wStatus, TARGET_COMM_FAILED);
  EXPECT_EQ(b.ice.count(kFakeEebitRd), 256);
}

// A data map range that is not N/A holds the address, or a general map range whose
// attribute a RAM condition can watch.
TEST(RamDataMatch, AddCheckedTakesOnlyUsableAddresses) {
  struct Case {
    DWORD linear;
    bool taken;
  } cases[] = {{0x8000, true}, {0x7FFF, false}, {0x100, true}, {0x10000, true}, {0x20000, false}, {0x30000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.linear);
    TargetBench b(7);
    // 0x100 lies in an N/A data range, but user data of the general map holds it.
    ScopedMaps maps({}, {{0, 0x7FFF, 1}, {0x8000, 0xFFFF, 16}}, {{0, 0x1FFFF, 16}, {0x20000, 0x2FFFF, 0x200}});
    if (c.linear == 0x7FFF) FillMap(maps.general, {{0, 0x1FFF, 16}, {0x2000, 0x2FFFF, 4}});
    CRamDataMatchBrkCollection list;
    list.AddChecked(CRamDataMatchBrkNode(CDataAddress(c.linear), 0xFFFFFF, 0, 0, 0, 0, 0, 1));
    EXPECT_EQ(list.GetCount(), c.taken ? 1 : 0);
    EXPECT_EQ(b.boxTexts(), c.taken ? std::vector<std::string>{} : std::vector<std::string>{b.text(IDS_RAM_ADDRESS_OUT_OF_RANGE)});
    if (!c.taken) {
      EXPECT_EQ(b.f.ui.Boxes()[0].type, MB_ICONEXCLAMATION);
    }
  }
  CRamDataMatchBrkCollection list;
  list.AddTail(CRamDataMatchBrkNode(CDataAddress(0x8000), 0, 0, 0, 0, 0, 1, 1));
  list.Remove(CRamDataMatchBrkNode(CDataAddress(0x8000), 0, 0, 0, 0, 0, 0, 1));
  EXPECT_EQ(list.GetCount(), 1) << "another data width is another condition";
  CDataMatchStatusCollection records;
  records.AddTail(CDataMatchStatusNode(1, 1, 0, 5, 5, 1, 1, 0));
  EXPECT_EQ(records.GetHead().m_dwMatchCount[1], 0u);
  records.Remove(CDataMatchStatusNode(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_TRUE(records.IsEmpty());
}

TEST(SyncOut, AddSortedOrdersByAddressThenSubKey) {
  using Point = std::pair<DWORD, DWORD>;  // linear address, sub-key
  struct Case {
    const char* name;
    std::vector<Point> added;
    std::vector<Point> list;
  } cases[] = {
      {"sub-keys 5 then 3 at one address", {{0x100, 5}, {0x100, 3}}, {{0x100, 3}, {0x100, 5}}},
      {"an equal point replaces", {{0x100, 5}, {0x100, 3}, {0x101, 5}}, {{0x100, 3}, {0x100, 5}}},
      {"after an equal last address", {{0x100, 0}, {0x200, 1}, {0x200, 4}}, {{0x100, 0}, {0x200, 1}, {0x200, 4}}},
      {"before a greater address", {{0x300, 0}, {0x100, 9}, {0x200, 0}}, {{0x100, 9}, {0x200, 0}, {0x300, 0}}},
      {"an odd offset made even", {{0x10101, 0}}, {{0x10100, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSyncOutTriggerCollection list;
    for (const Point& p : c.added) list.AddSorted(CTriggerNode(CCodeAddress(p.first), p.second, 1));
    std::vector<Point> points;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
      const CTriggerNode& node = list.GetNext(pos);
      points.emplace_back(node.m_Address.GetLinear(), node.m_dwSubKey);
    }
    EXPECT_EQ(points, c.list);
  }
  CSyncOutTriggerCollection list;
  list.AddSorted(CTriggerNode(CCodeAddress(0x100), 0, 1));
  list.Remove(CTriggerNode(CCodeAddress(0x101), 0, 0));
  EXPECT_TRUE(list.IsEmpty());
}

// Each space's area: its bounds are taken, one beyond either is refused with 7002; a
// repeated address keeps its first place and takes the last value.
TEST(ChangeLists, RecordWithinTheDeviceAreas) {
  TargetBench b(7);
  DclLimits.codeStart = 0x100;
  DclLimits.codeEnd = 0x7FFF;
  DclLimits.dataStart = 0x8000;
  DclLimits.dataEnd = 0xEFFF;
  g_GeneralAreaStart = CGeneralAddress(0x10000);
  g_GeneralAreaEnd = CGeneralAddress(0x3FFFF);
  auto check = [&](auto& list, DWORD first, DWORD last) {
    using Node = std::remove_cvref_t<decltype(list.GetHead())>;
    using Address = decltype(Node::m_Address);
    const std::size_t shown = b.boxTexts().size();
    for (DWORD linear : {first - 1, last + 1}) list.Record(Node(Address(linear), 1));
    EXPECT_TRUE(list.IsEmpty());
    const std::vector<std::string> texts = b.boxTexts();
    EXPECT_EQ(std::vector<std::string>(texts.begin() + shown, texts.end()),
              std::vector<std::string>(2, b.text(IDS_ADDRESS_OUT_OF_RANGE)));
    list.Record(Node(Address(last), 1));
    list.Record(Node(Address(first), 2));
    list.Record(Node(Address(last), 3));
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetHead().m_Address.GetLinear(), last);
    EXPECT_EQ(list.GetHead().m_nValue, 3);
    EXPECT_EQ(list.GetTail().m_nValue, 2);
    list.RemoveHead();
    list.Record(Node(Address(last), 4));
    EXPECT_EQ(list.GetTail().m_nValue, 4) << "an address flushed is recorded anew";
    list.RemoveAll();
    list.Record(Node(Address(first), 5));
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(b.boxTexts().size(), shown + 2);
  };
  CChangeCodeMemoryCollection code;
  CChangeDataMemoryCollection data;
  CChangeGeneralMemoryCollection general;
  check(code, 0x100, 0x7FFF);
  check(data, 0x8000, 0xEFFF);
  check(general, 0x10000, 0x3FFFF);
}

// The capacity check by target kind: 8 entries on kinds 7 and 8 (a replacement too), the
// emulator's count elsewhere, none on the simulator.
TEST(WatchList, AddOrReplaceWithinTheEmulatorsCapacity) {
  struct Case {
    const char* name;
    int kind;
    int before;  // entries at offsets 0, 1, ... already in the list
    DWORD offset;
    int count;  // after
    bool refused;
  } cases[] = {
      {"kind 7, the eighth", 7, 7, 7, 8, false},
      {"kind 7, the ninth", 7, 8, 8, 8, true},
      {"kind 7, the ninth replacing", 7, 8, 3, 8, true},
      {"kind 2, an offset at the count", 2, 0, 16, 1, false},
      {"kind 2, an offset beyond the count", 2, 0, 17, 0, true},
      {"kind 2, a replacement", 2, 2, 1, 2, false},
      {"the simulator", 4, 20, 99, 21, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TargetBench b(c.kind);
    if (c.kind != 4) b.useEmulator(c.kind);
    CWatchRamCollection list;
    for (int i = 0; i < c.before; ++i) list.AddTail(CWatchRamNode(i, CDataAddress(0x8000 + i), 2));
    list.AddOrReplace(CWatchRamNode(c.offset, CDataAddress(0x9000), 2));
    EXPECT_EQ(list.GetCount(), c.count);
    EXPECT_EQ(b.boxTexts(), c.refused ? std::vector<std::string>{b.text(IDS_TOO_MANY_RAM_ADDRESS)} : std::vector<std::string>{});
    EXPECT_EQ(b.ice.count(kFakeRamadcntGet), c.kind == 2 ? 1 : 0);
  }
}

TEST(WatchList, WrittenToTheEmulatorAndTheSimulator) {
  TargetBench b(7);
  b.useEmulator(7);
  CWatchRamCollection list;
  list.AddOrReplace(CWatchRamNode(0, CDataAddress(0x8000), 0));
  list.AddOrReplace(CWatchRamNode(4, CDataAddress(0x8010), 2));
  list.WriteToTarget();
  EXPECT_TRUE(list.m_Command.IsOk());
  const FakeTargetListModel& m = b.ice.model<FakeTargetListModel>();
  EXPECT_EQ(m.watchClears, 1) << "the emulator's old list goes first";
  EXPECT_EQ(m.watch, (std::vector<FakeWatchAddress>{{0, 0, 0x8000}, {4, 2, 0x8010}}));

  b.app().m_nIceType = 4;
  list.WriteToTarget();
  ASSERT_EQ(g_nSimWatchRamCount, 2);
  EXPECT_EQ(g_pSimWatchRam[1].wBufferOffset, 4);
  EXPECT_EQ(g_pSimWatchRam[1].byWidthCode, 2);
  EXPECT_EQ(g_pSimWatchRam[1].dwAddress, 0x8010u);
  list.RemoveAll();
  list.WriteToTarget();
  EXPECT_EQ(g_nSimWatchRamCount, 0);
  EXPECT_NE(g_pSimWatchRam, nullptr) << "the old table stays";
}
