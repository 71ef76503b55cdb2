// The application's address checks and address texts against small maps and lists of
// the target layer, with the messages they show.
#include <gtest/gtest.h>

#include <functional>

#include "DataMemoryFamily.h"
#include "FakeIceMemory.h"
#include "MapFixtures.h"
#include "TargetBench.h"
#include "resources/VexoStrings.h"
#include "target/AreaLists.h"

namespace {

// The device limits of one test, and its read-only areas.
struct CheckBench : TargetBench {
  // DclLimits is global to the program, so its values are copied before the constructor body
  // replaces them and put back by the destructor; otherwise one test's limits would reach the
  // next.
  DclLimitValues savedLimits = DclLimits;
  CReadonlyRangeCollection readonly;

  explicit CheckBench(int kind = 7) : TargetBench(kind) {
    // Code and data end at 0xFFFF, physical addresses run from 0x10000 to 0x2FFFF, and the SFR
    // region is 0xF800 to 0xF8FF; the limit tests pick their addresses around these bounds.
    DclLimits.codeEnd = 0xFFFF;
    DclLimits.dataEnd = 0xFFFF;
    DclLimits.generalStart = 0x10000, DclLimits.generalEnd = 0x2FFFF;
    DclLimits.sfrStart = 0xF800, DclLimits.sfrEnd = 0xF8FF;
  }
  ~CheckBench() {
    DclLimits = savedLimits;
    // The application would otherwise keep a pointer to the readonly member, which is destroyed
    // right after this body.
    app().m_pReadonlyRanges = nullptr;
  }
  void readonlyAreas(std::initializer_list<std::pair<DWORD, DWORD>> areas) {
    for (auto [first, last] : areas)
      readonly.AddRange(CReadonlyRangeNode(CGeneralAddress(first), CGeneralAddress(last)));
    app().m_pReadonlyRanges = &readonly;
  }
};

TEST(AddressTexts, SegmentAndOffsetOrTheSymbolsName) {
  CheckBench b;
  struct Row {
    BYTE segment;
    DWORD offset;
    const char* text;
  };
  // A 0 goes before a number that begins with a letter: offset 0x9FFF needs none, 0xA000 becomes
  // 0A000H and segment 0xA1 becomes 0A1H.
  for (const Row& row : {Row{0, 0x9FFF, "00H:9FFFH"}, Row{0, 0xA000, "00H:0A000H"}, Row{0xA1, 0x10, "0A1H:0010H"}}) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(b.app().FormatCodeAddress(CCodeAddress(row.segment, row.offset)).str(), row.text);
  }
  symInfo symbol;
  symbol.type = 1;  // data
  symbol.value = 0xF00;
  symbol.name = "ABC";
  ASSERT_TRUE(b.app().m_DbgInfo.setPubSym(symbol));
  EXPECT_EQ(b.app().FormatDataAddress(CDataAddress(0xF00)).str(), "ABC") << "no 0 before a symbol";
  EXPECT_EQ(b.app().FormatCodeAddress(CCodeAddress(0xF00)).str(), "00H:0F00H") << "a data symbol names no code";
  EXPECT_EQ(b.app().FormatGeneralAddress(CGeneralAddress(0xB0010)).str(), "0BH:0010H");
  for (auto [in, out] : {std::pair{"FFH", "0FFH"}, {"12H", "12H"}, {"aH", "0aH"}, {"", ""}})
    EXPECT_EQ(b.app().PrefixHexZero(in).str(), out) << in;
}

TEST(AddressChecks, AreaChecksWriteTheKindWord) {
  CheckBench b;
  // The code map overlaps itself: 0x10 lies in both the N/A range and the user code range, which
  // shows that an N/A hit does not end the search.
  ScopedMaps maps({{0, 0xFF, MAP_NA}, {0, 0xFFFF, MAP_USER_CODE}},
                  {{0, 0x7FFF, MAP_ROM_WINDOW}, {0x8000, 0xF7FF, MAP_USER_DATA}, {0xF800, 0xF8FF, MAP_SFR},
                   {0xF900, 0xFFFF, MAP_NA}},
                  {{0x10000, 0x17FFF, MAP_CROM}, {0x18000, 0x1FFFF, MAP_USER_DATA}});
  CCodeAddress code(0x10);
  EXPECT_TRUE(b.app().CheckCodeArea(&code)) << "an N/A area first, then user code";
  EXPECT_EQ(code.m_wKind, MAP_USER_CODE);
  CGeneralAddress general(0x10010);
  // Refused, yet the kind word is written, so a caller can still tell what the address lies in.
  EXPECT_FALSE(b.app().CheckGeneralArea(&general));
  EXPECT_EQ(general.m_wKind, MAP_CROM) << "the attribute of the last area that held it";
  general = CGeneralAddress(0x18010);
  EXPECT_TRUE(b.app().CheckGeneralArea(&general));
  EXPECT_EQ(general.m_wKind, MAP_USER_DATA);
  CDataAddress rom(0x100);
  EXPECT_TRUE(b.app().IsDataRamArea(&rom));
  EXPECT_EQ(rom.m_wKind, MAP_ROM_WINDOW);
  CDataAddress none(0xF900);
  EXPECT_FALSE(b.app().IsDataRamArea(&none));
  EXPECT_FALSE(b.app().IsDataAreaMapped(none));
  EXPECT_TRUE(b.app().IsExecutableAddress(0x10));
  EXPECT_FALSE(b.app().IsExecutableAddress(0x18010));
  EXPECT_TRUE(b.boxTexts().empty());
}

