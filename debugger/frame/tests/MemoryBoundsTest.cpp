// The frame's memory bounds over small data and physical-segment maps.
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "frame/MainFrame.h"
#include "target/TargetResources.h"

namespace {

struct Maps {
  CDataMemMapCollection data;
  CGeneralMemMapCollection general;
  Maps() { g_pDataMemMap = &data, g_pGeneralMemMap = &general; }
  ~Maps() { g_pDataMemMap = nullptr, g_pGeneralMemMap = nullptr; }
  void addData(DWORD first, DWORD last, DWORD attribute) {
    data.AddTail(CDataMemMapNode(CDataAddress(first), CDataAddress(last), attribute));
  }
  void addGeneral(DWORD first, DWORD last, DWORD attribute) {
    general.AddTail(GENERALRANGE(CGeneralAddress(first), CGeneralAddress(last), attribute));
  }
};

std::pair<DWORD, DWORD> linear(const DATARANGE& range) { return {range.start.GetLinear(), range.end.GetLinear()}; }

}  // namespace

TEST(MemoryBounds, DataRamAndDataMapSpans) {
  AppFixture f;
  CMainFrame frame;
  Maps maps;
  maps.addData(0xF000, 0xF7FF, MAP_USER_DATA);
  maps.addData(0, 0x7FFF, MAP_ROM_WINDOW);
  maps.addData(0x8000, 0x8FFF, MAP_SYSTEM_DATA);
  maps.addData(0xF800, 0xFFFF, MAP_SFR);
  maps.addData(0x10000, 0x1FFFF, MAP_NA);
  DATARANGE range;
  frame.GetDataRamBounds(range);
  EXPECT_EQ(linear(range), (std::pair<DWORD, DWORD>{0x8000, 0xF7FF}));
  frame.GetDataMapBounds(range);
  EXPECT_EQ(linear(range), (std::pair<DWORD, DWORD>{0, 0xFFFF}));
}

TEST(MemoryBounds, OnlyUnavailableRangesGiveZeroToZero) {
  AppFixture f;
  CMainFrame frame;
  Maps maps;
  maps.addData(0x100, 0x1FF, MAP_NA);
  DATARANGE range(CDataAddress(0x55), CDataAddress(0x66));
  frame.GetDataRamBounds(range);
  EXPECT_EQ(linear(range), (std::pair<DWORD, DWORD>{0, 0}));
  frame.GetDataMapBounds(range);
  EXPECT_EQ(linear(range), (std::pair<DWORD, DWORD>{0, 0}));
}

TEST(MemoryBounds, PhysicalSegmentsTakeTheDataTypesOnly) {
  AppFixture f;
  CMainFrame frame;
  Maps maps;
  maps.addGeneral(0x10000, 0x1FFFF, MAP_USER_CODE);
  DWORD low = 7, high = 9;
  EXPECT_EQ(frame.GetPhysicalSegmentBounds(low, high), 0);
  EXPECT_EQ(low, 7u) << "untouched";
  EXPECT_EQ(high, 9u);
  maps.addGeneral(0x30000, 0x3FFFF, MAP_USER_CODE_DATA);
  maps.addGeneral(0x20000, 0x2FFFF, MAP_SYSTEM_DATA);
  EXPECT_EQ(frame.GetPhysicalSegmentBounds(low, high), 1);
  EXPECT_EQ(low, 0x20000u);
  EXPECT_EQ(high, 0x3FFFFu);
}