// SFR addresses count as data RAM on the simulator only; the kind word says SFR anyway.
TEST(AddressChecks, AnSfrAddressIsDataRamOnTheSimulatorOnly) {
  for (int kind : {2, 4, 5, 7}) {
    SCOPED_TRACE(kind);
    CheckBench b(kind);
    // The test sets up no map; 0xF810 lies within the SFR limits set by the bench.
    CDataAddress sfr(0xF810);
    EXPECT_EQ(b.app().IsDataRamArea(&sfr), kind == 4);
    EXPECT_EQ(sfr.m_wKind, MAP_SFR);
  }
}

TEST(AddressChecks, LimitChecksAndTheirMessages) {
  struct Row {
    const char* name;
    std::function<BOOL(CNqBaseApp&)> check;
    BOOL macro;
    BOOL result;
    UINT message;  // 0: none
  };
  const Row rows[] = {
      {"code above the device's code", [](CNqBaseApp& a) { return a.CheckCodeAddress(CCodeAddress(0x10000)); }, 0,
       FALSE, IDS_ADDRESS_OUT_OF_RANGE},
      {"code inside", [](CNqBaseApp& a) { return a.CheckCodeAddress(CCodeAddress(0xFFFF)); }, 0, TRUE, 0},
      {"data above the device's data, quiet under a macro",
       [](CNqBaseApp& a) {
         CDataAddress d(0x10000);
         return a.CheckDataArea(&d);
       },
       1, FALSE, 0},
      {"data above the device's data",
       [](CNqBaseApp& a) {
         CDataAddress d(0x10000);
         return a.CheckDataArea(&d);
       },
       0, FALSE, IDS_ADDRESS_OUT_OF_RANGE},
      {"data in no usable area",
       [](CNqBaseApp& a) {
         // 0xF900 is below the device's data end, so the limit test passes and the N/A range of
         // the map is what refuses it.
         CDataAddress d(0xF900);
         return a.CheckDataArea(&d);
       },
       0, FALSE, IDS_REGION_REFUSED},
      {"a write into the SFR region",
       [](CNqBaseApp& a) {
         CDataAddress d(0xF810);
         return a.CheckDataWriteArea(&d);
       },
       0, FALSE, IDS_SFR_REGION_REFUSED},
      {"a write into data RAM",
       [](CNqBaseApp& a) {
         CDataAddress d(0x8010);
         return a.CheckDataWriteArea(&d);
       },
       0, TRUE, 0},
      {"physical segments below the first",
       [](CNqBaseApp& a) { return a.CheckGeneralAddress(CGeneralAddress(0xFFFF)); }, 0, FALSE,
       IDS_ADDRESS_OUT_OF_RANGE},
      {"physical segments inside", [](CNqBaseApp& a) { return a.CheckGeneralAddress(CGeneralAddress(0x2FFFF)); }, 0,
       TRUE, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh bench for each row keeps the message list to that row's own boxes.
    CheckBench b;
    // The code and general maps are empty, so the code and physical rows test the device limits
    // alone; only data addresses have areas.
    ScopedMaps maps({}, {{0x8000, 0xF7FF, MAP_USER_DATA}, {0xF800, 0xF8FF, MAP_SFR}, {0xF900, 0xFFFF, MAP_NA}}, {});
    b.app().m_bMacroRunning = row.macro;
    EXPECT_EQ(row.check(b.app()), row.result);
    EXPECT_EQ(b.boxTexts(), row.message ? std::vector<std::string>{b.text(row.message)} : std::vector<std::string>{});
    b.app().m_bMacroRunning = 0;
  }
}

// A selected ROM window refuses writes only while its selector SFR holds its value.
TEST(AddressChecks, TheRomWindowSelectorDecidesWhichWindowIsInPlace) {
  CheckBench b;
  b.useEmulator(7);
  DataMemorySetup setup;
  // Both windows lie in user data, so a refused write below comes from the window and not from the
  // map.
  setup.map = {{0, 0x7FFF, MAP_USER_DATA}, {0x8000, 0xF7FF, MAP_USER_DATA}, {0xF800, 0xF8FF, MAP_SFR}};
  DataMemoryParts parts(setup);
  b.app().m_pSfrMem = parts.sfr.get();
  CRomWinCollection windows;
  windows.AddOrReplace(CRomWinNode(CDataAddress(0x1000), CDataAddress(0x1FFF), 1));
  windows.AddOrReplace(CRomWinNode(CDataAddress(0x2000), CDataAddress(0x2FFF), 2));
  g_pRomWinList = &windows;
  b.app().m_nRomWinType = 2;
  b.app().m_RomWinSelectorAddr = CDataAddress(0xF810);
  // The selector at 0xF810 holds 2, which puts the second window in place: a write to 0x1010
  // passes and one to 0x2010 is refused with a message.
  b.ice.model<FakeMemoryModel>().set(0x3011, 0xF810, 2);
  CDataAddress first(0x1010), second(0x2010);
  EXPECT_TRUE(b.app().CheckDataWriteArea(&first));
  EXPECT_FALSE(b.app().CheckDataWriteArea(&second));
  EXPECT_EQ(b.boxTexts(), std::vector<std::string>{b.text(IDS_ROM_WINDOW_REGION)});
  // With type 1 the selector no longer counts, so the write to 0x1010 that passed before is now
  // refused.
  b.app().m_nRomWinType = 1;
  EXPECT_FALSE(b.app().CheckDataWriteArea(&first)) << "a fixed window is always in place";
  // The window list and the SFR memory are locals of this test, so both pointers to them are
  // cleared before they go.
  g_pRomWinList = nullptr;
  b.app().m_pSfrMem = nullptr;
}

TEST(AddressChecks, TheReadonlyAreaOfTheLowestReadonlyAddress) {
  CheckBench b;
  EXPECT_FALSE(b.app().FindReadonlyRange(0x100, 0x200)) << "no read-only areas";
  // The areas are given in falling order, so finding 0x80 shows that the address decides and not
  // the order in which they were added.
  b.readonlyAreas({{0x300, 0x47F}, {0x80, 0x1FF}});
  EXPECT_TRUE(b.app().FindReadonlyRange(0x100, 0x400));
  EXPECT_EQ(b.app().m_dwReadonlyStart, 0x80u) << "the area of the lowest read-only address";
  EXPECT_FALSE(b.app().FindReadonlyRange(0x200, 0)) << "to 0 tests the address alone";
  EXPECT_TRUE(b.app().FindReadonlyRange(0x300, 0));
  EXPECT_EQ(b.app().m_dwReadonlyEnd, 0x47Fu);
  // With an end of 0xFFFFFFFF a plain address counter would wrap to 0 and never pass the end; this
  // call must return.
  EXPECT_FALSE(b.app().FindReadonlyRange(0x480, 0xFFFFFFFF)) << "a range up to the last address ends";
}

// A bound inside a read-only area moves out of it; an area between the bounds stays.
TEST(AddressChecks, RangesClippedToWhatMayBeWritten) {
  struct Row {
    std::initializer_list<std::pair<DWORD, DWORD>> areas;
    DWORD start, end;
    BOOL result;
    DWORD clippedStart, clippedEnd;
  };
  // In the first row 0x100 moves up to 0x200 and 0x3FF down to 0x2FF. In the third both bounds lie
  // in one area and cross over, 0x200 against 0x7F, so nothing is left. In the fourth no bound had
  // to move, which also gives FALSE.
  const Row rows[] = {
      {{{0x80, 0x1FF}, {0x300, 0x47F}}, 0x100, 0x3FF, TRUE, 0x200, 0x2FF},
      {{{0x80, 0x1FF}, {0x300, 0x37F}}, 0x100, 0x3FF, TRUE, 0x200, 0x3FF},
      {{{0x80, 0x1FF}}, 0x100, 0x1FF, FALSE, 0x200, 0x7F},
      {{{0x80, 0x1FF}}, 0x400, 0x4FF, FALSE, 0x400, 0x4FF},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.start);
    CheckBench c;
    c.readonlyAreas(row.areas);
    DWORD start = row.start, end = row.end;
    EXPECT_EQ(c.app().ClipRangeToWritable(&start, &end), row.result);
    EXPECT_EQ(start, row.clippedStart);
    EXPECT_EQ(end, row.clippedEnd);
  }
}

TEST(AddressChecks, EepromAreas) {
  CheckBench b;
  CEepromMapCollection eeprom;
  eeprom.AddRange(CEepromMapNode(CGeneralAddress(0x10000), CGeneralAddress(0x100FF)));
  g_pEepromMap = &eeprom;
  // The last address belongs to the area. A range with both ends inside counts, while one that
  // ends at 0x10100, just past the area, does not.
  EXPECT_TRUE(b.app().IsEepromAddress(CGeneralAddress(0x100FF)));
  EXPECT_FALSE(b.app().IsEepromAddress(CGeneralAddress(0x10100)));
  EXPECT_TRUE(b.app().IsEepromRange(CGeneralAddress(0x10010), CGeneralAddress(0x10020)));
  EXPECT_FALSE(b.app().IsEepromRange(CGeneralAddress(0x10010), CGeneralAddress(0x10100)));
  g_pEepromMap = nullptr;
}

}  // namespace
